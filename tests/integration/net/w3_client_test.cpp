// W3Client and FetchPage against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "net/cookie_jar.h"
#include "net/fetch_page.h"
#include "net/w3_client.h"
#include "wait_until.h"
#include "loopback_server.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::PatternBytes;

class W3ClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        CookieJar::shared().clear();
        client.setConnectTimeout(3s);
        client.setStallTimeout(3s);
    }
    void TearDown() override { CookieJar::shared().clear(); }

    QByteArray url() const { return server.url(QStringLiteral("/")).toUtf8(); }

    // ConnectUrl, FetchPage, Close, as every fetch of the program does.
    bool Fetch(const QByteArray &path, qint64 limit, QByteArray &body)
    {
        if (!client.ConnectUrl(url()))
            return false;
        const bool ok = FetchPage(client, path, limit, body);
        client.Close();
        return ok;
    }

    LoopbackServer server;
    W3Client client;
};

TEST_F(W3ClientTest, ConnectRemembersTheServerAndCloseReturnsToIdle)
{
    ASSERT_TRUE(client.ConnectUrl(url()));
    EXPECT_TRUE(client.isConnected());
    EXPECT_FALSE(client.hasRequest());
    EXPECT_EQ(client.host(), "127.0.0.1");
    EXPECT_EQ(client.port(), server.port());
    EXPECT_EQ(client.schemeKind(), SchemeHttp);
    ASSERT_TRUE(client.Request("/bytes/10"));
    EXPECT_TRUE(client.hasRequest());
    EXPECT_EQ(client.responseStatus(), 200);
    client.Close();
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.hasRequest());
}

