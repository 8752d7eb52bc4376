// Navigation, history, the event sequence and ready state of the control.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWebEngineView>

#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

TEST_F(WebTest, CompletesWithSnapshotTakenBeforeTheEvent)
{
    server.setPage(QStringLiteral("/a"), Page(QStringLiteral("<em>first</em>"), {}, QStringLiteral("A page")));
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_UNINITIALIZED);
    EXPECT_EQ(view->GetHtmlDocument(), nullptr);
    const QString url = server.url(QStringLiteral("/a"));
    ASSERT_TRUE(view->loadAndWait(url));
    ASSERT_EQ(view->completions.size(), 1);
    const RecordingView::Completion &c = view->completions[0];
    EXPECT_EQ(c.url, url);
    EXPECT_EQ(c.readyState, HtmlView::READYSTATE_COMPLETE);
    EXPECT_TRUE(c.hadDocument);
    EXPECT_TRUE(c.innerHtml.contains(QStringLiteral("<EM>first</EM>")));
    EXPECT_EQ(view->GetLocationURL(), url);
    EXPECT_EQ(view->GetLocationName(), QStringLiteral("A page"));
    ASSERT_FALSE(view->navigations.isEmpty());
    EXPECT_EQ(view->navigations[0].url, url);
    EXPECT_TRUE(view->navigations[0].topLevel);
    EXPECT_TRUE(view->navigateCompletes.contains(url));
    EXPECT_TRUE(view->titles.contains(QStringLiteral("A page")));
    EXPECT_TRUE(view->statusTexts.contains(QStringLiteral("여는 중: ") + url));
    EXPECT_EQ(view->statusTexts.last(), QStringLiteral("완료"));
    ASSERT_TRUE(AllLanded(*view));
    EXPECT_EQ(view->completions.size(), 1) << "one completion per page";
}

