/*
 * Starts the demo forum once per process and exports its host environment. Each test then gets an
 * empty settings file and its own Favorites folder, named through KESTROVA_FAVORITES_DIR, before
 * StartProgram launches the program and waits for the first tab's portal page. The helpers drive
 * the running program: they wait on a tab's address and ready state, send mouse events straight to
 * the page's widget, run page scripts and wait for the answer, find ribbon elements by id and
 * kind, send prints to a PDF file and close open menus. TearDown closes menus before the program
 * and then drops the folder variable.
 */
#include "main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/kestrova_app.h"
#include "demo_forum.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "platform/settings_store.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "test_environment.h"
#include "view/kestrova_view.h"

namespace kestrova::test {

// Does not own the server: the function-local static in SetUpTestSuite does, until the process
// exits.
DemoForum *MainWindowTest::s_forum = nullptr;

void MainWindowTest::SetUpTestSuite()
{
    // One server for the whole process: the program reads its host names once.
    static std::unique_ptr<DemoForum> forum;
    // Later suites reuse the server already started, and s_forum still points at it.
    if (forum)
        return;
    forum = std::make_unique<DemoForum>();
    // A failed ASSERT returns from this function before s_forum is set, so every SetUp then fails
    // on its null check.
    ASSERT_TRUE(forum->start());
    forum->exportHostEnvironment();
    // Set last, so a test never sees a server whose environment was not exported.
    s_forum = forum.get();
}

void MainWindowTest::TearDownTestSuite()
{
}

void MainWindowTest::SetUp()
{
    // Stops each test at once if the suite could not start the server.
    ASSERT_NE(s_forum, nullptr);
    // Each test starts from no stored settings, as a first start would.
    QFile::remove(WorkspaceSettingsFile());
    favoritesDir = MakeTempDir(QStringLiteral("Favorites"));
    // The path is converted with the platform's file-name encoding before it goes into the
    // environment.
    qputenv("KESTROVA_FAVORITES_DIR", QFile::encodeName(favoritesDir));
}

void MainWindowTest::StartProgram()
{
    // LaunchProgram asserts on its own; this stops StartProgram when one of those assertions
    // failed.
    ASSERT_NO_FATAL_FAILURE(LaunchProgram(true));
    // The first tab's home page completes before the test goes on.
    ASSERT_TRUE(WaitForAddress(view, QStringLiteral("portal.localhost")));
}

void MainWindowTest::TearDown()
{
    // Open pop-ups are closed first, while the frame they belong to still exists.
    CloseMenus();
    CloseProgram();
    qunsetenv("KESTROVA_FAVORITES_DIR");
}

void MainWindowTest::AddFavorite(const QString &relativePath, const QString &url)
{
    ASSERT_TRUE(WriteFileBytes(favoritesDir + QLatin1Char('/') + relativePath,
                               "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n"));
}

bool MainWindowTest::WaitForAddress(CKestrovaView *tab, const QString &part)
{
    return WaitUntil(
        [&] {
            // Both checks are needed: the address can already match while the document is still
            // loading.
            return tab->GetLocationURL().contains(part) && tab->GetReadyState() == web::HtmlView::READYSTATE_COMPLETE;
        });
}

bool MainWindowTest::NavigateAndWait(CKestrovaView *tab, const QString &url, const QString &part)
{
    tab->Navigate2(url);
    return WaitForAddress(tab, part);
}

QWidget *MainWindowTest::PageWidget(CKestrovaView *tab)
{
    QWebEngineView *engine = tab->engineView();
    // Mouse events go to the engine's focus proxy when it has one, otherwise to the view; the
    // result is null when the tab has no engine view.
    return engine && engine->focusProxy() ? engine->focusProxy() : engine;
}

void MainWindowTest::SendMouse(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons,
                               const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    // The local position is pos and the global one is mapped from it; for example, (300,200) in a
    // widget whose origin is at screen (100,50) becomes global (400,250).
    QMouseEvent event(static_cast<QEvent::Type>(type), QPointF(pos), QPointF(widget->mapToGlobal(pos)), button,
                      buttons, modifiers);
    // sendEvent delivers at once, without going through the event queue.
    QApplication::sendEvent(widget, &event);
}

void MainWindowTest::RightDrag(QWidget *widget, const QPoint &pos, int dx, int dy)
{
    SendMouse(widget, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, pos);
    // A single move halfway lies between press and release; for dx = -31 it moves by -15 (integer
    // division truncates toward zero), and the release is at -31.
    SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, pos + QPoint(dx / 2, dy / 2));
    SendMouse(widget, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, pos + QPoint(dx, dy));
}

QVariant MainWindowTest::RunScript(CKestrovaView *tab, const QString &script)
{
    QVariant result;
    bool done = false;
    // The answer arrives asynchronously, and the callback writes to locals by reference, so the
    // function waits for it below.
    tab->engineView()->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    WaitUntil([&] { return done; });
    return result;
}

RibbonBar *MainWindowTest::Ribbon() const
{
    // Null while no frame exists.
    return frame ? frame->ribbonBar() : nullptr;
}

template <typename T>
T *MainWindowTest::Element(int id) const
{
    if (!Ribbon())
        return nullptr;
    // An id can match elements of several kinds, and the first one that casts to T wins:
    // Element<RibbonButton> skips a label with the same id.
    for (RibbonElement *element : Ribbon()->FindElements(id))
        if (auto *typed = dynamic_cast<T *>(element))
            return typed;
    return nullptr;
}

// The template is defined only here, so only these four kinds of T can be used from other files.
template RibbonButton *MainWindowTest::Element<RibbonButton>(int) const;
template RibbonCheckBox *MainWindowTest::Element<RibbonCheckBox>(int) const;
template RibbonLabel *MainWindowTest::Element<RibbonLabel>(int) const;
template RibbonElement *MainWindowTest::Element<RibbonElement>(int) const;

void MainWindowTest::PrintToPdfFile(const QString &pdf, int *asked)
{
    // Replaces the print dialog: each call counts in *asked, points the printer at the PDF file
    // and returns true so the print goes on.
    SetPrinterChooser([pdf, asked](QPrinter *printer, QWidget *) {
        ++*asked;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
}

QWidget *MainWindowTest::OpenTabMenu()
{
    // The tab's context menu is recognised by its object name among the visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QStringLiteral("tabContextMenu"))
            return w;
    return nullptr;
}

void MainWindowTest::CloseMenus()
{
    // Closing a pop-up can make its parent pop-up the active one, so this closes up to ten nested
    // levels.
    for (int i = 0; i < 10; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    // Then closes any QMenu that is still visible but was not the active pop-up.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu *>(w) && w->isVisible())
            w->close();
}

} // namespace kestrova::test
