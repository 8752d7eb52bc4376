// The fetch thread's jobs end to end: real pages over loopback, results
// applied on the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

#include "denylist/kestrova_stores.h"
#include "forum_pages.h"
#include "denylist/fetch_jobs.h"
#include "loopback_server.h"
#include "net/http_thread.h"
#include "wait_until.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

// Pages are served as bytes, while the page builders give QStrings, so every page passes through
// here before setPage.
QByteArray Utf8(const QString &s) { return s.toUtf8(); }

// These wrap the program's own path builders, so the pages sit at exactly the targets the fetch
// thread asks for; FetchJobsAndThreadFillTheBoard compares request targets with BestTarget and
// ArticleTarget.
QString BestTarget(const QString &boardId) { return BestListPath(boardId); }
QString ArticleTarget(const QString &boardId, qint32 id) { return ArticlePath(boardId, id); }

// Runs the main thread's events until `done` holds.
template <typename Pred>
bool ProcessEventsUntil(Pred done)
{
    // WaitUntil runs the main thread's events by default, unlike the calls below that pass
    // runEvents = false. Results wait on the main thread until its events run, so a wait that ran
    // none would never see one arrive.
    return test::WaitUntil(done);
}

// One result as applied on the receiving side.
struct Applied {
    // Its default kind is always overwritten by Record; text is set only for results whose record
    // is a QString, i.e. the board id of a begin, end or done result.
    FetchResultKind kind = FetchResultKind::BestBegin;
    QString text; // board id results
    qint32 articleId = 0;
    QString authorCode;
    QString boardId;
    bool onMainThread = false;
};

// Each test starts with a started server, a thread pointed at it with 3 s limits, and results
// landing in `applied` through Record.
class HttpThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(server.start());
        thread.setBoardServerUrl(server.url(QStringLiteral("/")));
        // Only two limits are given here; the third, the total deadline of a fetch, is set in
        // TheTotalDeadlineEndsATricklingFetch.
        thread.setTimeouts(3s, 3s);
        thread.setResultReceiver(&receiver, [this](const FetchResult &result) { Record(result); });
        // The receiver is set before the thread starts, so no result can come before there is
        // somewhere to apply it.
        thread.StartAndWaitReady();
    }

    // Copies what the tests compare out of the result's variant. Both record types carry the same
    // three fields; a QString record is a board id. Any other alternative leaves only kind and
    // onMainThread set.
    void Record(const FetchResult &result)
    {
        Applied a;
        a.kind = result.kind;
        // Every test that checks this expects true: results are applied on the application's
        // thread, never on the fetch thread.
        a.onMainThread = QThread::currentThread() == qApp->thread();
        if (const auto *r = std::get_if<BestEntryRecord>(&result.record)) {
            a.articleId = r->articleId;
            a.authorCode = FieldText(r->authorCode);
            a.boardId = FieldText(r->boardId);
        } else if (const auto *r = std::get_if<AuthorCodeRecord>(&result.record)) {
            a.articleId = r->articleId;
            a.authorCode = FieldText(r->authorCode);
            a.boardId = FieldText(r->boardId);
        } else if (const auto *text = std::get_if<QString>(&result.record)) {
            a.text = *text;
        }
        applied.push_back(a);
    }

    // Only checks that some result of `kind` has arrived. The tests wait on a job's last kind and
    // then check all results before it, which they expect in the order sent.
    bool WaitForKind(FetchResultKind kind)
    {
        return ProcessEventsUntil([&] {
            return std::any_of(applied.begin(), applied.end(), [&](const Applied &a) { return a.kind == kind; });
        });
    }

    // With an empty list no id is written and count keeps its starting value, which
    // AuthorJobWithCountZeroSendsOnlyDone takes to be zero.
    static FetchJob AuthorJobFor(const QString &boardId, std::initializer_list<qint32> ids)
    {
        AuthorJob job;
        SetField(job.boardId, boardId);
        for (qint32 id : ids)
            job.articleIds[job.count++] = id;
        return FetchJob(job);
    }

    static FetchJob BestJobFor(const QString &boardId)
    {
        return FetchJob(boardId);
    }

    LoopbackServer server;
    QObject receiver;
    std::vector<Applied> applied;
    // Declared last, so it is destroyed first: the fetch thread ends before the receiver, the
    // results vector and the server go.
    CHttpThread thread;
};

TEST_F(HttpThreadTest, StartsReady)
{
    EXPECT_TRUE(thread.isReady());
    EXPECT_TRUE(thread.isRunning());
}

