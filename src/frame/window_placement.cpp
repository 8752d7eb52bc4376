/*
 * Saves and restores the main window's normal rectangle and maximised flag as five integers in the
 * workspace settings. On restore the screens' available areas are gathered with the primary screen
 * first; a saved rectangle is fitted onto the screen it overlaps most, and a missing one gives a
 * default-size window centred on the first screen.
 */
#include "frame/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/settings_store.h"

namespace kestrova {

namespace {
const QString kLeft = QStringLiteral("WindowLeft");
const QString kTop = QStringLiteral("WindowTop");
const QString kWidth = QStringLiteral("WindowWidth");
const QString kHeight = QStringLiteral("WindowHeight");
const QString kMaximized = QStringLiteral("WindowMaximized");

qint64 area(const QRect &r)
{
    // An empty intersection is invalid and counts as no overlap; the 64-bit product keeps large
    // rectangles from overflowing int.
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}
} // namespace

std::optional<WindowPlacement> ReadWindowPlacement()
{
    const int width = ReadWorkspaceInt(kWidth, 0);
    const int height = ReadWorkspaceInt(kHeight, 0);
    // A zero or negative stored width or height, including keys that were never written, means
    // there is no saved placement.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    WindowPlacement placement;
    placement.normal = QRect(ReadWorkspaceInt(kLeft, 0), ReadWorkspaceInt(kTop, 0), width, height);
    placement.maximized = ReadWorkspaceInt(kMaximized, 0) != 0;
    return placement;
}

void WriteWindowPlacement(const WindowPlacement &placement)
{
    WriteWorkspaceInt(kLeft, placement.normal.x());
    WriteWorkspaceInt(kTop, placement.normal.y());
    WriteWorkspaceInt(kWidth, placement.normal.width());
    WriteWorkspaceInt(kHeight, placement.normal.height());
    WriteWorkspaceInt(kMaximized, placement.maximized ? 1 : 0);
}

QRect PlaceOnScreens(const QRect &saved, const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return saved;
    QRect screen = screens.first();
    qint64 best = 0;
    for (const QRect &candidate : screens) {
        const qint64 overlap = area(candidate.intersected(saved));
        // The strict comparison keeps the first screen when nothing overlaps or when screens tie,
        // so the primary screen, listed first, wins.
        if (overlap > best) {
            best = overlap;
            screen = candidate;
        }
    }
    // Shrinking first lets the moves below always fit. Example: a saved rectangle at (100,100) of
    // 2000x1200 on a 1920x1040 screen at (0,0) becomes 1920x1040; its right edge 2019 moves to
    // 1919 and its bottom 1139 to 1039, leaving it at (0,0).
    QRect placed(saved.topLeft(), saved.size().boundedTo(screen.size()));
    if (placed.right() > screen.right())
        placed.moveRight(screen.right());
    if (placed.bottom() > screen.bottom())
        placed.moveBottom(screen.bottom());
    if (placed.left() < screen.left())
        placed.moveLeft(screen.left());
    if (placed.top() < screen.top())
        placed.moveTop(screen.top());
    return placed;
}

void RestoreWindowPlacement(QWidget *window, const QSize &defaultSize)
{
    QList<QRect> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.prepend(primary->availableGeometry()); // the fallback comes first
    const std::optional<WindowPlacement> saved = ReadWindowPlacement();
    if (!saved) {
        const QRect home = screens.isEmpty() ? QRect(QPoint(0, 0), defaultSize) : screens.first();
        QRect r(QPoint(0, 0), defaultSize.boundedTo(home.size()));
        r.moveCenter(home.center());
        window->setGeometry(r);
        return;
    }
    // The normal geometry is set before maximising, so it is the rectangle the window returns to
    // when restored.
    window->setGeometry(PlaceOnScreens(saved->normal, screens));
    if (saved->maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void SaveWindowPlacement(const QWidget *window)
{
    WindowPlacement placement;
    placement.maximized = window->isMaximized();
    // While maximised, geometry() is the maximised area, so the normal geometry is stored instead;
    // if that is invalid, the current geometry is kept after all.
    placement.normal = placement.maximized ? window->normalGeometry() : window->geometry();
    if (!placement.normal.isValid())
        placement.normal = window->geometry();
    WriteWindowPlacement(placement);
}

} // namespace kestrova
