#pragma once
// Window handles of the program's own windows: small integers that can be kept
// in the settings store and looked up later. A handle of a destroyed window
// finds nothing.
class QWidget;

namespace kestrova {

// Registers the widget (once) and returns its handle, never 0. The entry goes
// away with the widget.
int WindowHandle(QWidget *widget);
// The live widget with this handle, or null.
QWidget *WindowFromHandle(int handle);

} // namespace kestrova
