// The tab view: where tabs start, titles, pop-ups as tabs or windows,
// history messages and the commands that do nothing.
#include <QApplication>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "load_watch.h"
#include "platform/hosts.h"
#include "app/kestrova_app.h"
#include "view/kestrova_doc.h"
#include "frame/address_combo.h"
#include "demo_forum.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "platform/web/browser_window.h"
#include "platform/web/html_document.h"
#include "res/resource.h"
#include "view/kestrova_view.h"
#include "forum_environment.h"
#include "wait_until.h"

using namespace kestrova;
using kestrova::test::LoadWatch;
using kestrova::test::WaitUntil;

namespace {

// Registered with gtest as a global environment, so the forum environment is set up before any
// test here runs.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new test::ForumEnvironment);

// Polls through WaitUntil until the tab's current URL equals `url` exactly; the result is
// WaitUntil's, so false means the URL never matched in time.
bool waitForUrl(CKestrovaView *view, const QString &url)
{
    return WaitUntil([&] { return view->currentUrl() == url; });
}

// Collects every top-level widget that is a web::BrowserWindow: the pop-ups that opened as their
// own windows rather than as tabs.
QList<web::BrowserWindow *> ownWindows()
{
    QList<web::BrowserWindow *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<web::BrowserWindow *>(w))
            result.append(b);
    return result;
}

class ViewTest : public ::testing::Test {
protected:
    // Each test starts with one tab whose portal home page is already showing, so the tests can
    // compare against PortalHomeUrl().
    void SetUp() override
    {
        app = std::make_unique<CKestrovaApp>();
        frame = new CMainFrame(app->workspace(), &app->favorites());
        ASSERT_TRUE(frame->LoadFrame());
        frame->show();
        ASSERT_TRUE(frame->OnFileNew());
        view = frame->activeView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitForUrl(view, PortalHomeUrl()));
    }
    void TearDown() override
    {
        // Pop-up windows are deleted before the frame and the application object, so none is left
        // over for the next test.
        for (auto *w : ownWindows())
            delete w;
        frame->close();
        delete frame;
        app.reset();
    }
    void runInPage(CKestrovaView *v, const QString &script)
    {
        // Fire and forget: the script's result is not awaited, so callers wait on the effect it
        // causes (a new tab, a new window) instead.
        v->engineView()->page()->runJavaScript(script);
    }

    std::unique_ptr<CKestrovaApp> app;
    CMainFrame *frame = nullptr;
    CKestrovaView *view = nullptr;
};

TEST_F(ViewTest, ANewTabStartsOnThePortalAndShowsItsTitle)
{
    EXPECT_EQ(frame->tabWidget()->count(), 1);
    ASSERT_NE(view->htmlDocument(), nullptr);
    const QString title = view->htmlDocument()->Title();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(view->GetDocument()->GetTitle(), title);
    EXPECT_EQ(frame->tabWidget()->tabText(0), title);
    // The address box shows the page.
    EXPECT_EQ(frame->addressCombo()->currentText(), PortalHomeUrl());
}

TEST_F(ViewTest, APopupOpensAsANewTabWhenNewTabsAreOn)
{
    ASSERT_TRUE(app->workspace().useNewTab());
    const QString target = ForumBaseUrl() + QStringLiteral("/");
    // A bare window.open with no features; with new tabs on, the frame should turn it into a
    // second tab that becomes the active view.
    runInPage(view, QStringLiteral("window.open('%1')").arg(target));
    ASSERT_TRUE(WaitUntil([&] { return frame->tabWidget()->count() == 2; }));
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    EXPECT_TRUE(waitForUrl(second, target));
    EXPECT_TRUE(ownWindows().isEmpty());
    EXPECT_EQ(view->currentUrl(), PortalHomeUrl()) << "the opener stays where it was";
}

TEST_F(ViewTest, APopupOpensInItsOwnWindowWhenNewTabsAreOff)
{
    // The command toggles the new-tab setting; the fixture starts with it on, as the previous test
    // asserts, so one call turns it off.
    frame->OnCommand(res::ID_USE_NEW_TAB);
    ASSERT_FALSE(app->workspace().useNewTab());
    // Sized features ask for a separate window: the test expects a BrowserWindow to appear while
    // the tab count stays at 1.
    runInPage(view, QStringLiteral("window.open('%1', 'w', 'width=500,height=400')")
                        .arg(ForumBaseUrl() + QStringLiteral("/")));
    ASSERT_TRUE(WaitUntil([] { return !ownWindows().isEmpty(); }));
    EXPECT_EQ(frame->tabWidget()->count(), 1);
}

TEST_F(ViewTest, BackAndForwardCommandsMoveThroughTheTabsHistory)
{
    const QString second = ForumBaseUrl() + QStringLiteral("/");
    view->Navigate2(second);
    ASSERT_TRUE(waitForUrl(view, second));
    frame->OnCommand(res::ID_GO_BACK);
    ASSERT_TRUE(waitForUrl(view, PortalHomeUrl()));
    // At the start of the history there is nowhere further back to go.
    LoadWatch loads(view);
    frame->OnCommand(res::ID_GO_BACK);
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 0) << loads.loads();
    EXPECT_EQ(view->currentUrl(), PortalHomeUrl());
    frame->OnCommand(res::ID_GO_FORWARD);
    EXPECT_TRUE(waitForUrl(view, second));
}

TEST_F(ViewTest, SiteCommandsNavigateAndTheNewTabItemDoesNothing)
{
    // The site command is expected to navigate the current tab to the forum root; the test waits
    // for that before checking the no-op item.
    frame->OnCommand(res::ID_SITE_2);
    ASSERT_TRUE(waitForUrl(view, ForumBaseUrl() + QStringLiteral("/")));
    LoadWatch loads(view);
    frame->OnCommand(res::ID_NEW_TAB_ITEM);
    // Neither a tab nor a navigation follows.
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 0) << loads.loads();
    EXPECT_EQ(frame->tabWidget()->count(), 1);
    EXPECT_EQ(view->currentUrl(), ForumBaseUrl() + QStringLiteral("/"));
}

TEST_F(ViewTest, StatusTextReachesThePaneAndAnEmptyTextKeepsIt)
{
    // A first non-empty text sets the pane; the empty QString that follows must leave the earlier
    // text in place rather than clear it.
    frame->SetStatusText(QStringLiteral("첫 상태"));
    EXPECT_EQ(frame->statusPaneText(), QStringLiteral("첫 상태"));
    frame->SetStatusText(QString());
    EXPECT_EQ(frame->statusPaneText(), QStringLiteral("첫 상태"));
}

} // namespace
