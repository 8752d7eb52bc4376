#pragma once
// A running program (application object, main frame, first tab) against the
// demo forum, with its own Favorites folder, for the main window's tests.
#include <QPoint>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "app/kestrova_app.h"
#include "running_program.h"

class QWidget;

namespace kestrova {
class CKestrovaView;
class CMainFrame;
class RibbonBar;
class RibbonElement;
namespace test {
class DemoForum;
}
} // namespace kestrova

namespace kestrova::test {

class MainWindowTest : public ::testing::Test, protected RunningProgram {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Starts the program; settings and favorites are prepared before.
    void StartProgram();
    // Writes an Internet shortcut into the test's Favorites folder.
    void AddFavorite(const QString &relativePath, const QString &url);
    // Navigates the tab and waits until its document completed at an address containing `part`.
    bool NavigateAndWait(CKestrovaView *view, const QString &url, const QString &part);
    bool WaitForAddress(CKestrovaView *view, const QString &part);
    // The widget of the tab's page that receives the mouse.
    static QWidget *PageWidget(CKestrovaView *view);
    // A mouse event sent straight to the widget (press, release, move).
    static void SendMouse(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons,
                          const QPoint &pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A right-button drag of dx, dy pixels from pos.
    static void RightDrag(QWidget *widget, const QPoint &pos, int dx, int dy);
    // Runs script in the page's own world and waits for its result.
    static QVariant RunScript(CKestrovaView *view, const QString &script);
    // The first element of the ribbon with the id of the given kind.
    template <typename T>
    T *Element(int id) const;
    RibbonBar *Ribbon() const;
    // The visible pop-up menu of the tabs (menu 119), or null.
    static QWidget *OpenTabMenu();
    // Every print goes to this PDF file without a dialog; *asked counts the prints.
    static void PrintToPdfFile(const QString &pdf, int *asked);
    static void CloseMenus();

    static DemoForum *s_forum;
    QString favoritesDir;
};

} // namespace kestrova::test
