#pragma once
// The times the deny-list dialog shows: when an author's profile was last
// read, and when an entry's denial ends.
#include <QString>
#include <QtGlobal>

namespace kestrova {

// Seconds since 1970 UTC in local time as "%d/%02d/%02d %02d:%02d:%02d"
// (year, month, day, hour, minute, second). Empty when the time has no local
// form, and, with hideBefore2000, when its local year is before 2000 (a time
// of 0 means "never read").
QString ProfileTimeText(qint64 secondsSince1970, bool hideBefore2000);

// An entry's expiry: "영구", or the local time it ends.
QString DenyExpiryText(qint64 expiresAt);

} // namespace kestrova
