#pragma once
// The rules of the recommended-best list window that need no window: when the
// list page is due for a refresh, where the list drops under its tag, and
// which addresses belong to the list page itself.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kestrova {

// The list page is refreshed on hover at most this often, in milliseconds.
inline constexpr quint32 RECOM_REFRESH_INTERVAL = 90000;

// The path of the list page on the maker's host; addresses that contain it
// stay inside the list window.
inline constexpr char16_t kRecomListPath[] = u"/tolva/BestArticleSmall.php";

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system's tick count.
using TickSource = std::function<quint32()>;
// The monotonic clock of the machine, in milliseconds, cut to 32 bits.
quint32 SystemTickCount();

// Due when more than RECOM_REFRESH_INTERVAL has passed since the last refresh.
// Unsigned 32-bit subtraction, so a tick count that wrapped still measures
// the right distance.
bool RecomRefreshDue(quint32 now, quint32 lastRefresh);

// The list's top-left corner for a tag at tagGeometry: same left edge, top
// edge on the tag's last pixel row (the two windows overlap by one pixel).
QPoint RecomListTopLeft(const QRect &tagGeometry);

// True when the address is the list page (its first load, its paging and refresh links).
bool IsRecomListAddress(const QString &url);

} // namespace kestrova
