// Followed deny lists read on the fetch thread against the demo forum: the
// block's lines of a post, the new lines of an edited post, the outcomes of
// pages without a block and of servers that fail, refuse or stall, and the
// scheduler's rounds; against the loopback server, pages past the read's cap.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

#include "demo_forum.h"
#include "filter/article_page.h"
#include "forum_data.h"
#include "forum_http.h"
#include "html_text.h"
#include "loopback_server.h"
#include "net/http_thread.h"
#include "net/subscription_scheduler.h"
#include "qstring_printer.h"
#include "wait_until.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
namespace ids = tolva::ids;

const tolva::ForumData &Data()
{
    return tolva::ForumData::instance();
}

// The lines a post's block carries, as the forum holds them: trimmed, blank ones dropped.
QStringList PostedLines(int articleId)
{
    QStringList lines;
    for (const std::string &line : Data().article(ids::kFreeBoard, articleId)->denyListLines) {
        const QString text = QString::fromStdString(line).trimmed();
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

class SubscriptionReadTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(forum.start());
        thread.setBoardServerUrl(forum.boardServerUrl());
        // The deadline every page of the thread has; short here so a stalling
        // server ends the read soon.
        thread.setTimeouts(5s, 10s, 2s);
        thread.StartAndWaitReady();
        connect();
    }

    void connect()
    {
        QObject::connect(&scheduler, &SubscriptionScheduler::readFinished, &scheduler,
                         [this](const FollowedListRead &read) { reads.push_back(read); });
    }

    QString ArticleUrl(int articleId, const QString &pathPrefix = {}) const
    {
        return forum.forumBaseUrl() + pathPrefix
            + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=%1").arg(articleId);
    }

    bool WaitForReads(size_t count)
    {
        return test::WaitUntil([&] { return reads.size() >= count; });
    }

    // The writer of the article edits its body through the forum.
    void EditPost(int articleId, const std::string &content)
    {
        const tolva::Article &article = *Data().article(ids::kFreeBoard, articleId);
        forumtest::HttpClient writer;
        const std::string base = forum.forumBaseUrl().toStdString();
        ASSERT_EQ(writer.post(base + "/login", "user=" + tolva::FormEncode(Data().authorOf(article).name)).status, 200);
        const forumtest::HttpResult edited =
            writer.post(base + "/gaia/do/debate/modify?bbsId=D003&articleId=" + std::to_string(articleId),
                        "content=" + tolva::FormEncode(content));
        ASSERT_EQ(edited.status, 200) << edited.body;
    }

    test::DemoForum forum;
    CHttpThread thread;
    SubscriptionScheduler scheduler{&thread, filter::ReadFollowedListBlock};
    std::vector<FollowedListRead> reads;
};

TEST_F(SubscriptionReadTest, PostsGiveTheirBlocksLines)
{
    ASSERT_FALSE(PostedLines(ids::kDenyListArticle).isEmpty());
    ASSERT_FALSE(PostedLines(ids::kDenyListPostedArticle).isEmpty());
    const struct {
        int articleId;
        SubscriptionOutcome outcome;
        QStringList lines;
    } cases[] = {
        // One line with "<br>" between codes.
        {ids::kDenyListArticle, SubscriptionOutcome::Read, PostedLines(ids::kDenyListArticle)},
        // As an editor writes it: "<br />" and a line feed after each line.
        {ids::kDenyListPostedArticle, SubscriptionOutcome::Read, PostedLines(ids::kDenyListPostedArticle)},
        // A start marker without its end.
        {ids::kDenyListReversedArticle, SubscriptionOutcome::NoBlock, {}},
        {ids::kQuoteReplyArticle, SubscriptionOutcome::NoBlock, {}},
    };
    for (const auto &c : cases)
        scheduler.readNow(ArticleUrl(c.articleId));
    ASSERT_TRUE(WaitForReads(std::size(cases)));
    ASSERT_EQ(reads.size(), std::size(cases));
    // One at a time, in the order queued.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].articleId);
        EXPECT_EQ(reads[i].articleUrl, ArticleUrl(cases[i].articleId));
        EXPECT_EQ(reads[i].outcome, cases[i].outcome);
        EXPECT_EQ(reads[i].lines, cases[i].lines);
    }
    EXPECT_EQ(scheduler.pendingReads(), 0);
}

