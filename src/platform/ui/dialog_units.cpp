/*
 * Turns dialog-unit rectangles into pixels. BaseUnitsOf measures a font's average character width
 * and line height, and MapDialogRect scales each coordinate by them using MulDiv's rounding.
 * MapDialogSize and PlaceControl are both built on MapDialogRect.
 */
#include "platform/ui/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <cstdlib>

namespace kestrova {
namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c)
{
    // Division by zero yields 0.
    if (c == 0)
        return 0;
    // The 64-bit product keeps a * b from overflowing int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // Rounds the magnitude, then restores the sign: MulDiv(5, 7, 4) = (35 + 2) / 4 = 9, and
    // MulDiv(-5, 7, 4) = -9.
    const long long quotient = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -quotient : quotient);
}

} // namespace

QFont DialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // alphabet / 26 is twice the average width. Example: 338 pixels gives 13, and (13 + 1) / 2 =
    // 7, the 6.5-pixel average rounded up.
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogBaseUnits &units, int x, int y, int width, int height)
{
    // Example: cx 7, cy 16: x 10 gives (70 + 2) / 4 = 18 pixels, and height 14 gives 224 / 8 = 28
    // pixels.
    return QRect(MulDiv(x, units.cx, 4), MulDiv(y, units.cy, 8), MulDiv(width, units.cx, 4),
                 MulDiv(height, units.cy, 8));
}

QSize MapDialogSize(const DialogBaseUnits &units, int width, int height)
{
    return MapDialogRect(units, 0, 0, width, height).size();
}

void PlaceControl(QWidget *control, const DialogBaseUnits &units, int x, int y, int width, int height)
{
    control->setGeometry(MapDialogRect(units, x, y, width, height));
}

} // namespace kestrova
