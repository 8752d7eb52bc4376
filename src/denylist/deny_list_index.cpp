#include "deny_list_index.h"

#include "kestrova_stores.h"

namespace kestrova {

void DenyListIndex::rebuild(const std::deque<DenyListEntry> &list)
{
    clear();
    m_codes.reserve(qsizetype(list.size()));
    qsizetype position = 0;
    for (const DenyListEntry &entry : list)
        appended(entry, position++);
}

void DenyListIndex::clear()
{
    m_codes.clear();
    m_expiries.clear();
}

void DenyListIndex::appended(const DenyListEntry &entry, qsizetype position)
{
    CodeSlot &slot = m_codes[entry.code];
    if (slot.count++ == 0)
        slot.first = position;
    addExpiry(entry.expiresAt);
}

void DenyListIndex::erased(const DenyListEntry &entry, qsizetype position, const std::deque<DenyListEntry> &list)
{
    removeExpiry(entry.expiresAt);
    // The entries behind it moved up by one: through those entries when they
    // are few (an entry near the end), otherwise through every code once.
    const qsizetype behind = qsizetype(list.size()) - position;
    if (behind > 0 && behind < m_codes.size() / 4) {
        for (qsizetype p = position; p < qsizetype(list.size()); ++p) {
            CodeSlot *slot = m_codes.find(list[size_t(p)].code);
            if (slot && slot->first == p + 1)
                slot->first = p;
        }
    } else if (behind > 0) {
        m_codes.forEachValue([position](CodeSlot &slot) {
            if (slot.first > position)
                --slot.first;
        });
    }
    CodeSlot *it = m_codes.find(entry.code);
    if (!it)
        return;
    if (--it->count == 0) {
        m_codes.erase(entry.code);
        return;
    }
    if (it->first != position)
        return; // a later duplicate went; the first stays
    // The first went: the next with the same code, which stands behind it.
    for (qsizetype p = position; p < qsizetype(list.size()); ++p) {
        if (list[size_t(p)].code == entry.code) {
            it->first = p;
            return;
        }
    }
}

void DenyListIndex::expiryChanged(qint64 before, qint64 after)
{
    removeExpiry(before);
    addExpiry(after);
}

qsizetype DenyListIndex::firstPosition(const QString &code) const
{
    const CodeSlot *it = m_codes.find(code);
    return it ? it->first : -1;
}

qsizetype DenyListIndex::firstPosition(const QString &code, const std::deque<DenyListEntry> &list,
                                       qsizetype hint) const
{
    // Without duplicate codes the entry with the code is the first with it.
    if (hint >= 0 && hint < qsizetype(list.size()) && m_codes.size() == qsizetype(list.size())
        && list[size_t(hint)].code == code)
        return hint;
    return firstPosition(code);
}

void DenyListIndex::addExpiry(qint64 at)
{
    if (at != 0)
        ++m_expiries[at];
}

void DenyListIndex::removeExpiry(qint64 at)
{
    if (at == 0)
        return;
    const auto it = m_expiries.find(at);
    if (it != m_expiries.end() && --it->second <= 0)
        m_expiries.erase(it);
}

} // namespace kestrova