// The document completes after the page's own load handlers have run: what
// they write is in the completed document, as the old control showed it.
TEST_F(WebTest, CompletionSeesWhatThePageLoadHandlersWrote)
{
    server.setPage(QStringLiteral("/a"),
                   Page(QStringLiteral("<p id=one>one before</p><p id=two>two before</p>"
                                       "<script>addEventListener('load', function () {"
                                       "  document.getElementById('one').textContent = 'one after load';"
                                       "});</script>"),
                        QStringLiteral("<script>onload = function () {"
                                       "  document.getElementById('two').textContent = 'two after load';"
                                       "};</script>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/a"))));
    ASSERT_EQ(view->completions.size(), 1);
    const QString html = view->completions[0].innerHtml;
    EXPECT_TRUE(html.contains(QStringLiteral("one after load"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("two after load"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("before"))) << html.toStdString();
}

TEST_F(WebTest, CancelledPageNavigationKeepsTheDocument)
{
    server.setPage(QStringLiteral("/home"), Page(QStringLiteral("<a id=l href=\"/gaia/do/debate/list?bbsId=D1\">list</a>")));
    server.setPage(QStringLiteral("/gaia/do/debate/list"), Page(QStringLiteral("the real list")));
    view->cancelIf = [](const QString &url, bool) { return url.contains(QStringLiteral("/gaia/do/debate/list")); };
    const QString home = server.url(QStringLiteral("/home"));
    ASSERT_TRUE(view->loadAndWait(home));
    HtmlDocument *before = view->GetHtmlDocument();

    // Both a click in the page and a program navigation are stopped. (The click
    // goes first: the engine drops a script click that races a pending program navigation.)
    RunInPage(*view, QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(WaitUntil([&] { return view->navigations.size() >= 2; }));
    view->Navigate2(server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1")));
    ASSERT_TRUE(WaitUntil([&] {
        int cancelled = 0;
        for (const auto &n : view->navigations)
            cancelled += n.cancelled ? 1 : 0;
        return cancelled >= 2;
    })) << [&] {
        std::string s;
        for (const auto &n : view->navigations)
            s += n.url.toStdString() + (n.cancelled ? " cancelled\n" : "\n");
        return s;
    }();
    for (const auto &n : view->navigations)
        if (n.cancelled) {
            EXPECT_TRUE(n.topLevel);
        }
    EXPECT_EQ(view->GetHtmlDocument(), before);
    // The page's own request, made after both, reaches the server; the
    // cancelled ones never did, and nothing completed but the probe.
    ASSERT_TRUE(AllLanded(*view));
    EXPECT_EQ(server.requestCount(QStringLiteral("/gaia/do/debate/list")), 0);
    EXPECT_EQ(view->completions.size(), 1) << "a cancelled navigation completes nothing";
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_COMPLETE);
    EXPECT_EQ(view->GetLocationURL(), home);
}

// The program cancels a navigation and navigates elsewhere from inside the event
// (the list-page take-over does this).
TEST_F(WebTest, NavigatingFromInsideTheEventReplacesTheNavigation)
{
    server.setPage(QStringLiteral("/list"), Page(QStringLiteral("original")));
    server.setPage(QStringLiteral("/rewritten"), Page(QStringLiteral("rewritten copy")));
    const QString rewritten = server.url(QStringLiteral("/rewritten"));
    view->cancelIf = [](const QString &url, bool) { return url.endsWith(QStringLiteral("/list")); };
    view->onBeforeNavigate = [&](const QString &url, RecordingView *v) {
        if (url.endsWith(QStringLiteral("/list")))
            v->Navigate2(rewritten);
    };
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/list"))));
    EXPECT_EQ(view->completions.last().url, rewritten);
    EXPECT_TRUE(view->completions.last().innerHtml.contains(QStringLiteral("rewritten copy")));
    EXPECT_EQ(server.requestCount(QStringLiteral("/list")), 0);
}

// The take-over stops the engine's pending navigation from inside the event;
// that stop runs after the event and must not cancel a page the program asked
// for in between.
TEST_F(WebTest, AStopFromInsideTheEventSparesALaterPage)
{
    server.setPage(QStringLiteral("/home"), Page(QStringLiteral("home")));
    server.setPage(QStringLiteral("/list"), Page(QStringLiteral("original")));
    server.setPage(QStringLiteral("/next"), Page(QStringLiteral("the next page")));
    const QString next = server.url(QStringLiteral("/next"));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/home"))));
    view->cancelIf = [](const QString &url, bool) { return url.endsWith(QStringLiteral("/list")); };
    view->onBeforeNavigate = [&](const QString &url, RecordingView *v) {
        if (!url.endsWith(QStringLiteral("/list")))
            return;
        // Queued ahead of the stop: it runs outside the event, before the stop does.
        QMetaObject::invokeMethod(v, [v, next] { v->Navigate2(next); }, Qt::QueuedConnection);
        v->Stop();
    };
    view->Navigate2(server.url(QStringLiteral("/list")));
    ASSERT_TRUE(view->waitForCompletions(2));
    EXPECT_EQ(view->completions.last().url, next);
    EXPECT_TRUE(view->completions.last().innerHtml.contains(QStringLiteral("the next page")));
    EXPECT_EQ(server.requestCount(QStringLiteral("/list")), 0);
}

TEST_F(WebTest, BackForwardAndRefresh)
{
    server.setPage(QStringLiteral("/one"), Page(QStringLiteral("page one")));
    server.setPage(QStringLiteral("/two"), Page(QStringLiteral("page two")));
    const QString one = server.url(QStringLiteral("/one"));
    const QString two = server.url(QStringLiteral("/two"));
    ASSERT_TRUE(view->loadAndWait(one));
    ASSERT_TRUE(view->loadAndWait(two));
    view->GoBack();
    ASSERT_TRUE(view->waitForCompletions(3));
    EXPECT_EQ(view->completions[2].url, one);
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("page one"));
    view->GoForward();
    ASSERT_TRUE(view->waitForCompletions(4));
    EXPECT_EQ(view->completions[3].url, two);
    const int fetched = server.requestCount(QStringLiteral("/two"));
    view->Refresh();
    ASSERT_TRUE(view->waitForCompletions(5));
    EXPECT_EQ(view->completions[4].url, two);
    EXPECT_EQ(server.requestCount(QStringLiteral("/two")), fetched + 1);
}

TEST_F(WebTest, RedirectIsPartOfTheAnnouncedNavigation)
{
    server.setPage(QStringLiteral("/target"), Page(QStringLiteral("arrived")));
    server.setRedirect(QStringLiteral("/moved"), server.url(QStringLiteral("/target")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/moved"))));
    EXPECT_EQ(view->completions.last().url, server.url(QStringLiteral("/target")));
    ASSERT_EQ(view->navigations.size(), 1);
    EXPECT_EQ(view->navigations[0].url, server.url(QStringLiteral("/moved")));
}

// A load that fails still completes, with the failed URL and the engine's error page.
TEST_F(WebTest, FailedLoadCompletesWithItsUrl)
{
    QString url;
    {
        LoopbackServer closed; // listens, then goes away: the port refuses connections
        ASSERT_TRUE(closed.start());
        url = closed.url(QStringLiteral("/gone"));
    }
    ASSERT_TRUE(view->loadAndWait(url));
    EXPECT_EQ(view->completions.last().url, url);
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_COMPLETE);
    ASSERT_NE(view->GetHtmlDocument(), nullptr);
    // What shows is the engine's own error page, not a document of the failed address.
    EXPECT_NE(view->GetHtmlDocument()->Url(), url);
    // The control still works afterwards.
    server.setPage(QStringLiteral("/fine"), Page(QStringLiteral("fine")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/fine"))));
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("fine"));
}

TEST_F(WebTest, HoveredLinkIsStatusText)
{
    server.setPage(QStringLiteral("/links"),
                   Page(QStringLiteral("<a href=\"/target?x=1\" style=\"display:block;position:absolute;left:0;top:0;"
                                       "width:400px;height:300px\">link</a>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/links"))));
    view->statusTexts.clear();
    QWidget *input = view->engineView()->focusProxy();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        QMouseEvent e(QEvent::MouseMove, QPointF(100, 100), input->mapToGlobal(QPointF(100, 100)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &e);
        return view->statusTexts.contains(server.url(QStringLiteral("/target?x=1")));
    }));
}
