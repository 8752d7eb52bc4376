#pragma once
// The broadcast pop-up's size and place, computed from the player address:
// the address carries the player's width and height as the query values
// "nWidth=" and "nHeight=".
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <optional>

namespace kestrova {

struct MovieLayout {
    int width = 0;     // W, the player's width in pixels
    int height = 0;    // H
    QRect window;      // screen coordinates: (client width - W - 50, 100), W + 50 by H + 120
    QRect browser;     // pop-up client coordinates: 0,20 W by H
    QRect closeButton; // pop-up client coordinates: W + 20,0 28 by 20
};

// Removes every "amp;", so ampersands written as the HTML entity become plain "&".
QString RemoveEntityAmpersands(QString url);

// The text after `key` up to the first "&" at or after the key; empty when
// there is no "&" after it. nullopt when the key is missing.
std::optional<QString> QueryValueBeforeAmpersand(const QString &url, QStringView key);

// The layout for an address whose "amp;" are already removed, next to an
// owner whose client area is clientWidth wide. nullopt when "nWidth=" or
// "nHeight=" is missing (the pop-up keeps its template layout). W and H are
// never negative, and when `screen` is valid they are cut so that the
// pop-up is never larger than it.
std::optional<MovieLayout> MovieLayoutFor(const QString &url, int clientWidth, const QSize &screen);

} // namespace kestrova
