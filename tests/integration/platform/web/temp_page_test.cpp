// The rewritten list page: the program says "file://C:\Temp.html"; the engine
// shows the file's text as the page at the list's own address, with the
// forum's origin, cookies, stylesheets, scripts and images, and the program
// only ever hears its own address back. Pages too large for a content address
// are written into an empty shell; history brings each page back.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QWebEngineView>

#include "platform/data_paths.h"
#include "temp_page_loads.h"
#include "test_environment.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

constexpr auto kHost = "bbs.tolva.localhost";

void WriteTempPage(const QByteArray &html)
{
    ASSERT_TRUE(WriteFileBytes(kestrova::TempPagePath(), html));
}

QByteArray OnePixelPng()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

// What a forum page loads: its stylesheet, its script (which marks that it
// ran, handles the search form and asks the forum who is reading), its logo,
// and a page that logs the reader in with a cookie.
void ServeFurniture(LoopbackServer &server)
{
    server.setPage(QStringLiteral("/css/forum.css"), "body { background-color: rgb(1, 2, 3) } .subject { color: rgb(9, 8, 7) }",
                   "text/css");
    server.setPage(QStringLiteral("/js/forum.js"),
                   "document.documentElement.setAttribute('data-script', 'ran');\n"
                   "function searchSubmitForm(f) { document.getElementById('searched').textContent = f.q.value; return false; }\n"
                   "fetch('/echo-cookie', {credentials: 'same-origin'}).then(r => r.text())\n"
                   "  .then(t => { document.getElementById('who').textContent = t; });\n",
                   "application/javascript");
    server.setPage(QStringLiteral("/img/logo.png"), OnePixelPng(), "image/png");
    LoopbackServer::Page login(Page(QStringLiteral("로그인")));
    login.headers = {{"Set-Cookie", "sid=reader7; Path=/"}};
    server.setPage(QStringLiteral("/login"), login);
}

// A list page as the forum writes it, with `rows` in its body.
QByteArray ForumListPage(const QString &rows, const QString &before = {})
{
    return Page(before
                    + QStringLiteral("<img id=logo src=\"/img/logo.png?v=3\"><p id=who></p><p id=searched></p>"
                                     "<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return "
                                     "searchSubmitForm(this)\" ><input name=q value=\"토론\"></form><ul>")
                    + rows + QStringLiteral("</ul>"),
                QStringLiteral("<link rel=\"stylesheet\" href=\"/css/forum.css?v=3\"><script src=\"/js/forum.js\"></script>"),
                QStringLiteral("목록"));
}

QString Row(int n)
{
    return QStringLiteral("<li class=n%1><span class=subject>%1번째 글: 토론 게시판에서 오늘 가장 많이 읽힌 글의 제목입니다</span> "
                          "<a href=\"/profile/list?key=AUTHOR%1&group_id=1\">작성자%1</a></li>\n")
        .arg(n);
}

// About `bytes` (in UTF-8) of mostly Hangul rows.
QString Rows(qsizetype bytes)
{
    QString rows;
    for (int n = 1, size = 0; size < bytes; ++n) {
        const QString row = Row(n);
        rows += row;
        size += int(row.toUtf8().size());
    }
    return rows;
}

QString Live(RecordingView &view, const QString &expression)
{
    return RunInPage(view, expression).toString();
}

// True when a text names `what` other than as the program's own address.
bool Mentions(const QStringList &texts, const QString &what)
{
    return std::any_of(texts.begin(), texts.end(), [&](QString t) {
        return t.remove(kestrova::TempPageUrl()).contains(what);
    });
}

} // namespace

