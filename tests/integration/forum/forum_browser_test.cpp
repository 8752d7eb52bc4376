// The demo forum's pages in a real Qt WebEngine page: the session cookie
// reaches both forum hosts, the comment frame is a same-origin document, and
// the list shows each row's number before its title with entities decoded.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "demo_forum.h"
#include "forum_data.h"

namespace {

using kestrova::test::DemoForum;
namespace ids = tolva::ids;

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
        m_page.reset();
        m_profile.reset();
    }

    bool Load(const QString &url)
    {
        QEventLoop loop;
        bool ok = false;
        const auto connection = QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, [&](bool finished) {
            ok = finished;
            loop.quit();
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        m_page->load(QUrl(url));
        loop.exec();
        QObject::disconnect(connection);
        return ok;
    }

    QVariant Eval(const QString &script)
    {
        QEventLoop loop;
        QVariant result;
        m_page->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            loop.quit();
        });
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
    const QString list = m_forum.boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
    ASSERT_TRUE(Load(list));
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
        EXPECT_GT(rows[i].indexOf(title), id.size() - 1) << rows[i].toStdString();
    }
    EXPECT_EQ(Eval(QStringLiteral("document.querySelector('ul.article_list li').className")).toString(), QStringLiteral("n1 first"));
}

} // namespace
