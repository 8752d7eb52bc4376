#include "side_windows/recom_rules.h"

#include <QDeadlineTimer>

namespace kestrova {

quint32 SystemTickCount()
{
    // Milliseconds of the monotonic clock, which on this system counts from boot.
    return static_cast<quint32>(QDeadlineTimer::current().deadline());
}

bool RecomRefreshDue(quint32 now, quint32 lastRefresh)
{
    return quint32(now - lastRefresh) > RECOM_REFRESH_INTERVAL;
}

QPoint RecomListTopLeft(const QRect &tagGeometry)
{
    return QPoint(tagGeometry.left(), tagGeometry.top() + tagGeometry.height() - 1);
}

bool IsRecomListAddress(const QString &url)
{
    return url.contains(QStringView(kRecomListPath));
}

} // namespace kestrova
