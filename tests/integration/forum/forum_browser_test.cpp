// The demo forum's pages in a real Qt WebEngine page: the session cookie
// reaches both forum hosts, the comment frame is a same-origin document, the
// list shows each row's number before its title with entities decoded, and
// the site's stylesheet, script and pictures load and work as a real forum's.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QVariantMap>

#include <functional>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "demo_forum.h"
#include "forum_data.h"
#include "wait_until.h"

namespace {

using kestrova::test::DemoForum;
namespace ids = tolva::ids;

// Each test gets its own forum server and profile, so cookies set by one test's login never reach
// another.
class ForumBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_forum.start());
        m_profile = std::make_unique<QWebEngineProfile>(); // off the record: cookies in memory only
        m_page = std::make_unique<QWebEnginePage>(m_profile.get());
    }
    void TearDown() override
    {
        // The page is released before the profile it was built on.
        m_page.reset();
        m_profile.reset();
    }

    bool Load(const QString &url)
    {
        return AwaitLoad([&] { m_page->load(QUrl(url)); });
    }

    // Runs a script that navigates, and waits for the page it leads to.
    bool RunToNextPage(const QString &script)
    {
        return AwaitLoad([&] { m_page->runJavaScript(script); });
    }

    // Every navigation goes through here: start runs inside the wait, and the result is
    // loadFinished's flag, or false if 30 seconds pass first.
    bool AwaitLoad(const std::function<void()> &start)
    {
        QEventLoop loop;
        bool ok = false;
        // The connection is made before start runs, so a load that finishes at once is still seen.
        const auto connection = QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, [&](bool finished) {
            ok = finished;
            loop.quit();
        });
        // The loop is the timer's context, so a timer left from an earlier wait cannot quit a
        // later one.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        start();
        loop.exec();
        // Disconnecting keeps later loads of the same page from reaching this call's finished
        // locals.
        QObject::disconnect(connection);
        return ok;
    }

    bool WaitForScript(const QString &condition)
    {
        // Polls through Eval, so each check runs the condition afresh in the page shown now.
        return kestrova::test::WaitUntil([&] { return Eval(condition).toBool(); });
    }

    // The server's count of requests for a path (see request_log.h), asked from the page.
    QVariantMap Seen(const QString &path)
    {
        // The fetch goes to the origin of the page now shown, and its answer is parked on window
        // for Eval to read.
        m_page->runJavaScript(QStringLiteral("fetch('/__seen?path=%1').then(r => r.json()).then(j => { window.__seen = j; })").arg(path));
        // Waiting for the matching path keeps an earlier answer from being read as this one.
        WaitForScript(QStringLiteral("!!window.__seen && window.__seen.path === '%1'").arg(path));
        const QVariantMap counts = Eval(QStringLiteral("window.__seen")).toMap();
        // Cleared so the next call waits for its own answer.
        Eval(QStringLiteral("window.__seen = null"));
        return counts;
    }

    QVariant Eval(const QString &script)
    {
        QEventLoop loop;
        QVariant result;
        m_page->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            loop.quit();
        });
        // If the script gives no answer within 10 seconds, the result stays an invalid QVariant,
        // which reads as false, 0 or an empty string.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }

    DemoForum m_forum;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
};

TEST_F(ForumBrowserTest, SessionCookieReachesBothForumHosts)
{
    // The board server's address ends in '/' and the forum's base does not, hence the two ways of
    // joining paths here.
    const QString list = m_forum.boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
    ASSERT_TRUE(Load(list));
    // Before login the list shows no login line; after login the same line appears on both hosts,
    // which only a shared session can produce.
    EXPECT_FALSE(Eval(QStringLiteral("document.body.innerText.includes('로그인 중')")).toBool());
    ASSERT_TRUE(Load(m_forum.forumBaseUrl() + QStringLiteral("/login?user=%ED%99%8D%EA%B8%B8%EB%8F%99")));
    ASSERT_TRUE(Load(list));
    EXPECT_TRUE(Eval(QStringLiteral("document.body.innerText.includes('홍길동님 로그인 중')")).toBool());
    ASSERT_TRUE(Load(m_forum.forumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=D003")));
    EXPECT_TRUE(Eval(QStringLiteral("document.body.innerText.includes('홍길동님 로그인 중')")).toBool());
}

TEST_F(ForumBrowserTest, ThirdFrameOfAnArticleIsItsCommentList)
{
    const tolva::Article &article = *tolva::ForumData::instance().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    ASSERT_TRUE(Load(m_forum.boardServerUrl()
                     + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(ids::kQuoteReplyArticle)));
    // contentDocument is null for a frame of another origin, and the map turns that into -1, so a
    // real count for the third frame shows it is same-origin.
    const QVariantList frames = Eval(QStringLiteral(
        "Array.from(document.querySelectorAll('iframe')).map(f => f.contentDocument"
        " ? f.contentDocument.querySelectorAll('dd.Cmt_body').length : -1)")).toList();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].toInt(), 0);
    EXPECT_EQ(frames[1].toInt(), 0);
    EXPECT_EQ(frames[2].toInt(), static_cast<int>(article.comments.size()));
    // The comment that shows angle brackets shows them as text.
    EXPECT_TRUE(Eval(QStringLiteral("document.querySelectorAll('iframe')[2].contentDocument.body.innerText"
                                    ".includes('여기서 <b> 태그는')")).toBool());
}