TEST_F(HttpThreadTest, BestListOfSixtyGivesFiftyEntriesThenTheEnd)
{
    server.setPage(BestTarget("D1"), Utf8(test::BestListPage("D1", test::NumberedRows(60))));
    thread.PostJob(BestJobFor("D1"));
    ASSERT_TRUE(WaitForKind(FetchResultKind::BestEnd));

    // 60 rows give 1 begin + 50 entries + 1 end = 52: rows 1000..1049 are delivered, the ten rows
    // 1050..1059 never are.
    ASSERT_EQ(applied.size(), 52u);
    EXPECT_EQ(applied.front().kind, FetchResultKind::BestBegin);
    EXPECT_EQ(applied.front().text, "D1");
    for (int i = 0; i < 50; ++i) {
        const Applied &a = applied[size_t(i) + 1];
        EXPECT_EQ(a.kind, FetchResultKind::BestEntry);
        EXPECT_EQ(a.articleId, 1000 + i);
        EXPECT_EQ(a.authorCode, QStringLiteral("code%1").arg(1000 + i));
        EXPECT_EQ(a.boardId, "D1");
    }
    EXPECT_EQ(applied.back().kind, FetchResultKind::BestEnd);
    EXPECT_EQ(applied.back().text, "D1");
    for (const Applied &a : applied)
        EXPECT_TRUE(a.onMainThread);
    ASSERT_EQ(server.requestCount(), 1);
    // Exactly one request for the whole list, sent as HTTP/1.0.
    EXPECT_EQ(server.requests()[0].version, "HTTP/1.0");
}

// Cut lengths, traced: a best entry keeps 31 of the 40 code characters and 7 of the 25 board id
// characters ("debate_"); an author record keeps 19 of each.
TEST_F(HttpThreadTest, RecordsCutLongTexts)
{
    const QString board = QStringLiteral("debate_long_board_id_25ch");
    ASSERT_EQ(board.size(), 25);
    const QString code40(40, u'k');
    server.setPage(BestTarget(board), Utf8(test::BestListPage(board, {{"7", code40}})));
    thread.PostJob(BestJobFor(board));
    ASSERT_TRUE(WaitForKind(FetchResultKind::BestEnd));
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[1].authorCode, QString(31, u'k'));
    EXPECT_EQ(applied[1].boardId, "debate_");
    EXPECT_EQ(applied[2].text, board); // the board id texts are not cut

    // The author job's record holds 19 characters of the board id; its pages are read with those.
    const QString board19 = board.left(19);
    // The page is set at the 19-character target, because the job's request is built from the
    // board id its record holds, not from the full one.
    server.setPage(ArticleTarget(board19, 7), Utf8(test::ArticlePage(code40)));
    applied.clear();
    // The job is built from the full 25-character id; SetField keeps only its first 19.
    thread.PostJob(AuthorJobFor(board, {7}));
    ASSERT_TRUE(WaitForKind(FetchResultKind::AuthorsDone));
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].kind, FetchResultKind::AuthorCode);
    EXPECT_EQ(applied[0].articleId, 7);
    EXPECT_EQ(applied[0].authorCode, QString(19, u'k'));
    EXPECT_EQ(applied[0].boardId, board19);
    EXPECT_EQ(applied[1].text, board19);
}

TEST_F(HttpThreadTest, AuthorJobReadsOnlyTheHeadOfEachArticle)
{
    // Articles 1 and 2 differ only in ArticlePage's second argument, 200 against 30000, and only
    // article 1 is found, as the test's name has it: only the head of a page is read.
    server.setPage(ArticleTarget("D1", 1), Utf8(test::ArticlePage("near", 200)));
    server.setPage(ArticleTarget("D1", 2), Utf8(test::ArticlePage("far", 30000)));
    server.setPage(ArticleTarget("D1", 3), "<html>no profile link</html>");
    server.setPage(ArticleTarget("D1", 4), QByteArray("\xff\xfe\xc3 broken utf-8 ") + Utf8(test::ArticlePage("bytes", 10)));
    server.setPage(ArticleTarget("D1", 5), LoopbackServer::Page{Utf8(test::ArticlePage("on500")), 500});
    server.setPage(ArticleTarget("D1", 6), QByteArray("head\0", 5) + Utf8(test::ArticlePage("afterzero")));
    // Article 8 has no page (404), article 9 has one.
    server.setPage(ArticleTarget("D1", 9), Utf8(test::ArticlePage("last")));
    thread.PostJob(AuthorJobFor("D1", {1, 2, 3, 4, 5, 6, 8, 9}));
    ASSERT_TRUE(WaitForKind(FetchResultKind::AuthorsDone));

    std::vector<std::pair<qint32, QString>> found;
    for (const Applied &a : applied) {
        if (a.kind == FetchResultKind::AuthorCode)
            found.emplace_back(a.articleId, a.authorCode);
    }
    // Not found: 2 (too far in), 3 (no link), 6 (a zero byte before the link), 8 (404). Found
    // despite bad bytes before the link (4) or a 500 status (5).
    const std::vector<std::pair<qint32, QString>> expected = {{1, "near"}, {4, "bytes"}, {5, "on500"}, {9, "last"}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(applied.back().kind, FetchResultKind::AuthorsDone);
    EXPECT_EQ(applied.back().text, "D1");
    // All eight ids are requested once each, the failing ones included.
    EXPECT_EQ(server.requestCount(), 8);
}

TEST_F(HttpThreadTest, AuthorJobWithCountZeroSendsOnlyDone)
{
    thread.PostJob(AuthorJobFor("D1", {}));
    ASSERT_TRUE(WaitForKind(FetchResultKind::AuthorsDone));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].text, "D1");
    EXPECT_EQ(server.requestCount(), 0);
}

