// The main frame's handling of fetch results, against the real stores.
#include <gtest/gtest.h>

#include <vector>

#include "denylist/kestrova_stores.h"
#include "denylist/fetch_jobs.h"

namespace kestrova {
namespace {

// FetchJobs is wired to callbacks that only record the jobs it would post and the boards it would
// mark, so each test checks these outputs alongside the real stores.
class FetchJobsTest : public testing::Test {
protected:
    FetchJobsTest()
    {
        // Posted jobs are stored by value, so a later rebuild of the FetchJobs' own job does not
        // change what a test inspects.
        jobs.postJob = [this](const FetchJob &job) { posted.push_back(job); };
        jobs.markDeniedTitles = [this](const QString &boardId) { marked.push_back(boardId); };
    }

    // Remembers articles first, first + 1, ... of `boardId` with unknown authors.
    void RememberArticles(const QString &boardId, int count, int first = 100)
    {
        for (int i = 0; i < count; ++i)
            stores.RememberBoardArticle(boardId, BoardArticle{first + i, {}, QStringLiteral("title")});
    }

    void SendBestEntry(const QString &boardId, qint32 articleId, const QString &code)
    {
        BestEntryRecord record;
        record.articleId = articleId;
        // The board id goes through the record's fixed field, so a long id arrives cut, as the
        // debate_long tests rely on.
        SetField(record.boardId, boardId);
        SetField(record.authorCode, code);
        jobs.OnFetchResult({FetchResultKind::BestEntry, record});
    }

    void SendText(FetchResultKind kind, const QString &boardId) { jobs.OnFetchResult({kind, boardId}); }

