#pragma once
// Window handles of the program's own windows: small integers that can be kept
// in the settings store and looked up later, and a lookup by window class and
// caption. A handle of a destroyed window finds nothing.
#include <QString>

class QWidget;

namespace kestrova {

// The standard dialog window class.
inline const QString kDialogClass = QStringLiteral("#32770");

// Registers the widget (once) and returns its handle, never 0. The entry goes
// away with the widget.
int WindowHandle(QWidget *widget, const QString &windowClass = {});
// The live widget with this handle, or null.
QWidget *WindowFromHandle(int handle);
// The first visible top-level window of that class whose caption is exactly `caption`.
QWidget *FindTopLevelWindow(const QString &windowClass, const QString &caption);

} // namespace kestrova