// Each character of the id is percent-encoded in the query: space %20, CR %0D, LF %0A, '&' %26,
// '#' %23, '/' %2F. No page is set, so both requests get 404.
TEST_F(HttpThreadTest, BoardIdsGoIntoThePathEncoded)
{
    const QString board = QStringLiteral("a b\r\n&#/");
    thread.PostJob(BestJobFor(board));
    thread.PostJob(AuthorJobFor(board, {42}));
    ASSERT_TRUE(WaitForKind(FetchResultKind::AuthorsDone));
    const auto requests = server.requests();
    // Jobs run in the order posted: the best-list request comes first.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=a%20b%0D%0A%26%23%2F");
    EXPECT_EQ(requests[1].target, "/gaia/do/debate/read?bbsId=a%20b%0D%0A%26%23%2F&articleId=42");
    // A 404 page names nobody: begin and end only, then the author job's end.
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0].kind, FetchResultKind::BestBegin);
    EXPECT_EQ(applied[0].text, board);
    EXPECT_EQ(applied[1].kind, FetchResultKind::BestEnd);
    EXPECT_EQ(applied[2].kind, FetchResultKind::AuthorsDone);
}

TEST_F(HttpThreadTest, BestPageStopsAtAZeroByte)
{
    const auto rows = test::NumberedRows(4);
    const QByteArray page = Utf8(test::BestListPage("D1", {rows[0], rows[1]})) + QByteArray(1, '\0')
        + Utf8(test::BestListPage("D1", {rows[2], rows[3]}));
    server.setPage(BestTarget("D1"), page);
    thread.PostJob(BestJobFor("D1"));
    ASSERT_TRUE(WaitForKind(FetchResultKind::BestEnd));
    // Begin, the two rows before the zero byte, end; applied[2] is the second row, 1001, and rows
    // 1002 and 1003 after the zero byte are never read.
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_EQ(applied[2].articleId, 1001);
}

// A refused connection fails the request: the best-list job still ends with
// its end result (an empty page between them), the author job with its own.
TEST_F(HttpThreadTest, AnUnreachableServerStillEndsEveryJob)
{
    const int closedPort = test::RefusingPort();
    // The thread is already running; the new URL still takes effect for the jobs posted after it.
    thread.setBoardServerUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));

    thread.PostJob(BestJobFor("D1"));          // its begin and end, nothing between
    thread.PostJob(AuthorJobFor("D1", {1, 2})); // only its end
    ASSERT_TRUE(WaitForKind(FetchResultKind::AuthorsDone));
    ASSERT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[0].kind, FetchResultKind::BestBegin);
    EXPECT_EQ(applied[1].kind, FetchResultKind::BestEnd);
    EXPECT_EQ(applied[2].kind, FetchResultKind::AuthorsDone);
}

// A page that keeps trickling never stalls; the total deadline of a fetch
// ends it, and the job ends with its end result.
TEST_F(HttpThreadTest, TheTotalDeadlineEndsATricklingFetch)
{
    thread.setTimeouts(3s, 3s, 500ms);
    LoopbackServer::Page trickling(QByteArray(100000, ' '));
    trickling.fault = LoopbackServer::Fault::Trickle;
    server.setPage(BestTarget("D1"), trickling);
    thread.PostJob(BestJobFor("D1"));
    ASSERT_TRUE(WaitForKind(FetchResultKind::BestEnd));
    // Begin and end only: the cut page yields no entry.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].kind, FetchResultKind::BestBegin);
}

