/*
 * Formats epoch seconds as local date and time text for the deny-list views. An empty string
 * stands for a time that cannot or should not be shown.
 */
#include "denylist/ui/profile_time_text.h"

#include <QDateTime>

namespace kestrova {

QString ProfileTimeText(qint64 secondsSince1970, bool hideBefore2000)
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::LocalTime);
    if (!local.isValid())
        return {};
    const QDate date = local.date();
    const QTime time = local.time();
    if (hideBefore2000 && date.year() < 2000)
        return {};
    return QString::asprintf("%d/%02d/%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), time.second());
}

QString DenyExpiryText(qint64 expiresAt)
{
    // An expiry of 0 shows as "영구". Any other expiry is formatted without hiding early years.
    return expiresAt == 0 ? QStringLiteral("영구") : ProfileTimeText(expiresAt, false);
}

} // namespace kestrova