TEST_F(SubscriptionReadTest, EditedPostIsReadWithItsNewLines)
{
    const QString url = ArticleUrl(ids::kDenyListArticle);
    scheduler.setFollowed({url});
    scheduler.start();
    ASSERT_TRUE(WaitForReads(1));
    EXPECT_EQ(reads[0].outcome, SubscriptionOutcome::Read);
    EXPECT_EQ(reads[0].lines, PostedLines(ids::kDenyListArticle));

    // The writer keeps the list up to date: lines indented, one behind a
    // no-break space, a blank line, and words around the block.
    EditPost(ids::kDenyListArticle, "목록을 갱신했습니다.\r\nKestrovaDenyListStart\r\nQw7RtPz3LmKa\r\n  Zx81Mm0pQ2\r\n"
                                    "\r\n\xC2\xA0" "Ab3Cd4Ef5Gh6 \r\nKestrovaDenyListEnd\r\n고맙습니다 & 안녕히");
    scheduler.readAll();
    ASSERT_TRUE(WaitForReads(2));
    EXPECT_EQ(reads[1].outcome, SubscriptionOutcome::Read);
    EXPECT_EQ(reads[1].lines, QStringList({"Qw7RtPz3LmKa", "Zx81Mm0pQ2", "Ab3Cd4Ef5Gh6"}));

    // The block taken out of the post.
    EditPost(ids::kDenyListArticle, "목록은 내렸습니다.");
    scheduler.readAll();
    ASSERT_TRUE(WaitForReads(3));
    EXPECT_EQ(reads[2].outcome, SubscriptionOutcome::NoBlock);
    EXPECT_TRUE(reads[2].lines.isEmpty());
}

TEST_F(SubscriptionReadTest, FailingServersEndWithTheirOutcome)
{
    const struct {
        QString url;
        SubscriptionOutcome outcome;
    } cases[] = {
        {ArticleUrl(ids::kDenyListArticle, QStringLiteral("/__fault/500")), SubscriptionOutcome::ServerError},
        {ArticleUrl(999999), SubscriptionOutcome::ServerError},
        // Sends nothing for longer than the deadline.
        {ArticleUrl(ids::kDenyListArticle, QStringLiteral("/__fault/stall/60")), SubscriptionOutcome::TimedOut},
        // Sends half the page, then closes.
        {ArticleUrl(ids::kDenyListArticle, QStringLiteral("/__fault/cut")), SubscriptionOutcome::Unreachable},
        // The next read still works.
        {ArticleUrl(ids::kDenyListArticle), SubscriptionOutcome::Read},
    };
    for (const auto &c : cases)
        scheduler.readNow(c.url);
    ASSERT_TRUE(WaitForReads(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url.toStdString());
        EXPECT_EQ(reads[i].articleUrl, cases[i].url);
        EXPECT_EQ(reads[i].outcome, cases[i].outcome);
        EXPECT_EQ(reads[i].lines.isEmpty(), cases[i].outcome != SubscriptionOutcome::Read);
    }

    // Nothing answers any more.
    forum.stop();
    scheduler.readNow(ArticleUrl(ids::kDenyListArticle));
    ASSERT_TRUE(WaitForReads(std::size(cases) + 1));
    EXPECT_EQ(reads.back().outcome, SubscriptionOutcome::Unreachable);
}