TEST_F(W3ClientTest, SendsTheRequestTheForumExpects)
{
    QByteArray body;
    ASSERT_TRUE(Fetch("/gaia/do/debate/list?bbsId=D1&pageIndex=2", kNoByteLimit, body));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto &r = requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/gaia/do/debate/list?bbsId=D1&pageIndex=2");
    EXPECT_EQ(r.version, "HTTP/1.0");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; )");
    EXPECT_EQ(r.header("Accept"), "*/*");
    EXPECT_EQ(r.header("Host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_FALSE(r.hasHeader("Cookie"));
    EXPECT_FALSE(r.hasHeader("Authorization"));
}

TEST_F(W3ClientTest, PathsWithBlanksAndControlsCannotSplitTheRequest)
{
    QByteArray body;
    ASSERT_TRUE(Fetch("/echo-cookie?a=b c\r\nX-Injected: 1", kNoByteLimit, body));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/echo-cookie?a=b%20c%0D%0AX-Injected:%201");
    EXPECT_FALSE(requests[0].hasHeader("X-Injected"));
}

struct ChunkCase {
    const char *name;
    size_t size;
    qint64 limit;
    size_t expected;
};

void PrintTo(const ChunkCase &c, std::ostream *os) { *os << c.name; }

class FetchPageChunks : public W3ClientTest, public testing::WithParamInterface<ChunkCase> {};

TEST_P(FetchPageChunks, CollectsTheBodyUpToTheLimit)
{
    const ChunkCase &c = GetParam();
    QByteArray body = "left from before";
    ASSERT_TRUE(Fetch("/bytes/" + QByteArray::number(qulonglong(c.size)), c.limit, body));
    EXPECT_EQ(body.size(), qsizetype(c.expected));
    EXPECT_EQ(body, PatternBytes(c.size).left(qsizetype(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    NetBodies, FetchPageChunks,
    testing::Values(ChunkCase{"Limited40000", 40000, kArticleByteLimit, 23552},
                    ChunkCase{"Limited20000", 20000, kArticleByteLimit, 20000},
                    ChunkCase{"LimitedExactly23552", 23552, kArticleByteLimit, 23552},
                    ChunkCase{"Limited23553", 23553, kArticleByteLimit, 23552},
                    ChunkCase{"Unlimited40000", 40000, kNoByteLimit, 40000},
                    ChunkCase{"OneChunk10239", 10239, kNoByteLimit, 10239},
                    ChunkCase{"ChunkPlusOne10240", 10240, kNoByteLimit, 10240},
                    ChunkCase{"EmptyBody", 0, kNoByteLimit, 0},
                    ChunkCase{"EmptyBodyLimited", 0, kArticleByteLimit, 0},
                    ChunkCase{"LimitZero", 500, 0, 0},
                    ChunkCase{"Megabytes", 6 * 1024 * 1024, kNoByteLimit, 6 * 1024 * 1024}),
    [](const testing::TestParamInfo<ChunkCase> &info) { return info.param.name; });

TEST_F(W3ClientTest, ReadsFillWhatTheCallerAsks)
{
    ASSERT_TRUE(client.ConnectUrl(url()));
    ASSERT_TRUE(client.Request("/bytes/40000"));
    std::vector<char> buffer(20000);
    EXPECT_EQ(client.Read(buffer.data(), 10239), 10239);
    EXPECT_EQ(client.Read(buffer.data(), 10239), 10239);
    EXPECT_EQ(client.Read(buffer.data(), 3074), 3074);
    EXPECT_EQ(QByteArray(buffer.data(), 3074), PatternBytes(40000).mid(2 * 10239, 3074));
    EXPECT_EQ(client.Read(buffer.data(), 20000), 40000 - 2 * 10239 - 3074);
    EXPECT_EQ(client.Read(buffer.data(), 10239), 0);
    EXPECT_EQ(client.Read(buffer.data(), 10239), 0);
    client.Close();
    EXPECT_EQ(client.Read(buffer.data(), 10), 0);
}

TEST_F(W3ClientTest, AChunkCountsOnlyUpToItsFirstZeroByte)
{
    QByteArray page = PatternBytes(20000);
    page[5] = '\0';     // in the first read of 10239 bytes
    page[12000] = '\0'; // in the second
    server.setPage("/zero", page);
    QByteArray body;
    ASSERT_TRUE(Fetch("/zero", kNoByteLimit, body));
    const QByteArray &all = page;
    EXPECT_EQ(body, all.left(5) + all.mid(10239, 12000 - 10239));
}

TEST_F(W3ClientTest, StoppingToReadStopsTheDownload)
{
    constexpr size_t kTotal = 64 * 1024 * 1024;
    QByteArray body;
    ASSERT_TRUE(Fetch("/stream/" + QByteArray::number(qulonglong(kTotal)), kArticleByteLimit, body));
    EXPECT_EQ(body, PatternBytes(kArticleByteLimit));
    // The server's writes fail once the client has closed; wait for that.
    ASSERT_TRUE(test::WaitUntil([&] { return server.streamFinished(); }, {.runEvents = false}));
    EXPECT_LT(server.streamBytesWritten(), kTotal / 4);
}

TEST_F(W3ClientTest, AnEndlessBodyEndsAtTheSizeBound)
{
    client.setMaxBodyBytes(100000);
    QByteArray body;
    ASSERT_TRUE(Fetch("/stream/1000000", kNoByteLimit, body));
    EXPECT_EQ(body, PatternBytes(100000));
}

TEST_F(W3ClientTest, ServerErrorsStillDeliverTheirBody)
{
    server.setPage("/broken", LoopbackServer::Page{"<html>oops</html>", 500});
    ASSERT_TRUE(client.ConnectUrl(url()));
    QByteArray body;
    ASSERT_TRUE(FetchPage(client, "/broken", kNoByteLimit, body));
    EXPECT_EQ(client.responseStatus(), 500);
    EXPECT_EQ(body, "<html>oops</html>");
    client.Close();
}

TEST_F(W3ClientTest, ADroppedConnectionKeepsWhatArrived)
{
    QByteArray body = "old";
    ASSERT_TRUE(Fetch("/drop", kNoByteLimit, body));
    EXPECT_EQ(body, PatternBytes(3000));
}

// Connect opens no connection of its own: the request makes the one
// connection a fetch uses, and a refused one fails the request.
TEST_F(W3ClientTest, AClosedPortFailsTheRequest)
{
    const QByteArray closed = "http://127.0.0.1:" + QByteArray::number(test::RefusingPort()) + "/";
    ASSERT_TRUE(client.ConnectUrl(closed));
    EXPECT_FALSE(client.Request("/"));
    EXPECT_EQ(client.lastFailure(), W3Client::Failure::Refused);
    EXPECT_FALSE(client.hasRequest());
    char buffer[16];
    EXPECT_EQ(client.Read(buffer, sizeof buffer), 0);
    QByteArray body = "kept";
    EXPECT_FALSE(FetchPage(client, "/", kNoByteLimit, body));
    EXPECT_EQ(body, "kept");
    client.Close();
}

TEST_F(W3ClientTest, OneConnectionPerFetch)
{
    server.setPage("/", "ok");
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(client.ConnectUrl(url()));
        QByteArray body;
        ASSERT_TRUE(FetchPage(client, "/", kNoByteLimit, body));
        EXPECT_EQ(body, "ok");
        client.Close();
        EXPECT_EQ(server.connectionCount(), i);
    }
}

// A server that sends a byte now and then never stalls; the total deadline
// ends the read all the same, keeping what arrived.
TEST_F(W3ClientTest, TheTotalDeadlineEndsATricklingBody)
{
    LoopbackServer::Page trickling(PatternBytes(100000));
    trickling.fault = LoopbackServer::Fault::Trickle;
    server.setPage("/trickle", trickling);
    client.setTotalTimeout(700ms);
    ASSERT_TRUE(client.ConnectUrl(url()));
    ASSERT_TRUE(client.Request("/trickle"));
    EXPECT_EQ(client.lastFailure(), W3Client::Failure::None);
    char buffer[64];
    int got = 0;
    while (const int n = client.Read(buffer, sizeof buffer))
        got += n;
    EXPECT_EQ(client.lastFailure(), W3Client::Failure::TimedOut);
    EXPECT_GT(got, 0);
    EXPECT_LT(got, 100000);
    client.Close();
}

TEST_F(W3ClientTest, AStalledHeadEndsTheRequest)
{
    client.setStallTimeout(300ms);
    ASSERT_TRUE(client.ConnectUrl(url()));
    EXPECT_FALSE(client.Request("/stall-head"));
    EXPECT_EQ(client.lastFailure(), W3Client::Failure::TimedOut);
    EXPECT_FALSE(client.hasRequest());
    EXPECT_TRUE(client.isConnected());
    // The client goes on working after the failure.
    QByteArray body;
    ASSERT_TRUE(FetchPage(client, "/bytes/3", kNoByteLimit, body));
    EXPECT_EQ(body, "ABC");
    client.Close();
}

TEST_F(W3ClientTest, AStalledBodyEndsTheReadWithWhatArrived)
{
    client.setStallTimeout(300ms);
    QByteArray body;
    ASSERT_TRUE(Fetch("/stall-body", kNoByteLimit, body));
    EXPECT_EQ(body, PatternBytes(1000));
}

TEST_F(W3ClientTest, AbortFromAnotherThreadEndsAStall)
{
    ASSERT_TRUE(client.ConnectUrl(url()));
    std::thread aborter([&] {
        EXPECT_TRUE(test::WaitUntil([&] { return server.stalling() != 0; }, {.runEvents = false}));
        client.abort();
    });
    EXPECT_FALSE(client.Request("/stall-head"));
    aborter.join();
    client.Close();
    EXPECT_FALSE(client.ConnectUrl(url())); // stays aborted
    client.clearAbort();
    EXPECT_TRUE(client.ConnectUrl(url()));
    client.Close();
}

TEST_F(W3ClientTest, OddUrlsFailWithoutHarm)
{
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray cases[] = {
        "gopher://127.0.0.1:" + port + "/",       // not http, https or ftp
        "http://127.0.0.1:70000/",                // no such port
        "http://" + QByteArray(5000, 'h') + "/",  // huge host
        "http://127.0.0.1#x:" + port + "/",
        "http://127.0.0.1?x:" + port + "/",
        "http://127.0.0.1 :" + port + "/",
        "http://a\r\nb:" + port + "/",
        "",
    };
    for (const QByteArray &u : cases) {
        EXPECT_FALSE(client.ConnectUrl(u)) << u.left(80).toStdString();
        EXPECT_FALSE(client.isConnected());
    }
    // No TLS there: the handshake fails the request.
    ASSERT_TRUE(client.ConnectUrl("https://127.0.0.1:" + port + "/"));
    EXPECT_FALSE(client.Request("/"));
    client.Close();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(W3ClientTest, UserAndPasswordAreKeptButNotSentUnasked)
{
    const QByteArray u = "http://anna:secret@127.0.0.1:" + QByteArray::number(server.port()) + "/";
    ASSERT_TRUE(client.ConnectUrl(u));
    EXPECT_EQ(client.user(), "anna");
    EXPECT_EQ(client.password(), "secret");
    QByteArray body;
    ASSERT_TRUE(FetchPage(client, "/bytes/1", kNoByteLimit, body));
    client.Close();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_FALSE(server.requests()[0].hasHeader("Authorization"));
}

// A page that asks for Basic credentials, as a protected forum page does.
LoopbackServer::Page AskingForCredentials()
{
    LoopbackServer::Page page{"who are you", 401};
    page.headers = {{"WWW-Authenticate", "Basic realm=\"tolva\""}};
    return page;
}

bool AnyCarriesCredentials(const std::vector<test::RecordedRequest> &requests)
{
    return std::any_of(requests.begin(), requests.end(),
                       [](const auto &r) { return !r.header("Authorization").isEmpty(); });
}

TEST_F(W3ClientTest, CredentialsGoOnlyToTheServerTheyWereGivenFor)
{
    LoopbackServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    server.setPage("/secret", AskingForCredentials());
    elsewhere.setPage("/secret", AskingForCredentials());
    const QByteArray port = QByteArray::number(server.port());
    const QByteArray withCredentials = "http://anna:secret@127.0.0.1:" + port + "/";

    // The server they were given for gets them once it asks.
    QByteArray body;
    ASSERT_TRUE(client.ConnectUrl(withCredentials));
    ASSERT_TRUE(FetchPage(client, "/secret", kNoByteLimit, body));
    client.Close();
    ASSERT_TRUE(AnyCarriesCredentials(server.requests()));

    // Redirects to another name of the same address and to another port.
    const struct {
        QByteArray location;
        LoopbackServer *target;
    } redirects[] = {
        {"http://other.localhost:" + port + "/secret", &server},
        {elsewhere.url(QStringLiteral("/secret")).toUtf8(), &elsewhere},
    };
    for (const auto &redirect : redirects) {
        SCOPED_TRACE(redirect.location.toStdString());
        LoopbackServer::Page moved{"moved", 302};
        moved.headers = {{"Location", redirect.location}};
        server.setPage("/moved", moved);
        server.clearRequests();
        elsewhere.clearRequests();
        ASSERT_TRUE(client.ConnectUrl(withCredentials));
        ASSERT_TRUE(FetchPage(client, "/moved", kNoByteLimit, body));
        client.Close();
        EXPECT_EQ(client.responseStatus(), 401);
        const auto requests = redirect.target->requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().target, "/secret");
        EXPECT_FALSE(AnyCarriesCredentials(requests));
    }

    // A later connect to another host without credentials sends none either.
    server.clearRequests();
    ASSERT_TRUE(client.ConnectUrl(withCredentials));
    client.Close();
    ASSERT_TRUE(client.ConnectUrl("http://other.localhost:" + port + "/"));
    EXPECT_TRUE(client.user().isEmpty());
    EXPECT_TRUE(client.password().isEmpty());
    ASSERT_TRUE(FetchPage(client, "/secret", kNoByteLimit, body));
    client.Close();
    ASSERT_FALSE(server.requests().empty());
    EXPECT_FALSE(AnyCarriesCredentials(server.requests()));
}

TEST_F(W3ClientTest, LocalhostNamesReachLoopback)
{
    const QByteArray u = "http://bbs.tolva.localhost:" + QByteArray::number(server.port()) + "/";
    ASSERT_TRUE(client.ConnectUrl(u));
    QByteArray body;
    ASSERT_TRUE(FetchPage(client, "/bytes/4", kNoByteLimit, body));
    client.Close();
    EXPECT_EQ(body, "ABCD");
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests()[0].header("Host"), "bbs.tolva.localhost:" + QByteArray::number(server.port()));
}

TEST_F(W3ClientTest, CookiesSetByTheServerAreSentBack)
{
    const QByteArray host = "bbs.tolva.localhost:" + QByteArray::number(server.port());
    const QByteArray base = "http://" + host + "/";
    LoopbackServer::Page login{"welcome"};
    login.headers = {{"Set-Cookie", "sid=abc123; Path=/"}, {"Set-Cookie", "deep=1; Path=/gaia"}};
    server.setPage("/login", login);

    QByteArray body;
    ASSERT_TRUE(client.ConnectUrl(base));
    ASSERT_TRUE(FetchPage(client, "/login", kNoByteLimit, body));
    client.Close();
    ASSERT_TRUE(client.ConnectUrl(base));
    ASSERT_TRUE(FetchPage(client, "/echo-cookie", kNoByteLimit, body));
    client.Close();
    EXPECT_EQ(body, "sid=abc123");

    const auto inJar = CookieJar::shared().cookiesForUrl(QUrl("http://bbs.tolva.localhost/gaia/x"));
    EXPECT_EQ(inJar.size(), 2);
}

TEST_F(W3ClientTest, CookiesPutInTheJarGoWithMatchingRequestsOnly)
{
    // As the engine's cookie store reports them.
    auto &jar = CookieJar::shared();
    QNetworkCookie session("NSESSION", "logged-in");
    session.setDomain(".tolva.localhost");
    session.setPath("/");
    jar.insertCookie(session);
    QNetworkCookie secure("SECURE", "tls-only");
    secure.setDomain(".tolva.localhost");
    secure.setSecure(true);
    jar.insertCookie(secure);
    QNetworkCookie other("OTHER", "x");
    other.setDomain(".other.localhost");
    jar.insertCookie(other);

    const QByteArray port = QByteArray::number(server.port());
    QByteArray body;
    ASSERT_TRUE(client.ConnectUrl("http://bbs.tolva.localhost:" + port + "/"));
    ASSERT_TRUE(FetchPage(client, "/echo-cookie", kNoByteLimit, body));
    client.Close();
    EXPECT_EQ(body, "NSESSION=logged-in");

    ASSERT_TRUE(client.ConnectUrl("http://127.0.0.1:" + port + "/"));
    ASSERT_TRUE(FetchPage(client, "/echo-cookie", kNoByteLimit, body));
    client.Close();
    EXPECT_EQ(body, "");
}

TEST_F(W3ClientTest, RedirectsAreFollowedWithTheCookiesOfTheirTarget)
{
    const QByteArray port = QByteArray::number(server.port());
    LoopbackServer::Page moved{"moved"};
    moved.status = 302;
    moved.headers = {{"Location", "/echo-cookie"}, {"Set-Cookie", "step=1; Path=/"}};
    server.setPage("/old", moved);
    LoopbackServer::Page away{"away"};
    away.status = 301;
    away.headers = {{"Location", "http://other.localhost:" + port + "/echo-cookie"}};
    server.setPage("/away", away);

    QByteArray body;
    ASSERT_TRUE(client.ConnectUrl("http://bbs.tolva.localhost:" + port + "/"));
    ASSERT_TRUE(FetchPage(client, "/old", kNoByteLimit, body));
    EXPECT_EQ(body, "step=1");
    // To another host the jar decides anew: the cookie of bbs.tolva.localhost stays home.
    ASSERT_TRUE(FetchPage(client, "/away", kNoByteLimit, body));
    client.Close();
    EXPECT_EQ(body, "");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].header("Host"), "other.localhost:" + port);
}

TEST_F(W3ClientTest, ConnectTimeoutEndsAnUnansweredConnect)
{
    // A listening socket that never accepts, its queue filled by one
    // connection: the kernel leaves further connection attempts unanswered.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);

    client.setConnectTimeout(300ms);
    ASSERT_TRUE(client.ConnectUrl("http://127.0.0.1:" + QByteArray::number(ntohs(addr.sin_port)) + "/"));
    EXPECT_FALSE(client.Request("/"));
    EXPECT_EQ(client.lastFailure(), W3Client::Failure::TimedOut);
    client.Close();
    ::close(filler);
    ::close(listener);
}

} // namespace
} // namespace kestrova
