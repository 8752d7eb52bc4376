/*
 * Implements the loopback test server on cpp-httplib. The constructor builds a plain or TLS server
 * and registers the routes, and start binds a port and runs the accept loop on m_thread. Each
 * request is logged by a pre-routing hook, then answered by a fixed route or by the page table.
 * The pages, the fallback and the request log are shared with the server thread under m_mutex,
 * while the fault counters and flags are atomics that tests read. Stalls, trickles and held bodies
 * poll m_ending, which the destructor sets before stopping, so blocked handlers return and the
 * thread can be joined.
 */
#include "loopback_server.h"

#include <httplib.h>

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "demo_forum.h"

namespace kestrova::test {

namespace {

using namespace std::chrono_literals;

// The delay between the one-byte writes of a Trickle body: each call after the first sleeps once,
// so a 20-byte body takes 19 gaps, about 950 ms.
constexpr auto kTrickleGap = 50ms;

size_t SizeFromPath(const httplib::Request &req)
{
    // matches[1] is the (\d+) capture of /bytes/ or /stream/, so /bytes/4096 gives 4096; a request
    // with no capture gives 0.
    return req.matches.size() > 1 ? std::stoul(req.matches[1].str()) : 0;
}

std::string Chars(const QByteArray &bytes)
{
    return bytes.toStdString();
}

QString PathOf(const QString &target)
{
    // indexOf returns -1 when there is no '?', and left(-1) returns the whole string, so "/a?x=1"
    // gives "/a" and "/a" stays "/a".
    return target.left(target.indexOf(QLatin1Char('?')));
}

// The server's socket of the connection that came from `remotePort`; -1
// when there is none.
int SocketOf(int localPort, int remotePort)
{
    // Walks every open descriptor of this process; with the error code, a missing directory ends
    // the scan empty instead of throwing.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            // Entries are named by descriptor number; a name that is not a number is skipped.
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception &) {
            continue;
        }
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Descriptors that are not IPv4 sockets fail getsockname or the family check; only sockets
        // on the server's own port go on, and the listening socket is among them.
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != localPort)
            continue;
        // The listening socket has no peer and fails here; an accepted socket matches when its
        // peer port is the client's, the port that RecordedRequest::remotePort holds.
        if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerSize) == 0
            && ntohs(peer.sin_port) == remotePort)
            return fd;
    }
    return -1;
}

// Shuts the server's end of the connection that came from `remotePort`, so
// the client sees it close before any answer; what the server writes after
// that goes nowhere.
void HangUp(int localPort, int remotePort)
{
    const int fd = SocketOf(localPort, remotePort);
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

// The client has closed its end of the connection (or it broke).
bool ClientLeft(int fd)
{
    pollfd p{fd, POLLRDHUP, 0};
    // A zero timeout makes poll a check rather than a wait. POLLRDHUP reports the peer's
    // half-close even while data is still readable. An unknown socket (-1) counts as left, so a
    // stall never waits on nothing.
    return fd < 0 || (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)));
}

} // namespace

int RefusingPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Port 0 in the zeroed address asks the kernel for a free port, and getsockname reads back
    // which one; 0 is returned when the socket, bind or getsockname fails.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd); // bound but never listening, and now free again
    return port;
}

