// Pages that are not what the layer hopes for: no body, huge, throwing
// scripts, deep nesting, navigation while a snapshot is being taken.
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <csignal>
#include <sys/types.h>
#include <functional>
#include <QWebEngineView>

#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

TEST_F(WebTest, DocumentsWithoutBody)
{
    // An image document, and a page whose script removes its body.
    server.setPage(QStringLiteral("/image.svg"),
                   QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>x</text></svg>"),
                   "image/svg+xml");
    server.setPage(QStringLiteral("/nobody"),
                   Page(QStringLiteral("x<script>document.documentElement.removeChild(document.body);</script>")));
    for (const char *path : {"/image.svg", "/nobody"}) {
        ASSERT_TRUE(view->loadAndWait(server.url(QLatin1String(path))));
        HtmlDocument *doc = view->GetHtmlDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->HasBody()) << path;
        EXPECT_TRUE(doc->RootOuterHtml().isEmpty()) << path;
        EXPECT_TRUE(doc->RootInnerHtml().isEmpty()) << path;
        EXPECT_EQ(MarkAll(*doc, QStringLiteral("x")), 0) << path;
    }

    server.setPage(QStringLiteral("/empty"), QByteArray());
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/empty"))));
    EXPECT_TRUE(view->GetHtmlDocument()->RenderedText().isEmpty());
}

TEST_F(WebTest, SeveralMegabytePage)
{
    QString rows;
    for (int i = 0; i < 17000; ++i)
        rows += QStringLiteral("<li class=\"n1 row\"><a href=\"/read?bbsId=D1&articleId=%1\">제목 %1 &amp; more</a>"
                               "<span class=Cmt_body>text of row %1</span></li>\n")
                    .arg(i);
    const QByteArray page = Page(QStringLiteral("<ul>") + rows + QStringLiteral("</ul><p>the end</p>"));
    ASSERT_GT(page.size(), 2 * 1024 * 1024);
    server.setPage(QStringLiteral("/big"), page);
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/big"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->RootInnerHtml().count(QStringLiteral("<LI class=\"n1 row\"><A href=\"")), 17000);
    EXPECT_TRUE(doc->RootInnerHtml().contains(QStringLiteral("articleId=16999\">제목 16999 &amp; more</A>")));
    EXPECT_TRUE(doc->RenderedText().endsWith(QStringLiteral("the end")));
    EXPECT_EQ(MarkAll(*doc, QStringLiteral("text of row 16999")), 1);
    const DocumentSnapshot live = FreshSnapshot(*view);
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("<SPAN class=Cmt_body><FONT color=#DFDFDF style=background-color:white>"
                                                       "text of row 16999</FONT></SPAN>")));
}