TEST_F(ForumBrowserTest, ListRowsShowTheNumberBeforeTheDecodedTitle)
{
    ASSERT_TRUE(Load(m_forum.boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003")));
    const QStringList rows = Eval(QStringLiteral(
        "Array.from(document.querySelectorAll('ul.article_list li')).map(li => li.innerText)")).toStringList();
    const auto expected = tolva::ForumData::instance().pageRows(*tolva::ForumData::instance().board(ids::kFreeBoard), 1);
    ASSERT_EQ(rows.size(), static_cast<int>(expected.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QString id = QString::number(expected[static_cast<size_t>(i)]->id);
        const QString title = QString::fromStdString(expected[static_cast<size_t>(i)]->title);
        EXPECT_TRUE(rows[i].startsWith(id)) << rows[i].toStdString();
        // indexOf gives -1 when the title is missing. The bound also demands that the title start
        // after the number: after "100298", at index 6 or later.
        EXPECT_GT(rows[i].indexOf(title), id.size() - 1) << rows[i].toStdString();
    }
    // The first row's class list is compared whole, so both the numbered class and "first" must be
    // present.
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('ul.article_list li').className")).toString(), QStringLiteral("n1 first"));
}

// What the reader sees of the site: the stylesheet's look, the script's mark
// and its login box, the pictures (one from the portal's host), and the
// session cookie going with the script's call.
TEST_F(ForumBrowserTest, ListPageLoadsTheSiteStylesheetScriptAndPictures)
{
    const QString list = m_forum.boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
    ASSERT_TRUE(Load(list));
    // The mark on the root element comes from the site script; the border colour and the flex
    // layout can only come from the stylesheet.
    EXPECT_EQ(Eval(QStringLiteral("document.documentElement.dataset.tolvaScript")).toString(), QStringLiteral("3"));
    EXPECT_EQ(Eval(QStringLiteral("getComputedStyle(document.querySelector('ul.article_list')).borderTopColor")).toString(),
              QStringLiteral("rgb(43, 95, 179)"));
    EXPECT_EQ(Eval(QStringLiteral("getComputedStyle(document.querySelector('ul.article_list li')).display")).toString(),
              QStringLiteral("flex"));
    // Every picture decoded, at its own size.
    ASSERT_TRUE(WaitForScript(QStringLiteral("Array.from(document.images).every(i => i.complete)")));
    const QVariantList pictures = Eval(QStringLiteral(
        "Array.from(document.images).map(i => i.src.replace(/^http:\\/\\/[^/]*/, '') + ' ' + i.naturalWidth + 'x' + i.naturalHeight)"))
                                      .toList();
    QStringList shown;
    for (const QVariant &p : pictures)
        shown << p.toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/img/logo.png 139x36"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/img/icon_new.gif 10x10"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/img/portal_logo.png 80x20"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(Eval(QStringLiteral("document.querySelector('#footer img').src.startsWith('http://portal.localhost:')")).toBool());

    // The login box asks the forum with the reader's cookies.
    ASSERT_TRUE(WaitForScript(QStringLiteral("document.getElementById('memberState').dataset.state !== 'loading'")));
    EXPECT_EQ(Eval(QStringLiteral("document.getElementById('memberState').dataset.state")).toString(), QStringLiteral("guest"));
    EXPECT_EQ(Eval(QStringLiteral("document.getElementById('memberState').textContent")).toString(), QStringLiteral("손님"));
    ASSERT_TRUE(Load(m_forum.forumBaseUrl() + QStringLiteral("/login?user=%ED%99%8D%EA%B8%B8%EB%8F%99")));
    ASSERT_TRUE(Load(list));
    ASSERT_TRUE(WaitForScript(QStringLiteral("document.getElementById('memberState').dataset.state !== 'loading'")));
    EXPECT_EQ(Eval(QStringLiteral("document.getElementById('memberState').dataset.state")).toString(), QStringLiteral("member"));
    EXPECT_EQ(Eval(QStringLiteral("document.getElementById('memberState').textContent")).toString(), QStringLiteral("홍길동님"));
    const QVariantMap calls = Seen(QStringLiteral("/gaia/do/debate/memberState"));
    // The list as a guest, the welcome page and the list logged in.
    EXPECT_EQ(calls.value(QStringLiteral("requests")).toInt(), 3);
    EXPECT_EQ(calls.value(QStringLiteral("withLogin")).toInt(), 2);
    // The stylesheet is only checked to have been asked for at least once, not how often.
    EXPECT_GE(Seen(QStringLiteral("/css/tolva.css")).value(QStringLiteral("requests")).toInt(), 1);
}

TEST_F(ForumBrowserTest, ArticleFramesLoadTheSiteFilesByTheirOwnPaths)
{
    ASSERT_TRUE(Load(m_forum.boardServerUrl()
                     + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(ids::kQuoteReplyArticle)));
    const QString frame = QStringLiteral("document.querySelector('iframe.comment_frame').contentDocument");
    // The wait happens inside the comment frame, for its readiness and its header picture, before
    // anything in it is read.
    ASSERT_TRUE(WaitForScript(frame + QStringLiteral(".readyState === 'complete' && ") + frame
                              + QStringLiteral(".querySelector('.cmt_head img').complete")));
    EXPECT_EQ(Eval(frame + QStringLiteral(".documentElement.dataset.tolvaScript")).toString(), QStringLiteral("3"));
    // A width of 11 shows that the frame's picture was found by its own path and decoded.
    EXPECT_EQ(Eval(frame + QStringLiteral(".querySelector('.cmt_head img').naturalWidth")).toInt(), 11);
    EXPECT_EQ(Eval(frame + QStringLiteral(".body.className")).toString(), QStringLiteral("frame"));
    EXPECT_EQ(Eval(QStringLiteral("getComputedStyle(document.querySelector('.article_view h2.subject')).fontSize")).toString(),
              QStringLiteral("16px"));
}

// The search form's handler keeps an empty search home and sends a real one;
// goPage(n) turns the page and keeps the search.
TEST_F(ForumBrowserTest, SiteScriptRunsTheSearchFormAndThePaging)
{
    const tolva::ForumData &data = tolva::ForumData::instance();
    const tolva::Board &board = *data.board(ids::kFreeBoard);
    const QString list = m_forum.boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
    ASSERT_TRUE(Load(list));
    const QString form = QStringLiteral("document.forms.searchForm");
    // An empty search stays on the page: the handler refused it before any navigation began.
    EXPECT_EQ(Eval(form + QStringLiteral(".searchValue.value = '   '; ") + form + QStringLiteral(".requestSubmit(); [")
                   + form + QStringLiteral(".searchValue.placeholder, location.href].join(' ')"))
                  .toString(),
              QStringLiteral("검색어를 입력하세요 ") + list);

    // This script starts a navigation, so RunToNextPage waits for the page it leads to.
    ASSERT_TRUE(RunToNextPage(form + QStringLiteral(".searchValue.value = ' 의 '; ") + form + QStringLiteral(".requestSubmit();")));
    // Sent trimmed.
    EXPECT_TRUE(m_page->url().toString(QUrl::FullyEncoded).endsWith(QStringLiteral("&searchValue=%EC%9D%98")))
        << m_page->url().toString().toStdString();
    ASSERT_TRUE(RunToNextPage(QStringLiteral("goPage(2)")));
    const QUrlQuery query(m_page->url());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("pageNo")), QStringLiteral("2"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("searchValue"), QUrl::FullyDecoded), QStringLiteral("의"));
    // The expected rows are the second page of the board filtered by the same term, taken from the
    // forum's data.
    const auto expected = data.pageRows(board, 2, "의");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('ul.article_list .num').textContent")).toString(),
              QString::number(expected.front()->id));
    // The row count must match too, so the page holds exactly the search's second page.
    EXPECT_EQ(Eval(QStringLiteral("document.querySelectorAll('ul.article_list li').length")).toInt(), int(expected.size()));
    // A page number that is none leaves the page where it is.
    EXPECT_FALSE(Eval(QStringLiteral("goPage('x')")).toBool());
}

} // namespace
