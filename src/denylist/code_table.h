#pragma once
// A table from code to a small value, for the deny list's index: the codes
// lie in one array beside their hashes, and the open table over them holds a
// number and part of the hash per code, so that filling and asking it
// compares strings only where the hashes agree (codes are all of a length,
// so comparing by length tells nothing) and allocates once per growth.
#include <QHashFunctions>
#include <QString>
#include <algorithm>
#include <vector>

namespace kestrova {

template <typename Value>
class CodeTable {
public:
    qsizetype size() const { return qsizetype(m_codes.size()); }
    void clear()
    {
        m_codes.clear();
        m_slots.clear();
    }
    // Room for this many codes without growing.
    void reserve(qsizetype codes)
    {
        m_codes.reserve(size_t(codes));
        size_t slotCount = 16;
        while (slotCount < 2 * size_t(codes))
            slotCount *= 2;
        if (slotCount > m_slots.size())
            rehash(slotCount);
    }
    // The value of the code, or null.
    Value *find(const QString &code)
    {
        const size_t slot = slotOf(code, hashOf(code));
        return slot == kNone ? nullptr : &m_codes[m_slots[slot] - 1].value;
    }
    const Value *find(const QString &code) const { return const_cast<CodeTable *>(this)->find(code); }
    // The value of the code, made (value-initialised) when it has none.
    Value &operator[](const QString &code)
    {
        const size_t hash = hashOf(code);
        if (const size_t slot = slotOf(code, hash); slot != kNone)
            return m_codes[m_slots[slot] - 1].value;
        if (2 * (m_codes.size() + 1) > m_slots.size())
            rehash(std::max<size_t>(16, 2 * m_slots.size()));
        m_codes.push_back({code, hash, Value()});
        m_slots[freeSlot(hash)] = m_codes.size();
        return m_codes.back().value;
    }
    void erase(const QString &code)
    {
        const size_t slot = slotOf(code, hashOf(code));
        if (slot == kNone)
            return;
        const size_t at = m_slots[slot] - 1;
        removeSlot(slot);
        // The last code takes the place of the one that goes.
        if (at + 1 != m_codes.size()) {
            m_slots[slotOf(m_codes.back().code, m_codes.back().hash)] = at + 1;
            m_codes[at] = std::move(m_codes.back());
        }
        m_codes.pop_back();
    }
    template <typename Visit>
    void forEachValue(Visit visit)
    {
        for (Code &c : m_codes)
            visit(c.value);
    }

private:
    static constexpr size_t kNone = size_t(-1);
    struct Code {
        QString code;
        size_t hash;
        Value value;
    };
    size_t hashOf(const QString &code) const { return qHash(QStringView(code), m_seed); }
    size_t mask() const { return m_slots.size() - 1; }
    // The slot holding the code, or kNone.
    size_t slotOf(const QString &code, size_t hash) const
    {
        if (m_slots.empty())
            return kNone;
        for (size_t slot = hash & mask();; slot = (slot + 1) & mask()) {
            const size_t at = m_slots[slot];
            if (at == 0)
                return kNone;
            const Code &c = m_codes[at - 1];
            if (c.hash == hash && c.code == code)
                return slot;
        }
    }
    size_t freeSlot(size_t hash) const
    {
        size_t slot = hash & mask();
        while (m_slots[slot] != 0)
            slot = (slot + 1) & mask();
        return slot;
    }
    void rehash(size_t slotCount)
    {
        m_slots.assign(slotCount, 0);
        for (size_t at = 0; at < m_codes.size(); ++at)
            m_slots[freeSlot(m_codes[at].hash)] = at + 1;
    }
    // Linear probing: the slotCount behind an emptied one that could not sit at
    // their own place move up.
    void removeSlot(size_t slot)
    {
        m_slots[slot] = 0;
        for (size_t next = (slot + 1) & mask(); m_slots[next] != 0; next = (next + 1) & mask()) {
            const size_t home = m_codes[m_slots[next] - 1].hash & mask();
            const bool stays = slot <= next ? (slot < home && home <= next) : (slot < home || home <= next);
            if (stays)
                continue;
            m_slots[slot] = m_slots[next];
            m_slots[next] = 0;
            slot = next;
        }
    }

    std::vector<Code> m_codes;  // in the order they came, but for erasures
    std::vector<size_t> m_slots; // per slot: 1 + the code's place in m_codes, 0 when empty
    size_t m_seed = QHashSeed::globalSeed(); // as QHash's: codes come from outside
};

} // namespace kestrova
