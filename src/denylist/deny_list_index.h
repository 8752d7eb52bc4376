#pragma once
// The deny list's lookups by code and by expiry, kept beside the list so that
// a lookup costs the same with ten codes or a hundred thousand. The stores
// tell it every change; positions are those of the list.
#include "denylist/code_table.h"

#include <QHash>
#include <QString>
#include <deque>
#include <map>

namespace kestrova {

struct DenyListEntry;

class DenyListIndex {
public:
    // Built anew from the list as it stands.
    void rebuild(const std::deque<DenyListEntry> &list);
    void clear();
    // Room for this many codes.
    void reserve(qsizetype codes) { m_codes.reserve(codes); }
    // `entry` now stands at `position`, the list's last.
    void appended(const DenyListEntry &entry, qsizetype position);
    // `entry` stood at `position` and has been erased from `list`.
    void erased(const DenyListEntry &entry, qsizetype position, const std::deque<DenyListEntry> &list);
    // An entry's expiry changed from `before` to `after`.
    void expiryChanged(qint64 before, qint64 after);

    bool contains(const QString &code) const { return m_codes.find(code) != nullptr; }
    // The position of the first entry with exactly this code, or -1.
    qsizetype firstPosition(const QString &code) const;
    // The same, trying `hint` first: records read in the list's order (the
    // profile and side files) find their entry there without a lookup.
    qsizetype firstPosition(const QString &code, const std::deque<DenyListEntry> &list, qsizetype hint) const;
    // The earliest expiry of the list, or 0 when every entry is for good.
    qint64 nextExpiry() const { return m_expiries.empty() ? 0 : m_expiries.begin()->first; }

private:
    struct CodeSlot {
        int count = 0;       // entries with the code
        qsizetype first = 0; // the position of the first of them
    };
    void addExpiry(qint64 at);
    void removeExpiry(qint64 at);

    CodeTable<CodeSlot> m_codes;
    std::map<qint64, int> m_expiries; // expiry -> entries that end then
};

} // namespace kestrova
