#pragma once
// The time an author's profile was last read, as the deny-list dialog shows it.
#include <QString>
#include <QtGlobal>

namespace kestrova {

// Seconds since 1970 UTC in local time as "%d/%02d/%02d %02d:%02d:%02d"
// (year, month, day, hour, minute, second). Empty when the time has no local
// form, and, with hideBefore2000, when its local year is before 2000 (a time
// of 0 means "never read").
QString ProfileTimeText(qint64 secondsSince1970, bool hideBefore2000);

} // namespace kestrova