TEST_F(WebTest, DeepNestingAndThrowingScripts)
{
    // Four times deeper than the parser allows, built by script, and a script that throws.
    server.setPage(QStringLiteral("/deep"),
                   Page(QStringLiteral("<div id=root></div><script>"
                                       "var n = document.getElementById('root');"
                                       "for (var i = 0; i < 2000; ++i) { var d = document.createElement('div'); n.appendChild(d); n = d; }"
                                       "n.textContent = 'bottom';"
                                       "throw new Error('page error');</script>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/deep"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->RootInnerHtml().count(QStringLiteral("<DIV>")), 2000);
    EXPECT_EQ(doc->RenderedText(), QStringLiteral("bottom"));
}

TEST_F(WebTest, NavigationWhileTheSnapshotIsTaken)
{
    QString rows;
    for (int i = 0; i < 5000; ++i)
        rows += QStringLiteral("<p>row %1</p>").arg(i);
    server.setPage(QStringLiteral("/heavy"), Page(rows));
    server.setPage(QStringLiteral("/next"), Page(QStringLiteral("next page")));
    // As soon as the engine reports the heavy page loaded, the program moves on.
    bool moved = false;
    QObject::connect(view->engineView()->page(), &QWebEnginePage::loadFinished, view.get(), [&] {
        if (!moved) {
            moved = true;
            view->Navigate2(server.url(QStringLiteral("/next")));
        }
    });
    view->Navigate2(server.url(QStringLiteral("/heavy")));
    ASSERT_TRUE(WaitUntil([&] {
        return !view->completions.isEmpty() && view->completions.last().url == server.url(QStringLiteral("/next"));
    }));
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("next page"));
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_COMPLETE);
    for (const auto &c : view->completions)
        if (c.url.endsWith(QStringLiteral("/heavy"))) {
            EXPECT_TRUE(c.innerHtml.contains(QStringLiteral("row 4999"))) << "a heavy completion carries its own document";
        }
}
// The renderer dies while the page is still loading (here: killed while a
// page script spins): the load completes with an empty document, nothing waits
// for answers that cannot come, and the next page loads normally.
TEST_F(WebTest, RendererLostDuringLoadStillCompletes)
{
    server.setPage(QStringLiteral("/spin"),
                   Page(QStringLiteral("<p>before</p><script>document.title = 'spinning'; for (;;) {}</script><p>never</p>")));
    QWebEnginePage *page = view->engineView()->page();
    bool terminated = false;
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, view.get(), [&] { terminated = true; });
    const QString url = server.url(QStringLiteral("/spin"));
    view->Navigate2(url);
    // The title the script gives the page just before it spins.
    ASSERT_TRUE(WaitUntil([&] { return view->titles.contains(QStringLiteral("spinning")) && page->renderProcessPid() > 0; }));
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_LOADING);
    ASSERT_EQ(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(view->waitForCompletions(1));
    EXPECT_TRUE(terminated);
    EXPECT_EQ(view->completions.last().url, url);
    EXPECT_EQ(view->GetReadyState(), HtmlView::READYSTATE_COMPLETE);
    EXPECT_FALSE(view->GetHtmlDocument()->HasBody());
    EXPECT_EQ(MarkAll(*view->GetHtmlDocument(), QStringLiteral("before")), 0);
    EXPECT_FALSE(FreshSnapshot(*view).hasBody) << "a snapshot of a lost page answers at once, empty";

    server.setPage(QStringLiteral("/after"), Page(QStringLiteral("after the crash")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/after"))));
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("after the crash"));
    EXPECT_EQ(MarkAll(*view->GetHtmlDocument(), QStringLiteral("crash")), 1);
    EXPECT_TRUE(FreshSnapshot(*view).innerHtml.contains(QStringLiteral("after the <FONT")));
}

// A document that came up without the program's script (the engine leaves a
// page's scripts out now and then, seen after a renderer was killed) gets it
// when the program first asks: its text is read and it can be marked.
TEST_F(WebTest, ADocumentWithoutTheScriptGetsIt)
{
    server.setPage(QStringLiteral("/plain"), Page(QStringLiteral("<p>plain words</p>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/plain"))));
    bool removed = false;
    view->engineView()->page()->runJavaScript(QStringLiteral("delete window.kestrovaDom; typeof kestrovaDom"),
                                              QWebEngineScript::ApplicationWorld, [&](const QVariant &answer) {
                                                  removed = answer.toString() == QLatin1String("undefined");
                                              });
    ASSERT_TRUE(WaitUntil([&] { return removed; }));
    const kestrova::web::DocumentSnapshot again = FreshSnapshot(*view);
    EXPECT_TRUE(again.hasBody);
    EXPECT_TRUE(again.innerHtml.contains(QStringLiteral("plain words")));
}

