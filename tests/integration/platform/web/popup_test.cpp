// New windows: into a browser the program gives back, into the control's own
// window, or not at all.
#include <QWebEngineView>

#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

void SetUpOpener(LoopbackServer &server)
{
    server.setPage(QStringLiteral("/opener"),
                   Page(QStringLiteral("<a id=pop target=_blank href=\"/popup\">pop</a>")));
    server.setPage(QStringLiteral("/popup"), Page(QStringLiteral("the pop-up"), {}, QStringLiteral("Pop")));
}

} // namespace

TEST_F(WebTest, PopupOpensInTheTargetGivenBack)
{
    SetUpOpener(server);
    RecordingView target;
    target.show();
    view->newWindowTarget = &target;
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/opener"))));
    RunInPage(*view, QStringLiteral("document.getElementById('pop').click()"));
    ASSERT_TRUE(target.waitForCompletions(1));
    EXPECT_EQ(view->newWindowRequests, 1);
    EXPECT_EQ(target.completions.last().url, server.url(QStringLiteral("/popup")));
    EXPECT_EQ(target.GetHtmlDocument()->RenderedText(), QStringLiteral("the pop-up"));
    EXPECT_TRUE(OwnWindows().isEmpty());
    EXPECT_EQ(view->GetLocationURL(), server.url(QStringLiteral("/opener"))) << "the opener stays";
}

// A new tab is handed back while it is still loading its start page, or after
// it has shown one: the pop-up replaces it either way.
TEST_F(WebTest, PopupOpensInATargetThatIsAlreadyLoading)
{
    SetUpOpener(server);
    server.setPage(QStringLiteral("/home"), Page(QStringLiteral("start page")));
    // A start page whose server never answers: only the pop-up can end its load.
    LoopbackServer::Page silent(Page(QStringLiteral("late start page")));
    silent.fault = LoopbackServer::Fault::Stall;
    server.setPage(QStringLiteral("/silent-home"), silent);
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/opener"))));
    for (bool waitForHome : {false, true}) {
        RecordingView target;
        target.show();
        if (waitForHome) {
            ASSERT_TRUE(target.loadAndWait(server.url(QStringLiteral("/home"))));
        } else {
            target.Navigate2(server.url(QStringLiteral("/silent-home")));
            ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 1; }));
        }
        view->newWindowTarget = &target;
        RunInPage(*view, QStringLiteral("document.getElementById('pop').click()"));
        ASSERT_TRUE(WaitUntil([&] {
            return !target.completions.isEmpty() && target.completions.last().url == server.url(QStringLiteral("/popup"));
        })) << waitForHome;
        // The start page's load was given up: its server saw the connection go.
        if (!waitForHome) {
            ASSERT_TRUE(WaitUntil([&] { return server.stallsLeftByClient() == 1; }));
        }
        ASSERT_TRUE(AllLanded(target)) << waitForHome;
        EXPECT_EQ(target.completions.last().url, server.url(QStringLiteral("/popup"))) << waitForHome;
        EXPECT_EQ(target.GetHtmlDocument()->RenderedText(), QStringLiteral("the pop-up")) << waitForHome;
        EXPECT_EQ(target.GetLocationURL(), server.url(QStringLiteral("/popup"))) << waitForHome;
        // The layer still works in the adopted page.
        EXPECT_EQ(MarkAll(*target.GetHtmlDocument(), QStringLiteral("pop")), 1);
        EXPECT_TRUE(FreshSnapshot(target).innerHtml.contains(QStringLiteral("<FONT"))) << waitForHome;
        view->newWindowTarget = nullptr;
    }
}

TEST_F(WebTest, PopupWithoutTargetOpensTheControlsOwnWindow)
{
    SetUpOpener(server);
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/opener"))));
    RunInPage(*view, QStringLiteral("window.open('/popup', 'named', 'width=420,height=300')"));
    ASSERT_TRUE(WaitUntil([] { return !OwnWindows().isEmpty(); }));
    EXPECT_EQ(view->newWindowRequests, 1);
    BrowserWindow *window = OwnWindows().first();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(WaitUntil([&] {
        HtmlDocument *doc = window->view()->GetHtmlDocument();
        return doc && doc->RenderedText() == QStringLiteral("the pop-up");
    }));
    EXPECT_EQ(window->view()->GetLocationURL(), server.url(QStringLiteral("/popup")));
    // The page closes its own window.
    RunInPage(*window->view(), QStringLiteral("window.close()"));
    ASSERT_TRUE(WaitUntil([] { return OwnWindows().isEmpty(); }));
}

TEST_F(WebTest, CancelledPopupOpensNothing)
{
    SetUpOpener(server);
    view->cancelNewWindow = true;
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/opener"))));
    RunInPage(*view, QStringLiteral("document.getElementById('pop').click()"));
    ASSERT_TRUE(WaitUntil([&] { return view->newWindowRequests == 1; }));
    ASSERT_TRUE(AllLanded(*view));
    EXPECT_TRUE(OwnWindows().isEmpty());
    EXPECT_EQ(server.requestCount(QStringLiteral("/popup")), 0);
}