TEST_F(HttpThreadTest, StopEndsAStalledFetch)
{
    thread.setTimeouts(60s, 60s); // longer than the test may take: only stop() can end it
    LoopbackServer::Page stalled;
    stalled.fault = LoopbackServer::Fault::Stall;
    server.setPage(BestTarget("D1"), stalled);
    thread.PostJob(BestJobFor("D1"));
    thread.PostJob(AuthorJobFor("D1", {}));
    // Events are not run, so whatever the thread has sent stays queued while stop() runs.
    ASSERT_TRUE(test::WaitUntil([&] { return server.stalling() != 0; }, {.runEvents = false}));

    thread.stop();
    EXPECT_TRUE(thread.isFinished());
    QCoreApplication::processEvents();
    // Neither job's results are applied, not even the best-list job's begin, and the queued author
    // job never runs.
    EXPECT_TRUE(applied.empty());
    thread.stop(); // again: nothing more to do
}

TEST_F(HttpThreadTest, StopReleasesAResultTheReceiverNeverTook)
{
    thread.PostJob(AuthorJobFor("D1", {}));
    // The main thread does not run its events: the result waits.
    ASSERT_TRUE(test::WaitUntil([&] { return thread.isWaitingForReceiver(); }, {.runEvents = false}));
    thread.stop();
    EXPECT_TRUE(thread.isFinished());
    // The released call must not run later with a record that is gone.
    QCoreApplication::processEvents();
    EXPECT_TRUE(applied.empty());
}

TEST_F(HttpThreadTest, AReceiverThatGoesAwayReleasesTheThread)
{
    auto *shortLived = new QObject;
    // The receiver's lifetime decides whether the queued call runs.
    thread.setResultReceiver(shortLived, [this](const FetchResult &result) { Record(result); });
    thread.PostJob(AuthorJobFor("D1", {}));
    ASSERT_TRUE(test::WaitUntil([&] { return thread.isWaitingForReceiver(); }, {.runEvents = false}));
    delete shortLived; // drops the queued call
    ASSERT_TRUE(test::WaitUntil([&] { return !thread.isWaitingForReceiver(); }, {.runEvents = false}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(applied.empty());
    // The thread is released by the receiver's deletion alone and keeps running for later jobs.
    EXPECT_TRUE(thread.isRunning());
}

// The whole road of a board: best list, cache fill, author job for the rest,
// then the titles are marked.
TEST_F(HttpThreadTest, FetchJobsAndThreadFillTheBoard)
{
    KestrovaStores stores;
    FetchJobs jobs(stores);
    std::vector<QString> marked;
    // The hooks route FetchJobs's jobs to the thread and record each board whose titles it marks;
    // a marked board is the last step, so the wait below ends there.
    jobs.postJob = [this](const FetchJob &job) { thread.PostJob(job); };
    jobs.markDeniedTitles = [&](const QString &boardId) { marked.push_back(boardId); };
    thread.setResultReceiver(&receiver, [&](const FetchResult &result) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        jobs.OnFetchResult(result);
    });

    for (int id = 100; id < 110; ++id)
        stores.RememberBoardArticle("D1", BoardArticle{id, {}, QStringLiteral("t%1").arg(id)});
    // The best list knows 100..105 (and articles of no interest).
    std::vector<test::BestRow> rows;
    // 90 and 95 are not among the board's remembered articles 100..109.
    for (int id : {90, 100, 101, 102, 103, 104, 105, 95})
        rows.push_back({QString::number(id), QStringLiteral("best%1").arg(id)});
    server.setPage(BestTarget("D1"), Utf8(test::BestListPage("D1", rows)));
    for (int id = 106; id < 110; ++id)
        server.setPage(ArticleTarget("D1", id), Utf8(test::ArticlePage(QStringLiteral("page%1").arg(id))));
    // Cache records of the board from an earlier listing go at the list's begin.
    stores.CacheAuthor({"D1", 106, "stale"});
    stores.CacheAuthor({"D2", 1, "other"});

    jobs.PostBestListJob("D1");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !marked.empty(); }));

    EXPECT_EQ(marked, std::vector<QString>({"D1"}));
    const BoardArticleList *board = stores.findBoard("D1");
    ASSERT_NE(board, nullptr);
    for (const BoardArticle &a : board->articles) {
        // Articles 100..105 get their codes from the best list, 106..109 from their own pages.
        const QString expected = a.articleId < 106 ? QStringLiteral("best%1").arg(a.articleId)
                                                   : QStringLiteral("page%1").arg(a.articleId);
        EXPECT_EQ(a.authorCode, expected) << a.articleId;
    }
    ASSERT_EQ(stores.authorCache().size(), 9u);
    // The stale D1 record, cached first, no longer leads the cache; the D2 record now does.
    EXPECT_EQ(stores.authorCache()[0].boardId, "D2");
    const auto requests = server.requests();
    // One best-list request, then only the four articles the list left unnamed; 100..105 and the
    // uninterested 90 and 95 are never fetched on their own.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].target, BestTarget("D1"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(requests[size_t(i) + 1].target, ArticleTarget("D1", 106 + i));
}

} // namespace
} // namespace kestrova