// Odd addresses given to Navigate2 neither crash nor wedge the control. The
// layer refuses some outright; the engine takes up the others (the next load
// is asked for once it has), and the next page still loads.
TEST_F(WebTest, OddAddressesLeaveTheControlUsable)
{
    server.setPage(QStringLiteral("/fine"), Page(QStringLiteral("fine")));
    const struct {
        QString address;
        bool takenUp;
    } odd[] = {{QStringLiteral(""), false},
               {QStringLiteral("   "), false},
               {QStringLiteral("http://[bad"), false},
               {QStringLiteral("::::"), false},
               {QStringLiteral("file://C:\\Temp.html#"), false}, // no temporary page written yet
               {QStringLiteral("about:blank"), true},
               {QStringLiteral("http://127.0.0.1:1/"), true},
               {QStringLiteral("nonexistent-scheme://x/y"), true},
               {QString(2000, u'a'), false}}; // no host name that long
    QWebEnginePage *page = view->engineView()->page();
    int started = 0;
    QObject::connect(page, &QWebEnginePage::loadStarted, view.get(), [&] { ++started; });
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/fine"))));
    for (const auto &[address, takenUp] : odd) {
        const int before = started;
        view->Navigate2(address);
        if (takenUp) {
            ASSERT_TRUE(WaitUntil([&] { return started > before; })) << address.left(40).toStdString();
        }
        ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/fine")))) << address.left(40).toStdString();
        if (!takenUp) {
            // A refused address started nothing: the only load since is the next page's.
            EXPECT_EQ(started, before + 1) << address.left(40).toStdString();
        }
        ASSERT_TRUE(WaitUntil([&] { return view->completions.last().url == server.url(QStringLiteral("/fine")); }))
            << address.left(40).toStdString();
        EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("fine"))
            << address.left(40).toStdString() << " completed as: " << view->completions.last().innerHtml.left(300).toStdString()
            << " live: " << FreshSnapshot(*view).innerHtml.left(300).toStdString();
    }
}

// A load asked for while an earlier one is about to commit (about:blank, an
// unreachable address's error page) still ends on the page asked for last,
// and completes once, with that page's parsed document. The engine loses such
// a load now and then, more often on a busy machine; the rounds ask for the
// second load at each step of the first one's life.
TEST_F(WebTest, TheLoadAskedForLastWins)
{
    server.setPage(QStringLiteral("/last"), Page(QStringLiteral("last")));
    const QString last = server.url(QStringLiteral("/last"));
    QWebEnginePage *page = view->engineView()->page();
    int started = 0, addressShown = 0, finished = 0;
    QObject::connect(page, &QWebEnginePage::loadStarted, view.get(), [&] { ++started; });
    QObject::connect(page, &QWebEnginePage::urlChanged, view.get(), [&] { ++addressShown; });
    QObject::connect(page, &QWebEnginePage::loadFinished, view.get(), [&] { ++finished; });
    struct Step {
        const char *name;
        std::function<bool()> reached; // given the counts before the first load
    };
    int startedBefore = 0, shownBefore = 0, finishedBefore = 0;
    const Step steps[] = {
        {"at once", [] { return true; }},
        {"started", [&] { return started > startedBefore; }},
        {"address shown", [&] { return addressShown > shownBefore; }},
        {"finished", [&] { return finished > finishedBefore; }},
    };
    for (int round = 0; round < 2; ++round)
    for (const Step &step : steps) {
        for (const QString &first : {QStringLiteral("about:blank"), QStringLiteral("http://127.0.0.1:1/")}) {
            const std::string label = first.toStdString() + " " + step.name + " round " + std::to_string(round);
            startedBefore = started;
            shownBefore = addressShown;
            finishedBefore = finished;
            view->Navigate2(first);
            ASSERT_TRUE(WaitUntil(step.reached)) << label;
            view->Navigate2(last);
            ASSERT_TRUE(WaitUntil([&] { return !view->completions.isEmpty() && view->completions.last().url == last; }))
                << label;
            EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("last")) << label;
            EXPECT_EQ(view->GetLocationURL(), last) << label;
            view->completions.clear();
        }
    }
}
