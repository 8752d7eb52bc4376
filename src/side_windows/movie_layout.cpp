#include "side_windows/movie_layout.h"

#include "platform/c_integer.h"

#include <algorithm>
#include <limits>

namespace kestrova {

namespace {
// The pop-up's frame around the player: a strip for the "X" button above it,
// room to the right and below.
constexpr int kExtraWidth = 50;
constexpr int kExtraHeight = 120;
constexpr int kTop = 100;
constexpr int kBrowserTop = 20;
constexpr int kCloseLeftOfEdge = 20; // the button's left edge, from the player's right edge
constexpr QSize kCloseButton(28, 20);

// The largest widget Qt makes; also keeps the sums below inside int.
constexpr int kWidgetSizeMax = (1 << 24) - 1;

// A player extent that is not negative and leaves the pop-up (extent plus
// extra) no larger than the screen's extent, or than any widget without a screen.
int fitted(int value, std::optional<int> screenExtent, int extra)
{
    const int limit = std::max(std::min(screenExtent.value_or(kWidgetSizeMax), kWidgetSizeMax) - extra, 0);
    return std::clamp(value, 0, limit);
}
} // namespace

QString RemoveEntityAmpersands(QString url)
{
    return url.remove(QStringLiteral("amp;"));
}

std::optional<QString> QueryValueBeforeAmpersand(const QString &url, QStringView key)
{
    const qsizetype at = url.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const qsizetype end = url.indexOf(u'&', at);
    if (end < 0)
        return QString();
    const qsizetype begin = at + key.size();
    return url.mid(begin, std::max<qsizetype>(end - begin, 0));
}

std::optional<MovieLayout> MovieLayoutFor(const QString &url, int clientWidth, const QSize &screen)
{
    const std::optional<QString> widthText = QueryValueBeforeAmpersand(url, u"nWidth=");
    if (!widthText)
        return std::nullopt;
    const std::optional<QString> heightText = QueryValueBeforeAmpersand(url, u"nHeight=");
    if (!heightText)
        return std::nullopt;

    const bool screenKnown = screen.isValid() && !screen.isEmpty();
    MovieLayout layout;
    layout.width = fitted(ParseLeadingInt(*widthText), screenKnown ? std::optional(screen.width()) : std::nullopt,
                          kExtraWidth);
    layout.height = fitted(ParseLeadingInt(*heightText), screenKnown ? std::optional(screen.height()) : std::nullopt,
                           kExtraHeight);
    const int w = layout.width;
    const int h = layout.height;
    layout.window = QRect(clientWidth - w - kExtraWidth, kTop, w + kExtraWidth, h + kExtraHeight);
    layout.browser = QRect(0, kBrowserTop, w, h);
    layout.closeButton = QRect(QPoint(w + kCloseLeftOfEdge, 0), kCloseButton);
    return layout;
}

} // namespace kestrova
