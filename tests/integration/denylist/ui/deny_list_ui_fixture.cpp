/*
 * Shared fixture and helpers for the deny-list window tests. A loopback site is started once for
 * the whole run and serves any page a test registers, with a plain fallback page for every other
 * path. The HTML builders wrap codes in a posted block and a block in an article page.
 * `DenyListUiTest::SetUp` sets the time zone, a fresh data directory, workspace settings and
 * prompt answers, then launches the program and waits for the first tab's home page. `ShowPage`
 * registers the HTML under the URL's path and query before navigating, and `ShowDocument`,
 * `ShowPostedArticle` and `ShowPostedList` build on it.
 */
#include "deny_list_ui_fixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <ctime>

#include "denylist/deny_list_block.h"
#include "platform/hosts.h"
#include "platform/settings_store.h"
#include "stores_setup.h"
#include "test_environment.h"

namespace kestrova::test {

namespace {

// Created in `SiteEnvironment::SetUp` and deleted in `TearDown`; `Site()` dereferences it without
// a check, so it may only be called between the two.
LoopbackServer *g_site = nullptr;

// Started inside RUN_ALL_TESTS, after the test main has made the application,
// and before anything reads the host names (they are read once).
class SiteEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The server must start before `exportHostEnvironment`, so that the exported host names
        // point at it.
        g_site = new LoopbackServer;
        ASSERT_TRUE(g_site->start());
        // The fallback page is served for any path no test has registered with `setPage`.
        g_site->setFallback(LoopbackServer::Page{
            "<!DOCTYPE html><html><head><title>empty</title></head><body><p>empty</p></body></html>"});
        g_site->exportHostEnvironment();
    }
    void TearDown() override
    {
        delete g_site;
        g_site = nullptr;
    }
};

// Registered during static initialisation; gtest owns the environment and runs its `SetUp` inside
// `RUN_ALL_TESTS`.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new SiteEnvironment);

} // namespace

LoopbackServer &Site()
{
    return *g_site;
}

QString ArticleHtml(const QString &body)
{
    // Import tests find the posted text inside the `DIV class=article` element.
    return QStringLiteral("<HEAD><TITLE>article</TITLE></HEAD>\n<BODY>\n<DIV class=article>") + body
        + QStringLiteral("</DIV></BODY>");
}

QString AuthoredArticleHtml(const QString &authorCode, const QString &body)
{
    // An empty code leaves out the author link; otherwise the link's `key` parameter carries the
    // code under `ForumBaseUrl()`.
    const QString author = authorCode.isEmpty()
        ? QString()
        : QStringLiteral("<div class=\"author\"><a href=\"%1/profile/list?key=%2&amp;group_id=1\">글쓴이</a></div>")
              .arg(ForumBaseUrl(), authorCode);
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>article</title></head><body>")
        + author + QStringLiteral("<div class=\"article\">") + body + QStringLiteral("</div></body></html>");
}

QString PostedBlock(const QStringList &codes)
{
    // For {"a", "b"} the result is start marker, `<BR>`, `a<BR>`, `b<BR>`, then the end marker.
    QString block = kDenyListStartMarker.toString() + QStringLiteral("<BR>");
    for (const QString &code : codes)
        block += code + QStringLiteral("<BR>");
    return block + kDenyListEndMarker.toString();
}

QStringList NumberedCodes(int count)
{
    QStringList codes;
    // `NumberedCodes(3)` gives c0, c1, c2, which are distinct codes for the size-limit cases.
    for (int i = 0; i < count; ++i)
        codes << QStringLiteral("c%1").arg(i);
    return codes;
}

QStringList CodesOf(const std::deque<DenyListEntry> &entries)
{
    QStringList codes;
    for (const DenyListEntry &entry : entries)
        codes << entry.code;
    return codes;
}

void WhenModalShown(const std::function<bool(QWidget *modal)> &isIt, const std::function<void(QWidget *modal)> &answer)
{
    // The timer has no parent and polls every 5 ms. If no matching modal ever appears, it keeps
    // running.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, isIt, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !isIt(modal))
            return;
        // The timer is stopped before `answer` runs, so a second modal opened by the answer cannot
        // run the callback again.
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

void DenyListUiTest::SetUp()
{
    // Local times of the tests are Korean times, without daylight saving.
    qputenv("TZ", "KST-9");
    tzset();
    dataDir = MakeTempDir(QStringLiteral("data"));
    // Set before launch, so the program reads and writes its files only in this test's temporary
    // directory.
    qputenv("KESTROVA_DATA_DIR", dataDir.toLocal8Bit());
    WriteWorkspaceInt(QStringLiteral("UseAutoProfile"), 0);
    WriteWorkspaceInt(QStringLiteral("KestrovaView"), 0);
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 0);

    // Installed before launch, so any question asked at start-up is answered and recorded.
    InstallPromptAnswers();

    ASSERT_NO_FATAL_FAILURE(LaunchProgram(false));
    // The first tab's home page completes before the test gives it documents of its own.
    QSignalSpy completed(view, &web::HtmlView::documentCompleted);
    // Waits at most 30 seconds for the first page to complete.
    ASSERT_TRUE(completed.count() > 0 || completed.wait(30000));
}

void DenyListUiTest::TearDown()
{
    RemovePromptAnswers();
    CloseProgram();
}

void DenyListUiTest::ShowPage(CKestrovaView *tab, const QString &url, const QString &html)
{
    const QUrl address(url);
    // The site key is path plus query, e.g. `/gaia/do/debate/read?bbsId=D003&articleId=7`.
    const QString target = address.path() + (address.hasQuery() ? QLatin1Char('?') + address.query() : QString());
    Site().setPage(target, html.toUtf8());
    QSignalSpy completed(tab, &web::HtmlView::documentCompleted);
    tab->Navigate2(url);
    // Requiring the URL as well keeps a late completion of the previous page from ending the wait.
    ASSERT_TRUE(WaitUntil([&] { return !completed.isEmpty() && tab->currentUrl() == url; })) << url.toStdString();
}

void DenyListUiTest::ShowDocument(CKestrovaView *tab, const QString &html)
{
    // The counter gives each document its own address: `/shown-1.html`, `/shown-2.html`, and so
    // on.
    ShowPage(tab, Site().url(QStringLiteral("/shown-%1.html").arg(++m_shownPages)), html);
}

void DenyListUiTest::ShowPostedArticle(CKestrovaView *tab, const QString &body)
{
    const QString url =
        ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=%1").arg(++m_postedArticles);
    // The alert must be closed beforehand, because with it open a completion runs the article
    // import instead of raising a new alert.
    ASSERT_FALSE(tab->alertWindow()) << "a tab with its alert open imports the article instead";
    ASSERT_NO_FATAL_FAILURE(ShowPage(tab, url, AuthoredArticleHtml(QStringLiteral("Poster1"), body)));
    ASSERT_TRUE(tab->alertWindow()) << "the article's completion raises the alert";
}

void DenyListUiTest::ShowPostedList(CKestrovaView *tab, const QStringList &codes)
{
    ShowPostedArticle(tab, PostedBlock(codes));
}

void DenyListUiTest::SetDenyList(const std::vector<DenyListEntry> &entries)
{
    // Copies the vector into the container that `test::SetDenyList` takes.
    test::SetDenyList(frame->stores(), {entries.begin(), entries.end()});
}

QStringList DenyListUiTest::promptTexts() const
{
    QStringList texts;
    for (const PromptRequest &request : prompts)
        texts << request.text;
    return texts;
}

QString DenyListUiTest::appTitle() const
{
    return QApplication::applicationName();
}

} // namespace kestrova::test