TEST_F(SubscriptionReadTest, SchedulerReadsAgainEveryInterval)
{
    EXPECT_EQ(scheduler.interval(), std::chrono::milliseconds(std::chrono::hours(6)));
    const QStringList followed = {ArticleUrl(ids::kDenyListArticle), ArticleUrl(ids::kDenyListPostedArticle)};
    scheduler.setFollowed(followed + followed);
    EXPECT_EQ(scheduler.followed(), followed);
    scheduler.setInterval(200ms);
    scheduler.start();
    EXPECT_TRUE(scheduler.isActive());
    // Two rounds at least after the first, without being asked.
    ASSERT_TRUE(WaitForReads(6));
    scheduler.stop();
    std::map<QString, int> perList;
    for (const FollowedListRead &read : reads) {
        EXPECT_EQ(read.outcome, SubscriptionOutcome::Read);
        ++perList[read.articleUrl];
    }
    ASSERT_EQ(perList.size(), 2u);
    for (const auto &[url, count] : perList)
        EXPECT_GE(count, 3) << url.toStdString();
}

// A followed list's page is read no further than a cap fit for a list: a
// page of 50 MiB, or a block of a million lines, ends as too large, and a
// server streaming 50 MiB is left behind soon after the cap; a page of
// exactly the cap is read, and its block gives its first lines up to the
// limit.
TEST(SubscriptionReadCap, PagesPastTheCapEndAsTooLarge)
{
    const QByteArray head = "<html><body><div class=\"article\">KestrovaDenyListStart<BR>";
    const QByteArray tail = "KestrovaDenyListEnd</div></body></html>";
    QByteArray million = head;
    for (int i = 0; i < 1'000'000; ++i)
        million += "Ab" + QByteArray::number(i) + "<BR>";
    QByteArray atCap = head;
    for (int i = 0; atCap.size() + 16 + tail.size() < kFollowedListByteCap; ++i)
        atCap += "Cd" + QByteArray::number(i) + "<BR>";
    atCap += QByteArray(kFollowedListByteCap - atCap.size() - tail.size(), ' ') + tail;
    ASSERT_EQ(atCap.size(), kFollowedListByteCap);
    const struct {
        const char *path;
        QByteArray page;
        SubscriptionOutcome outcome;
    } cases[] = {
        {"/fifty-mib", head + "Ef1<BR>" + tail + test::PatternBytes(50 * 1024 * 1024), SubscriptionOutcome::TooLarge},
        {"/million-lines", million + tail, SubscriptionOutcome::TooLarge},
        {"/at-the-cap", atCap, SubscriptionOutcome::Read},
        {"/one-past-the-cap", atCap + ' ', SubscriptionOutcome::TooLarge},
        {"/stream/52428800", {}, SubscriptionOutcome::TooLarge}, // the server's own route
    };
    test::LoopbackServer server;
    ASSERT_TRUE(server.start());
    for (const auto &c : cases)
        if (!c.page.isEmpty())
            server.setPage(QString::fromLatin1(c.path), c.page);
    CHttpThread thread;
    thread.setBoardServerUrl(server.url(QStringLiteral("/")));
    thread.StartAndWaitReady();
    SubscriptionScheduler scheduler{&thread, filter::ReadFollowedListBlock};
    std::vector<FollowedListRead> reads;
    QObject::connect(&scheduler, &SubscriptionScheduler::readFinished, &scheduler,
                     [&](const FollowedListRead &read) { reads.push_back(read); });
    for (const auto &c : cases)
        scheduler.readNow(server.url(QString::fromLatin1(c.path)));
    ASSERT_TRUE(test::WaitUntil([&] { return reads.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(reads[i].outcome, cases[i].outcome);
        if (cases[i].outcome == SubscriptionOutcome::TooLarge) {
            EXPECT_TRUE(reads[i].lines.isEmpty());
        } else {
            ASSERT_EQ(reads[i].lines.size(), filter::kFollowedListLineLimit);
            EXPECT_EQ(reads[i].lines.front(), QStringLiteral("Cd0"));
            EXPECT_EQ(reads[i].lines.back(), QStringLiteral("Cd%1").arg(filter::kFollowedListLineLimit - 1));
        }
    }
    // The stream ends once the reader has gone: short of its 50 MiB by far
    // (what is written beyond the cap is what the sockets hold).
    ASSERT_TRUE(test::WaitUntil([&] { return server.streamFinished(); }));
    EXPECT_LT(server.streamBytesWritten(), size_t(25 * 1024 * 1024));
}

} // namespace
} // namespace kestrova
