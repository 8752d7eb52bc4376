#pragma once
// The main window's size, place and maximised state, kept in the settings
// store (group "Workspace": "WindowLeft", "WindowTop", "WindowWidth",
// "WindowHeight", "WindowMaximized") and restored on a screen that exists now.
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace kestrova {

struct WindowPlacement {
    QRect normal;       // the window's geometry when not maximised
    bool maximized = false;
};

std::optional<WindowPlacement> ReadWindowPlacement();
void WriteWindowPlacement(const WindowPlacement &placement);

// The saved rectangle moved (and shrunk when needed) so that it lies wholly
// on one of the screens' available areas: the one it overlaps most, else the
// first (the primary screen).
QRect PlaceOnScreens(const QRect &saved, const QList<QRect> &screens);

// Gives the window its saved placement (or the default size on the primary
// screen); call before the window is shown.
void RestoreWindowPlacement(QWidget *window, const QSize &defaultSize);
void SaveWindowPlacement(const QWidget *window);

} // namespace kestrova
