#pragma once
// Dialog units: the dialogs' layouts are given in units of the dialog font,
// a quarter of its average character width horizontally and an eighth of its
// character height vertically, and are turned into pixels the way the
// platform's dialog manager does it.
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrova {

struct DialogBaseUnits {
    int cx = 0; // average character width, pixels
    int cy = 0; // character height, pixels
};

// The font of the dialog templates ("MS Shell Dlg" 8 point, as this desktop has it).
QFont DialogFont();
// Average width from the 52 Latin letters, rounded as the platform rounds it;
// height from the font's line height.
DialogBaseUnits BaseUnitsOf(const QFont &font);
// x * cx / 4 and y * cy / 8, each rounded to the nearest pixel.
QRect MapDialogRect(const DialogBaseUnits &units, int x, int y, int width, int height);
QSize MapDialogSize(const DialogBaseUnits &units, int width, int height);
// Places a control of a template at its dialog-unit rectangle.
void PlaceControl(QWidget *control, const DialogBaseUnits &units, int x, int y, int width, int height);

} // namespace kestrova