TEST_F(WebTest, TempPageIsTheForumListsOwnPage)
{
    ServeFurniture(server);
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/login"), kHost)));
    server.clearRequests();
    WriteTempPage(ForumListPage(Row(1)));
    const QString list = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1"), kHost);
    const qsizetype before = view->completions.size();
    view->NavigateTempPage(list);
    ASSERT_TRUE(view->waitForCompletions(int(before) + 1));

    // The program sees its own address only.
    const QString address = kestrova::TempPageUrl();
    EXPECT_EQ(view->completions.last().url, address);
    EXPECT_EQ(view->GetLocationURL(), address);
    EXPECT_EQ(view->GetHtmlDocument()->Url(), address);
    EXPECT_TRUE(view->completions.last().innerHtml.contains(QStringLiteral("1번째 글")));
    ASSERT_FALSE(view->navigations.isEmpty());
    EXPECT_EQ(view->navigations.last().url, address);

    // The page is the forum's: its address, its stylesheet, its script, its
    // image, its form's handler and its call back with the reader's cookie.
    ASSERT_TRUE(WaitUntil([&] { return Live(*view, QStringLiteral("document.getElementById('who').textContent")) == QStringLiteral("sid=reader7"); }));
    EXPECT_EQ(Live(*view, QStringLiteral("location.href")), list);
    EXPECT_EQ(Live(*view, QStringLiteral("document.baseURI")), list);
    EXPECT_EQ(Live(*view, QStringLiteral("location.origin")), server.url(QString(), kHost));
    EXPECT_EQ(Live(*view, QStringLiteral("getComputedStyle(document.body).backgroundColor")), QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_EQ(Live(*view, QStringLiteral("getComputedStyle(document.querySelector('.subject')).color")),
              QStringLiteral("rgb(9, 8, 7)"));
    EXPECT_EQ(Live(*view, QStringLiteral("document.documentElement.getAttribute('data-script')")), QStringLiteral("ran"));
    ASSERT_TRUE(WaitUntil([&] { return RunInPage(*view, QStringLiteral("document.getElementById('logo').naturalWidth")).toInt() == 1; }));
    RunInPage(*view, QStringLiteral("document.forms.searchForm.requestSubmit()"));
    EXPECT_EQ(Live(*view, QStringLiteral("document.getElementById('searched').textContent")), QStringLiteral("토론"));
    int furniture = 0;
    for (const RecordedRequest &r : server.requests()) {
        if (r.target.startsWith(QLatin1String("/css/")) || r.target.startsWith(QLatin1String("/js/"))
            || r.target.startsWith(QLatin1String("/img/"))) {
            ++furniture;
            EXPECT_EQ(r.header("Cookie"), QByteArray("sid=reader7")) << r.target.toStdString();
            EXPECT_EQ(r.header("Referer"), list.toUtf8()) << r.target.toStdString();
        }
    }
    EXPECT_EQ(furniture, 3);

    // Neither the real file nor the engine's content address shows anywhere.
    const QString realDir = QFileInfo(kestrova::TempPagePath()).absolutePath();
    for (const QString &leak : {realDir, QStringLiteral("data:"), QStringLiteral("file:")}) {
        QStringList navigated;
        for (const auto &n : view->navigations)
            navigated << n.url;
        EXPECT_FALSE(Mentions(navigated, leak)) << navigated.join(u'|').toStdString();
        EXPECT_FALSE(Mentions(view->statusTexts, leak)) << view->statusTexts.join(u'|').toStdString();
        EXPECT_FALSE(Mentions(view->titles, leak)) << view->titles.join(u'|').toStdString();
        for (const QString &script : {QStringLiteral("location.href"), QStringLiteral("document.URL"),
                                      QStringLiteral("document.baseURI"), QStringLiteral("document.referrer")})
            EXPECT_FALSE(Live(*view, script).contains(leak)) << script.toStdString();
    }
}

// A list page of a few MiB of Hangul is too large for a content address: it
// is written into an empty shell at the list's address, and completes once,
// whole, with the forum's furniture, ready for marks.
TEST_F(WebTest, LargeTempPageIsWrittenWholeAndTakesMarks)
{
    ServeFurniture(server);
    const QString rows = Rows(3 * 1024 * 1024);
    // The page's own script dispatches load and pageshow events of its own
    // while it is being written; they must not end the load early.
    const QString fakes = QStringLiteral(
        "<script>window.dispatchEvent(new PageTransitionEvent('pageshow'));"
        "window.dispatchEvent(new Event('load'));</script>");
    const QByteArray page = ForumListPage(rows + QStringLiteral("<li id=last>마지막 줄</li>"), fakes);
    ASSERT_GT(page.size(), 3 * 1024 * 1024);
    WriteTempPage(page);
    const QString list = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D2&pageSize=20000"), kHost);
    const qsizetype before = view->completions.size();
    view->NavigateTempPage(list);
    ASSERT_TRUE(view->waitForCompletions(int(before) + 1));
    const RecordingView::Completion done = view->completions.last();
    EXPECT_EQ(done.url, kestrova::TempPageUrl());
    EXPECT_TRUE(done.innerHtml.contains(QStringLiteral("<LI id=last>마지막 줄</LI>")));
    EXPECT_TRUE(done.innerHtml.contains(QStringLiteral("1번째 글")));

    EXPECT_EQ(Live(*view, QStringLiteral("location.href")), list);
    EXPECT_EQ(Live(*view, QStringLiteral("document.documentElement.getAttribute('data-script')")), QStringLiteral("ran"));
    EXPECT_EQ(Live(*view, QStringLiteral("getComputedStyle(document.body).backgroundColor")), QStringLiteral("rgb(1, 2, 3)"));

    // The last rows are marked like any others.
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(MarkAll(*doc, QStringLiteral("마지막 줄")), 1);
    ASSERT_TRUE(WaitUntil([&] {
        return Live(*view, QStringLiteral("document.getElementById('last').innerHTML"))
            == QStringLiteral("<font color=\"#DFDFDF\" style=\"background-color:white\">마지막 줄</font>");
    }));
    // Nothing else completed (the page's own events did not count).
    EXPECT_EQ(view->completions.size(), before + 1);
}

// Back, forward and reload bring each rewritten page back as the page of its
// own list, also a written one after the file was rewritten, and also far
// back in history.
TEST_F(WebTest, HistoryBringsEachTempPageBackAtItsList)
{
    ServeFurniture(server);
    struct Shown {
        QString list;
        QString text; // a text only this page has
    };
    QList<Shown> shown;
    auto show = [&](const QString &list, const QByteArray &page, const QString &text) {
        WriteTempPage(page);
        const qsizetype before = view->completions.size();
        view->NavigateTempPage(list);
        ASSERT_TRUE(view->waitForCompletions(int(before) + 1));
        ASSERT_TRUE(view->completions.last().innerHtml.contains(text)) << text.toStdString();
        shown.append({list, text});
    };
    // More small pages than a tab once remembered, then a large one.
    for (int i = 1; i <= 17; ++i)
        show(server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D%1").arg(i), kHost),
             ForumListPage(QStringLiteral("<li>게시판 %1</li>").arg(i)), QStringLiteral("게시판 %1").arg(i));
    show(server.url(QStringLiteral("/gaia/do/debate/list?bbsId=BIG"), kHost),
         ForumListPage(Rows(1024 * 1024) + QStringLiteral("<li>큰 게시판</li>")), QStringLiteral("큰 게시판"));
    // Another rewrite replaces the file; the large page keeps its own text.
    WriteTempPage(ForumListPage(QStringLiteral("<li>다른 목록</li>")));
    server.setPage(QStringLiteral("/away"), Page(QStringLiteral("다른 곳")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/away"), kHost)));

    auto expectShown = [&](const Shown &s, const char *how) {
        const RecordingView::Completion &c = view->completions.last();
        EXPECT_EQ(c.url, kestrova::TempPageUrl()) << how << " " << s.list.toStdString();
        EXPECT_TRUE(c.innerHtml.contains(s.text)) << how << " " << s.text.toStdString();
        EXPECT_EQ(view->GetLocationURL(), kestrova::TempPageUrl()) << how;
        EXPECT_EQ(Live(*view, QStringLiteral("location.href")), s.list) << how;
    };
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
        const qsizetype before = view->completions.size();
        view->GoBack();
        ASSERT_TRUE(view->waitForCompletions(int(before) + 1)) << "back to " << i;
        expectShown(shown[i], "back");
    }
    const qsizetype before = view->completions.size();
    view->GoForward();
    ASSERT_TRUE(view->waitForCompletions(int(before) + 1));
    expectShown(shown[1], "forward");

    // A reload reads the file again, as the page of the list shown.
    WriteTempPage(ForumListPage(QStringLiteral("<li>새로 읽은 목록</li>")));
    const qsizetype beforeReload = view->completions.size();
    view->Refresh();
    ASSERT_TRUE(view->waitForCompletions(int(beforeReload) + 1));
    expectShown({shown[1].list, QStringLiteral("새로 읽은 목록")}, "reload");

    QStringList navigated;
    for (const auto &n : view->navigations)
        navigated << n.url;
    EXPECT_FALSE(Mentions(navigated, QStringLiteral("data:"))) << navigated.join(u'|').toStdString();
}

// A page of the program's own text asked for right after the temporary page
// supersedes it, and stands at its own address, not the temporary page's.
TEST_F(WebTest, AContentPageRightAfterTheTempPageIsNotTakenForIt)
{
    WriteTempPage(Page(QStringLiteral("목록")));
    const QString base = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1"));
    view->NavigateTempPage(base);
    view->LoadHtml(QStringLiteral("<html><body>안내</body></html>"), base);
    ASSERT_TRUE(WaitUntil([&] {
        return !view->completions.isEmpty() && view->GetHtmlDocument()
            && view->GetHtmlDocument()->RenderedText() == QStringLiteral("안내");
    }));
    EXPECT_EQ(view->completions.last().url, base);
    EXPECT_EQ(view->GetLocationURL(), base);
}

// Going back to a rewritten list and following a link while that runs: the
// engine can finish the history step after the page asked for, which is then
// asked for once more; the tab ends on the page asked for last, in either
// order of the two.
TEST_F(WebTest, APageAskedForWhileHistoryBringsBackTheTempPageIsShownLast)
{
    WriteTempPage(Page(QStringLiteral("목록")));
    server.setPage(QStringLiteral("/read"), Page(QStringLiteral("글")));
    const QString article = server.url(QStringLiteral("/read"));
    const QString list = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1"));
    for (int round = 0; round < 6; ++round) {
        const qsizetype shown = view->completions.size();
        view->NavigateTempPage(list);
        ASSERT_TRUE(view->waitForCompletions(int(shown) + 1));
        ASSERT_TRUE(view->loadAndWait(article));
        const qsizetype navigated = view->navigations.size();
        const qsizetype before = view->completions.size();
        view->GoBack();
        // The history step has reached the engine when the article is asked for.
        ASSERT_TRUE(WaitUntil([&] { return view->navigations.size() > navigated; }));
        view->Navigate2(article);
        ASSERT_TRUE(WaitUntil([&] {
            return std::any_of(view->completions.begin() + before, view->completions.end(),
                               [&](const RecordingView::Completion &c) { return c.url == article; });
        })) << "round " << round << ": at " << view->GetLocationURL().toStdString();
        ASSERT_TRUE(AllLanded(*view));
        EXPECT_EQ(view->completions.last().url, article) << "round " << round;
        EXPECT_EQ(view->GetLocationURL(), article) << "round " << round;
        EXPECT_EQ(Live(*view, QStringLiteral("document.body.textContent")), QStringLiteral("글")) << "round " << round;
    }
}

TEST_F(WebTest, TempPageCannotReadLocalFiles)
{
    const QString secretPath = QFileInfo(kestrova::TempPagePath()).absolutePath() + QStringLiteral("/secret.txt");
    ASSERT_TRUE(WriteFileBytes(secretPath, "TOP-SECRET"));
    const QString secretUrl = QUrl::fromLocalFile(secretPath).toString();
    WriteTempPage(Page(QStringLiteral("<p id=out>waiting</p>"),
                       QStringLiteral("<script>"
                                      "function put(t) { document.getElementById('out').textContent = t; }"
                                      "addEventListener('load', function () {"
                                      "  fetch('%1').then(r => r.text()).then(t => put('read:' + t), () => put('blocked'));"
                                      "});</script>")
                           .arg(secretUrl)));
    view->NavigateTempPage(server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1"), kHost));
    ASSERT_TRUE(view->waitForCompletions(1));
    DocumentSnapshot live;
    ASSERT_TRUE(WaitUntil([&] {
        live = FreshSnapshot(*view);
        return !live.innerHtml.contains(QStringLiteral("waiting"));
    }));
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("<P id=out>blocked</P>"))) << live.innerHtml.toStdString();
    EXPECT_FALSE(live.innerHtml.contains(QStringLiteral("TOP-SECRET")));
}

// The tab keeps a copy of only its newest few large pages. Back past them, a
// large page still comes back at its own list's address, as the file is now;
// the newer ones each with their own text.
TEST_F(WebTest, HistoryPastTheKeptCopiesOfLargePages)
{
    ServeFurniture(server);
    const int pages = int(kestrova::web::TempPageLoads::kMaxCopies) + 1;
    QStringList lists;
    for (int i = 1; i <= pages; ++i) {
        const QString list = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=L%1").arg(i), kHost);
        WriteTempPage(ForumListPage(Rows(1024 * 1024) + QStringLiteral("<li>큰 게시판 %1</li>").arg(i)));
        const qsizetype before = view->completions.size();
        view->NavigateTempPage(list);
        ASSERT_TRUE(view->waitForCompletions(int(before) + 1));
        ASSERT_TRUE(view->completions.last().innerHtml.contains(QStringLiteral("큰 게시판 %1").arg(i))) << i;
        lists << list;
    }
    WriteTempPage(ForumListPage(Rows(1024 * 1024) + QStringLiteral("<li>지금의 파일</li>")));
    server.setPage(QStringLiteral("/away"), Page(QStringLiteral("다른 곳")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/away"), kHost)));
    for (int i = pages; i >= 1; --i) {
        const qsizetype before = view->completions.size();
        view->GoBack();
        ASSERT_TRUE(view->waitForCompletions(int(before) + 1)) << "back to " << i;
        const QString expected = i == 1 ? QStringLiteral("지금의 파일") : QStringLiteral("큰 게시판 %1").arg(i);
        EXPECT_EQ(view->completions.last().url, kestrova::TempPageUrl()) << i;
        EXPECT_TRUE(view->completions.last().innerHtml.contains(expected)) << i << " " << expected.toStdString();
        EXPECT_EQ(Live(*view, QStringLiteral("location.href")), lists[i - 1]) << i;
    }
}