    KestrovaStores stores;
    FetchJobs jobs{stores};
    std::vector<FetchJob> posted;
    std::vector<QString> marked;
};

TEST_F(FetchJobsTest, BestBeginRemovesOnlyThatBoardsRecords)
{
    SendBestEntry("A", 1, "a1");
    SendBestEntry("B", 2, "b2");
    SendBestEntry("A", 3, "a3");
    SendBestEntry("C", 4, "c4");
    SendBestEntry("B", 5, "b5");
    // BestBegin for B drops articles 2 and 5 and keeps the A and C records in the order they
    // arrived: 1, 3, 4.
    SendText(FetchResultKind::BestBegin, "B");

    ASSERT_EQ(stores.authorCache().size(), 3u);
    EXPECT_EQ(stores.authorCache()[0].articleId, 1);
    EXPECT_EQ(stores.authorCache()[1].articleId, 3);
    EXPECT_EQ(stores.authorCache()[2].articleId, 4);
    EXPECT_EQ(stores.authorCache()[2].boardId, "C");
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(marked.empty());
}

TEST_F(FetchJobsTest, BestEntriesAppendWithoutDuplicateTest)
{
    SendBestEntry("D1", 7, "x");
    SendBestEntry("D1", 7, "x");
    // The same board, article and code sent twice give two cache records, because entries are
    // appended without looking for an earlier one.
    ASSERT_EQ(stores.authorCache().size(), 2u);
    EXPECT_EQ(stores.authorCache()[1].boardId, "D1");
    EXPECT_EQ(stores.authorCache()[1].articleId, 7);
    EXPECT_EQ(stores.authorCache()[1].authorCode, "x");
}

TEST_F(FetchJobsTest, BestEndWithEveryAuthorKnownMarksAtOnce)
{
    // Six articles, 100 to 105, start with unknown authors; BestBegin then clears D1's cache
    // records, so only the six entries sent after it count.
    RememberArticles("D1", 6);
    SendText(FetchResultKind::BestBegin, "D1");
    for (int i = 0; i < 6; ++i)
        SendBestEntry("D1", 100 + i, QStringLiteral("code%1").arg(i));
    // Every author is now known from the cache, so BestEnd writes the codes into the articles
    // (article 105 gets code5), marks the board at once and posts no author job.
    SendText(FetchResultKind::BestEnd, "D1");

    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(marked, std::vector<QString>({"D1"}));
    EXPECT_EQ(stores.CountUnknownAuthors("D1"), 0);
    EXPECT_EQ(stores.findBoard("D1")->articles[5].authorCode, "code5");
}

TEST_F(FetchJobsTest, BestEndWithSevenUnknownPostsOneAuthorJobInListOrder)
{
    RememberArticles("D1", 10);
    // The cache knows articles 101, 104 and 108.
    for (int id : {101, 104, 108})
        SendBestEntry("D1", id, QStringLiteral("known%1").arg(id));
    // No BestBegin is sent here, so the three entries stay in the cache; BestEnd fills in those
    // three authors and asks for the other seven, 100 to 109 less 101, 104 and 108.
    SendText(FetchResultKind::BestEnd, "D1");

    ASSERT_EQ(posted.size(), 1u);
    const FetchJob &job = posted[0];
    EXPECT_TRUE(std::holds_alternative<AuthorJob>(job));
    EXPECT_EQ(std::get<AuthorJob>(job).count, 7);
    EXPECT_EQ(FieldText(std::get<AuthorJob>(job).boardId), "D1");
    const std::vector<qint32> ids(std::get<AuthorJob>(job).articleIds, std::get<AuthorJob>(job).articleIds + std::get<AuthorJob>(job).count);
    EXPECT_EQ(ids, std::vector<qint32>({100, 102, 103, 105, 106, 107, 109}));
    // Slots past count must stay zero, so the fixed array carries no ids left from elsewhere.
    for (int i = 7; i < kAuthorJobCapacity; ++i)
        EXPECT_EQ(std::get<AuthorJob>(job).articleIds[i], 0);
    EXPECT_TRUE(marked.empty());
}

TEST_F(FetchJobsTest, LongBoardIdsNeverMatchTheirCutCacheRecords)
{
    // The id is longer than the entry record's board field, so records sent under it name the cut
    // id instead.
    const QString board = QStringLiteral("debate_long");
    RememberArticles(board, 3);
    SendBestEntry(board, 100, "a"); // arrives as "debate_"
    SendText(FetchResultKind::BestBegin, board);
    EXPECT_EQ(stores.authorCache().size(), 1u); // not removed: it names "debate_"
    // BestEnd cannot match the cut record to this board's articles, so all three authors stay
    // unknown and one author job asks for all of them.
    SendText(FetchResultKind::BestEnd, board);

    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::get<AuthorJob>(posted[0]).count, 3);
}

TEST_F(FetchJobsTest, TheCacheStaysBoundedAfterManyJobsOnALongBoardId)
{
    const QString board = QStringLiteral("debate_long");
    // A board whose id is exactly the cut one keeps its own records.
    SendText(FetchResultKind::BestBegin, "debate_");
    SendBestEntry("debate_", 7, "kept");
    SendText(FetchResultKind::BestEnd, "debate_");
    SendBestEntry("other", 8, "also kept");
    RememberArticles(board, 10);

    // Two hundred rounds of begin, kBestEntryLimit entries and end on the long id; after each one
    // the cache must still hold only the two kept records, so the cut records neither pile up nor
    // remove the real debate_ record.
    for (int job = 0; job < 200; ++job) {
        SendText(FetchResultKind::BestBegin, board);
        for (int i = 0; i < kBestEntryLimit; ++i)
            SendBestEntry(board, 100 + i, QStringLiteral("code%1").arg(i));
        SendText(FetchResultKind::BestEnd, board);
        ASSERT_EQ(stores.authorCache().size(), 2u) << "after job " << job;
    }
    EXPECT_EQ(stores.FindCachedAuthor("debate_", 7), "kept");
    EXPECT_EQ(stores.FindCachedAuthor("other", 8), "also kept");
    // The long board's authors still come from its article pages.
    ASSERT_EQ(posted.size(), 200u);
    EXPECT_EQ(std::get<AuthorJob>(posted.back()).count, 10);
}

TEST_F(FetchJobsTest, AuthorCodesThenDoneMarkTheBoard)
{
    RememberArticles("D1", 2);
    // Article 101 is the second remembered article (after 100), which is why the check reads
    // articles[1].
    AuthorCodeRecord record;
    record.articleId = 101;
    SetField(record.boardId, "D1");
    SetField(record.authorCode, "Qw7RtPz3LmKa");
    jobs.OnFetchResult({FetchResultKind::AuthorCode, record});
    EXPECT_EQ(stores.findBoard("D1")->articles[1].authorCode, "Qw7RtPz3LmKa");

    // An article or board the lists do not hold changes nothing.
    record.articleId = 999;
    // Article 999 is not in D1's list, and board Nope was never remembered; neither result adds
    // anything, and D1's article 100 stays unknown.
    jobs.OnFetchResult({FetchResultKind::AuthorCode, record});
    SetField(record.boardId, "Nope");
    record.articleId = 100;
    jobs.OnFetchResult({FetchResultKind::AuthorCode, record});
    EXPECT_EQ(stores.CountUnknownAuthors("D1"), 1);
    EXPECT_EQ(stores.findBoard("Nope"), nullptr);

    // AuthorsDone marks the board even though one author is still unknown.
    SendText(FetchResultKind::AuthorsDone, "D1");
    EXPECT_EQ(marked, std::vector<QString>({"D1"}));
}

TEST_F(FetchJobsTest, BuildAuthorJobCutsTheBoardIdTo19)
{
    // 25 characters, which is longer than the job's board field, so the job keeps only the first
    // 19.
    const QString board(25, u'b');
    RememberArticles(board, 3);
    jobs.BuildAuthorJob(board);
    EXPECT_EQ(FieldText(jobs.authorJob().boardId), QString(19, u'b'));
    EXPECT_EQ(jobs.authorJob().count, 3);
}

TEST_F(FetchJobsTest, BuildAuthorJobWithNothingUnknownOrNoBoard)
{
    // Two unknown articles give a count of 2; once both authors are set, the rebuilt job has a
    // count of 0 and its first slot is cleared to 0.
    RememberArticles("D1", 2);
    jobs.BuildAuthorJob("D1");
    EXPECT_EQ(jobs.authorJob().count, 2);
    stores.SetArticleAuthor("D1", 100, "a");
    stores.SetArticleAuthor("D1", 101, "b");
    jobs.BuildAuthorJob("D1");
    EXPECT_EQ(jobs.authorJob().count, 0);
    EXPECT_EQ(jobs.authorJob().articleIds[0], 0);

    // A board without a list: count 0, the board id stays as it was.
    jobs.BuildAuthorJob("Unknown");
    EXPECT_EQ(jobs.authorJob().count, 0);
    EXPECT_EQ(FieldText(jobs.authorJob().boardId), "D1");
}

TEST_F(FetchJobsTest, PostedJobsAreCopies)
{
    // A best-list job is posted as a plain board-id string, and that id is remembered as the
    // current one.
    jobs.PostBestListJob("D1");
    EXPECT_EQ(jobs.bestJobBoardId(), "D1");
    RememberArticles("A", 2);
    RememberArticles("B", 1, 500);
    jobs.BuildAuthorJob("A");
    jobs.PostAuthorJob();
    // The job is rebuilt for B after A's was posted, yet posted[1] must still show A's board and
    // ids, which shows the callback received a copy.
    jobs.BuildAuthorJob("B");
    jobs.PostAuthorJob();
    jobs.PostBestListJob("D2");

    ASSERT_EQ(posted.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<QString>(posted[0]));
    EXPECT_EQ(std::get<QString>(posted[0]), "D1");
    EXPECT_EQ(FieldText(std::get<AuthorJob>(posted[1]).boardId), "A");
    EXPECT_EQ(std::get<AuthorJob>(posted[1]).count, 2);
    EXPECT_EQ(std::get<AuthorJob>(posted[1]).articleIds[0], 100);
    EXPECT_EQ(FieldText(std::get<AuthorJob>(posted[2]).boardId), "B");
    EXPECT_EQ(std::get<AuthorJob>(posted[2]).articleIds[0], 500);
    EXPECT_EQ(std::get<QString>(posted[3]), "D2");
    EXPECT_EQ(jobs.bestJobBoardId(), "D2");
}

TEST_F(FetchJobsTest, AResultWhoseRecordDoesNotFitItsKindChangesNothing)
{
    RememberArticles("D1", 2);
    SendBestEntry("D1", 100, "a");
    BestEntryRecord entry;
    entry.articleId = 101;
    SetField(entry.boardId, "D1");
    SetField(entry.authorCode, "b");
    AuthorCodeRecord found;
    found.articleId = 101;
    SetField(found.boardId, "D1");
    SetField(found.authorCode, "c");
    // Each kind is paired with a record of the wrong type: text kinds with an entry record, the
    // entry kind with a string or an author-code record, and the author-code kind with an entry
    // record. None of them may change the cache or the articles, post a job or mark a board.
    for (FetchResultKind kind : {FetchResultKind::BestBegin, FetchResultKind::BestEnd, FetchResultKind::AuthorsDone})
        jobs.OnFetchResult({kind, entry});
    jobs.OnFetchResult({FetchResultKind::BestEntry, QString("D1")});
    jobs.OnFetchResult({FetchResultKind::BestEntry, found});
    jobs.OnFetchResult({FetchResultKind::AuthorCode, entry});
    EXPECT_EQ(stores.authorCache().size(), 1u);
    EXPECT_EQ(stores.CountUnknownAuthors("D1"), 2);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(marked.empty());
}

} // namespace
} // namespace kestrova