QByteArray PatternBytes(qsizetype n, qsizetype from)
{
    QByteArray bytes(n, Qt::Uninitialized);
    // With from = 3 the first byte is 'D', so the bytes continue a pattern that began 3 bytes
    // earlier; /stream relies on this so each piece matches its offset.
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char('A' + (from + i) % 26);
    return bytes;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // A linear scan in recorded order, so the first matching header wins and later duplicates are
    // ignored.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

LoopbackServer::LoopbackServer(const QString &certFile, const QString &keyFile)
{
    // An empty certificate path selects plain HTTP; keyFile is only read in the HTTPS case.
    if (!certFile.isEmpty()) {
        m_server = std::make_unique<httplib::SSLServer>(QFile::encodeName(certFile).constData(),
                                                        QFile::encodeName(keyFile).constData());
        m_https = true;
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    // Answers any GET that neither a fixed route nor a set page matches, until setFallback
    // replaces it.
    m_fallback = Page{"not found", 404};
    m_fallback.contentType = "text/plain";
    // One request per connection: stopping never waits for an idle keep-alive.
    m_server->set_keep_alive_max_count(1);
    addRoutes();
}

LoopbackServer::~LoopbackServer()
{
    // Set first so that stalls, trickles and held bodies stop waiting and their handlers return;
    // stop then ends the accept loop, and the join waits for the thread.
    m_ending = true;
    // A server that never started has no thread, so stop is skipped.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

bool LoopbackServer::start()
{
    // Returns the port the kernel chose, or a non-positive value when binding fails.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop that comes before the accept loop runs would be lost, and the
    // loop would never end.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(1ms);
    // Up to 2000 one-millisecond sleeps, about two seconds; start returns false if the loop is
    // still not running by then.
    return m_server->is_running();
}

QString LoopbackServer::url(const QString &path, const QString &host) const
{
    return QStringLiteral("%1://%2:%3%4").arg(m_https ? "https" : "http", host).arg(m_port).arg(path);
}

void LoopbackServer::exportHostEnvironment() const
{
    // Exports the same variables the demo forum does, so code under test reaches this server by
    // the forum's host names.
    ExportForumHosts(m_port);
}

void LoopbackServer::addRoutes()
{
    httplib::Server &server = *m_server;
    // Runs before routing for every request, so the fixed routes and the fallback are logged too;
    // returning Unhandled lets normal routing answer. Only the append to the log is done under the
    // lock.
    server.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        RecordedRequest recorded{QByteArray::fromStdString(req.method), QString::fromStdString(req.target),
                                 QByteArray::fromStdString(req.version), {}, req.remote_port};
        for (const auto &[key, value] : req.headers)
            recorded.headers.append({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(recorded));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The whole body is set at once, so httplib sends a Content-Length of N.
    server.Get(R"(/bytes/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(Chars(PatternBytes(qsizetype(SizeFromPath(req)))), "application/octet-stream");
    });

    server.Get(R"(/stream/(\d+))", [this](const httplib::Request &req, httplib::Response &res) {
        const size_t total = SizeFromPath(req);
        // Reset on each request, so the counters describe the latest /stream answer.
        m_streamWritten = 0;
        m_streamFinished = false;
        // Without a length, the body ends when the provider calls done. The provider is called
        // with growing offsets: for N = 10000 it writes 4096, 4096 and 1808 bytes, then calls done
        // at offset 10000.
        res.set_content_provider(
            "application/octet-stream",
            [this, total](size_t offset, httplib::DataSink &sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min<size_t>(4096, total - offset);
                const QByteArray piece = PatternBytes(qsizetype(n), qsizetype(offset));
                // A failed write, as when the client is gone, ends the answer; m_streamWritten
                // keeps what was sent before it.
                if (!sink.write(piece.constData(), n))
                    return false;
                m_streamWritten += n;
                return true;
            },
            [this](bool) { m_streamFinished = true; });
    });

    server.Get("/stall-head", [this](const httplib::Request &req, httplib::Response &res) {
        // Blocks before any header is set, so the client receives nothing; the "late" body can
        // only go out after a stall that the server's end interrupted.
        stallUntilEnd(req.remote_port);
        res.set_content("late", "text/plain");
    });

    server.Get("/stall-body", [this](const httplib::Request &req, httplib::Response &res) {
        const int remotePort = req.remote_port;
        // The first call writes 1000 of the 100000 announced bytes; the next call, at offset 1000,
        // stalls and then returns false, so the body never reaches its length.
        res.set_content_provider(100000, "application/octet-stream",
                                 [this, remotePort](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset == 0) {
                                         const QByteArray head = PatternBytes(1000);
                                         return sink.write(head.constData(), size_t(head.size()));
                                     }
                                     stallUntilEnd(remotePort);
                                     return false;
                                 });
    });

    server.Get("/drop", [](const httplib::Request &, httplib::Response &res) {
        // The first call writes 3000 of the 10000 announced bytes; the call at offset 3000 returns
        // false.
        res.set_content_provider(10000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false; // closes the connection mid-body
                                     const QByteArray head = PatternBytes(3000);
                                     return sink.write(head.constData(), size_t(head.size()));
                                 });
    });

    server.Get("/echo-cookie", [](const httplib::Request &req, httplib::Response &res) {
        // The body is empty when the request has no Cookie header.
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });

    // Registered last, so the fixed routes above match first; pageFor tries the exact target, then
    // the bare path.
    server.Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
        const Page page = pageFor(QString::fromStdString(req.target), QString::fromStdString(req.path));
        // The delay comes before any fault, so it also postpones a stall or a hangup.
        if (page.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(page.delayMs));
        // A stall that ends because the client left sends nothing at all; a stall ended by the
        // server's end goes on to the normal answer.
        if (page.fault == Fault::Stall && !stallUntilEnd(req.remote_port))
            return;
        if (page.fault == Fault::Hangup) {
            // Shuts the socket and returns an untouched response; whatever httplib writes after
            // this goes nowhere.
            HangUp(m_port, req.remote_port);
            return;
        }
        res.status = page.status;
        for (const auto &[key, value] : page.headers)
            res.headers.emplace(Chars(key), Chars(value));
        // Pages get no-store unless they set Cache-Control themselves, so a client cache does not
        // answer a repeated load.
        if (!res.has_header("Cache-Control"))
            res.set_header("Cache-Control", "no-store");
        // Shared, because the provider lambdas outlive this handler and must keep the body alive.
        auto body = std::make_shared<std::string>(Chars(page.body));
        const std::string type = Chars(page.contentType);
        if (page.fault == Fault::Trickle) {
            // Writes one byte per call; m_ending ends the answer early when the server is
            // stopping.
            res.set_content_provider(body->size(), type, [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                if (offset > 0)
                    std::this_thread::sleep_for(kTrickleGap);
                if (m_ending)
                    return false;
                return sink.write(body->data() + offset, 1);
            });
        } else if (page.fault == Fault::Hold) {
            res.set_content_provider(body->size(), type, [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                // For a 10-byte body, the first call writes bytes 0 to 4. At offset 5 it checks
                // every 10 ms until release, the server's end or an unwritable sink. It then
                // writes bytes 5 to 9 only if the body was released, and otherwise returns false.
                const size_t half = body->size() / 2;
                if (offset < half)
                    return sink.write(body->data() + offset, half - offset);
                while (!m_released && !m_ending && sink.is_writable())
                    std::this_thread::sleep_for(10ms);
                if (!m_released)
                    return false;
                return sink.write(body->data() + offset, body->size() - offset);
            });
        } else {
            res.set_content(*body, type);
        }
    });
}

