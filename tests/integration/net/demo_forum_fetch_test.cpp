// The fetch thread against the demo forum: the board server's name under
// ".localhost", its recommended-best page and its article pages.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>

#include "demo_forum.h"
#include "wait_until.h"
#include "forum_data.h"
#include "net/http_thread.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// Runs the fetch thread against a started demo forum, collecting every result the thread delivers
// to `receiver`.
class DemoForumFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(forum.start());
        thread.setBoardServerUrl(forum.boardServerUrl());
        thread.setTimeouts(5s, 10s);
        // The result is sorted by the record it holds: best-list entries are kept in arrival
        // order, per-article author codes are keyed by article id, and any other record is a
        // QString stored with its kind in `ends`.
        thread.setResultReceiver(&receiver, [this](const FetchResult &result) {
            if (const auto *r = std::get_if<BestEntryRecord>(&result.record))
                best.emplace_back(r->articleId, FieldText(r->authorCode));
            else if (const auto *r = std::get_if<AuthorCodeRecord>(&result.record))
                authors[r->articleId] = FieldText(r->authorCode);
            else
                ends.push_back({result.kind, std::get<QString>(result.record)});
        });
        // The thread must be ready before tests post jobs.
        thread.StartAndWaitReady();
    }

    bool WaitForEnds(size_t count)
    {
        // Waits for a job-end result to arrive rather than for a job to finish, so counts include
        // ends from earlier jobs.
        return test::WaitUntil([&] { return ends.size() >= count; });
    }

    test::DemoForum forum;
    QObject receiver;
    std::vector<std::pair<qint32, QString>> best;
    std::map<qint32, QString> authors;
    std::vector<std::pair<FetchResultKind, QString>> ends;
    // Declared last, so it is destroyed first, before the receiver and the containers its callback
    // writes into.
    CHttpThread thread;
};

TEST_F(DemoForumFetchTest, BestListAndArticlePagesNameTheSameAuthors)
{
    thread.PostJob(FetchJob(QStringLiteral("D003")));
    ASSERT_TRUE(WaitForEnds(2));
    EXPECT_EQ(ends[0], std::make_pair(FetchResultKind::BestBegin, QStringLiteral("D003")));
    EXPECT_EQ(ends[1], std::make_pair(FetchResultKind::BestEnd, QStringLiteral("D003")));
    // The board's best list as the forum holds it, read up to the program's limit.
    const tolva::ForumData &data = tolva::ForumData::instance();
    const tolva::Board &board = *data.board("D003");
    // The list read is the forum's best list, cut to kBestEntryLimit entries.
    ASSERT_EQ(best.size(), std::min(board.bestIds.size(), size_t(kBestEntryLimit)));
    for (size_t i = 0; i < best.size(); ++i) {
        EXPECT_EQ(best[i].first, board.bestIds[i]) << i;
        EXPECT_EQ(best[i].second, QString::fromStdString(data.authorCodeOf("D003", board.bestIds[i]))) << i;
    }

    // The same articles read one by one name the same authors.
    AuthorJob authorJob;
    SetField(authorJob.boardId, QStringLiteral("D003"));
    for (const auto &[id, code] : best) {
        // The job's fixed-size id array holds at most kAuthorJobCapacity ids; any further entries
        // are not asked for.
        if (authorJob.count == kAuthorJobCapacity)
            break;
        EXPECT_GT(id, 0);
        EXPECT_FALSE(code.isEmpty());
        authorJob.articleIds[authorJob.count++] = id;
    }
    thread.PostJob(FetchJob(authorJob));
    ASSERT_TRUE(WaitForEnds(3));
    EXPECT_EQ(ends[2], std::make_pair(FetchResultKind::AuthorsDone, QStringLiteral("D003")));
    ASSERT_EQ(authors.size(), size_t(authorJob.count));
    for (int i = 0; i < authorJob.count; ++i) {
        const qint32 id = best[size_t(i)].first;
        // An author code read from an article page equals the first 19 characters of the code from
        // the best list.
        EXPECT_EQ(authors[id], best[size_t(i)].second.left(19)) << id;
    }
}

TEST_F(DemoForumFetchTest, UnknownBoardsAndArticlesGiveNoFindings)
{
    // An unknown board name, containing a space and a CRLF, still yields a begin and an end with
    // no entries, so the author job's end comes third.
    thread.PostJob(FetchJob(QStringLiteral("NOPE 1\r\n")));
    AuthorJob authorJob;
    SetField(authorJob.boardId, QStringLiteral("D003"));
    // One id past every article and one negative id; neither produces an author record.
    authorJob.articleIds[authorJob.count++] = 999999999;
    authorJob.articleIds[authorJob.count++] = -1;
    thread.PostJob(FetchJob(authorJob));
    ASSERT_TRUE(WaitForEnds(3));
    EXPECT_TRUE(best.empty());
    EXPECT_TRUE(authors.empty());
    EXPECT_EQ(ends[2].first, FetchResultKind::AuthorsDone);
}

} // namespace
} // namespace kestrova
