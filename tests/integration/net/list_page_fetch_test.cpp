// A tab's list fetch away from the calling thread: what each kind of server
// gives, and that only the fetch started last is heard of.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

#include "loopback_server.h"
#include "net/list_page_fetch.h"
#include "wait_until.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Outcome = ListPageResult::Outcome;
using test::LoopbackServer;
using test::WaitUntil;

// Limits no fetch here can reach: only an abort ends a fetch of a server that
// never answers.
constexpr FetchLimits kNoLimits{24h, 24h, 24h};
// Waiting for the workers to end: only a hang is given up on.
constexpr auto kGuard = std::chrono::duration_cast<std::chrono::milliseconds>(test::kHangGuard);

// A fetch object with its answers recorded.
struct Fetcher {
    Fetcher()
    {
        QObject::connect(&fetch, &ListPageFetch::finished, &fetch,
                         [this](const ListPageResult &result) { results.push_back(result); });
        fetch.setLimits({2s, 2s, 5s});
    }
    ListPageFetch fetch;
    std::vector<ListPageResult> results;
};

class ListPageFetchTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    QByteArray serverUrl() const { return server.url(QStringLiteral("/")).toUtf8(); }
    // Starts `f` on a page whose server never answers, with no limit to end it.
    void StartStalled(Fetcher &f)
    {
        LoopbackServer::Page stalled;
        stalled.fault = LoopbackServer::Fault::Stall;
        server.setPage("/stalled", stalled);
        f.fetch.setLimits(kNoLimits);
        f.fetch.start(serverUrl(), "/stalled");
    }

    LoopbackServer server;
    Fetcher a;
};

struct OutcomeCase {
    const char *name;
    LoopbackServer::Page page;
    FetchLimits limits;
    Outcome outcome;
    long status;
};

TEST_F(ListPageFetchTest, EachServerAnswerHasItsOutcome)
{
    LoopbackServer::Page stalled;
    stalled.fault = LoopbackServer::Fault::Stall;
    LoopbackServer::Page trickling(QByteArray(100000, 'x'));
    trickling.fault = LoopbackServer::Fault::Trickle;
    const OutcomeCase cases[] = {
        {"page", LoopbackServer::Page("<p>list</p>"), {2s, 2s, 5s}, Outcome::Page, 200},
        {"missing", LoopbackServer::Page("gone", 404), {2s, 2s, 5s}, Outcome::Page, 404},
        {"error", LoopbackServer::Page("<h1>500</h1>", 500), {2s, 2s, 5s}, Outcome::ServerError, 500},
        {"stalled", stalled, {2s, 300ms, 5s}, Outcome::TimedOut, 0},
        {"trickling", trickling, {2s, 2s, 600ms}, Outcome::TimedOut, 200},
        // The largest page a tab takes comes whole; one byte more is refused.
        {"largest", LoopbackServer::Page(test::PatternBytes(kMaxListPageBytes)), {2s, 10s, 120s}, Outcome::Page, 200},
        {"too-large", LoopbackServer::Page(test::PatternBytes(kMaxListPageBytes + 1)), {2s, 10s, 120s}, Outcome::TooLarge, 200},
    };
    for (const OutcomeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray target = QByteArray("/list/") + c.name;
        server.setPage(target, c.page);
        Fetcher f;
        f.fetch.setLimits(c.limits);
        f.fetch.start(serverUrl(), target);
        EXPECT_TRUE(f.fetch.isRunning());
        ASSERT_TRUE(WaitUntil([&] { return !f.results.empty(); }));
        EXPECT_FALSE(f.fetch.isRunning());
        ASSERT_EQ(f.results.size(), 1u);
        EXPECT_EQ(f.results[0].outcome, c.outcome);
        EXPECT_EQ(f.results[0].status, c.status);
        if (c.outcome == Outcome::Page || c.outcome == Outcome::ServerError) {
            EXPECT_EQ(f.results[0].body, c.page.body);
        }
        if (c.outcome == Outcome::TooLarge) {
            EXPECT_TRUE(f.results[0].body.isEmpty());
        }
    }
}

TEST_F(ListPageFetchTest, ARefusedConnectionIsUnreachable)
{
    const QByteArray closed = "http://127.0.0.1:" + QByteArray::number(test::RefusingPort()) + "/";
    a.fetch.start(closed, "/list");
    ASSERT_TRUE(WaitUntil([&] { return !a.results.empty(); }));
    EXPECT_EQ(a.results[0].outcome, Outcome::Unreachable);
    EXPECT_TRUE(a.results[0].body.isEmpty());
}

// The caller's thread goes on while the server says nothing; a second start
// supersedes the first, whose answer is never heard of.
TEST_F(ListPageFetchTest, TheLastStartWins)
{
    LoopbackServer::Page slow("<p>first</p>");
    slow.fault = LoopbackServer::Fault::Stall;
    server.setPage("/first", slow);
    server.setPage("/second", "<p>second</p>");
    a.fetch.setLimits(kNoLimits);
    a.fetch.start(serverUrl(), "/first");
    ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 1; }));
    a.fetch.start(serverUrl(), "/second");
    ASSERT_TRUE(WaitUntil([&] { return !a.results.empty(); }));
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].body, "<p>second</p>");
    // The first was aborted: the server saw it go, and it is never delivered.
    EXPECT_TRUE(WaitUntil([&] { return server.stallsLeftByClient() == 1; }));
    EXPECT_TRUE(ListPageFetch::AbortAllAndWait(kGuard));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.results.size(), 1u);
}

TEST_F(ListPageFetchTest, CancelledAndDestroyedFetchesAreNeverHeardOf)
{
    StartStalled(a);
    auto gone = std::make_unique<Fetcher>();
    StartStalled(*gone);
    ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 2; }));
    a.fetch.cancel();
    EXPECT_FALSE(a.fetch.isRunning());
    gone.reset();
    // Both fetches end aborted, while the server still holds its answers:
    // it sees both connections closed by the client.
    ASSERT_TRUE(WaitUntil([&] { return server.stallsLeftByClient() == 2; }));
    EXPECT_EQ(server.stalling(), 0);
    EXPECT_TRUE(ListPageFetch::AbortAllAndWait(kGuard));
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.results.empty());
}

// At the program's end every fetch still running is aborted: the server sees
// it go, and the workers are done.
TEST_F(ListPageFetchTest, TheProgramsEndAbortsEveryFetch)
{
    StartStalled(a);
    Fetcher b;
    StartStalled(b);
    ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 2; }));
    EXPECT_TRUE(ListPageFetch::AbortAllAndWait(kGuard));
    EXPECT_TRUE(WaitUntil([&] { return server.stallsLeftByClient() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.results.empty());
    EXPECT_TRUE(b.results.empty());
}

// One owner's stalled server does not hold up another owner's fetch.
TEST_F(ListPageFetchTest, FetchesOfDifferentOwnersDoNotWaitForEachOther)
{
    server.setPage("/quick", "<p>quick</p>");
    StartStalled(a);
    ASSERT_TRUE(WaitUntil([&] { return server.stalling() == 1; }));
    Fetcher b;
    b.fetch.start(serverUrl(), "/quick");
    ASSERT_TRUE(WaitUntil([&] { return !b.results.empty(); }));
    EXPECT_EQ(b.results[0].body, "<p>quick</p>");
    EXPECT_TRUE(a.fetch.isRunning());
    EXPECT_TRUE(a.results.empty());
    EXPECT_TRUE(ListPageFetch::AbortAllAndWait(kGuard));
}

} // namespace
} // namespace kestrova