LoopbackServer::Page LoopbackServer::pageFor(const QString &target, const QString &path) const
{
    // The exact target is tried first, so a page set for "/a?x=1" wins over one set for "/a"; a
    // copy is returned, so a later setPage does not change an answer already in progress.
    std::lock_guard lock(m_mutex);
    auto it = m_pages.find(target);
    if (it == m_pages.end())
        it = m_pages.find(path);
    return it != m_pages.end() ? it->second : m_fallback;
}

void LoopbackServer::setPage(const QString &target, Page page)
{
    std::lock_guard lock(m_mutex);
    // A second setPage for the same target replaces the first.
    m_pages[target] = std::move(page);
}

void LoopbackServer::setPage(const QString &target, const QByteArray &body, const QByteArray &contentType,
                             int delayMs)
{
    Page page{body};
    page.contentType = contentType;
    page.delayMs = delayMs;
    setPage(target, std::move(page));
}

void LoopbackServer::setRedirect(const QString &target, const QString &location)
{
    // A 302 with an empty body; the Location value is sent exactly as given.
    Page page{{}, 302};
    page.headers = {{"Location", location.toUtf8()}};
    setPage(target, std::move(page));
}

void LoopbackServer::setFallback(Page page)
{
    std::lock_guard lock(m_mutex);
    m_fallback = std::move(page);
}

std::vector<RecordedRequest> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // A copy, so requests that arrive later do not change what the caller holds.
    return m_requests;
}

QStringList LoopbackServer::targets() const
{
    std::lock_guard lock(m_mutex);
    QStringList result;
    for (const RecordedRequest &r : m_requests)
        result << r.target;
    return result;
}

int LoopbackServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

int LoopbackServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    // Each distinct client port counts once: records from ports 5001, 5001 and 5002 give 2.
    std::set<int> ports;
    for (const RecordedRequest &r : m_requests)
        ports.insert(r.remotePort);
    return int(ports.size());
}

int LoopbackServer::requestCount(const QString &path) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const RecordedRequest &r : m_requests)
        n += PathOf(r.target) == path ? 1 : 0;
    return n;
}

void LoopbackServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    // Clears only the log; the pages, the fallback and the stream counters stay.
    m_requests.clear();
}

bool LoopbackServer::stallUntilEnd(int remotePort)
{
    // m_stalling counts this stall while it waits, so a test can see that it is in progress.
    ++m_stalling;
    // The socket is looked up once, before the loop; if none matches, fd is -1 and ClientLeft ends
    // the stall at once.
    const int fd = SocketOf(m_port, remotePort);
    bool left = false;
    // Checks every 5 ms; `left` records whether the client's close, rather than the server's end,
    // ended the wait.
    while (!m_ending && !(left = ClientLeft(fd)))
        std::this_thread::sleep_for(5ms);
    m_stallsLeft += left ? 1 : 0;
    --m_stalling;
    return !left;
}

} // namespace kestrova::test
