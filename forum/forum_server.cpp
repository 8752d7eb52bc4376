#include "forum_server.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bounded_stream.h"
#include "connection_pool.h"
#include "demo_site.h"
#include "page_shell.h"

namespace tolva {
namespace {

using namespace std::chrono;

constexpr size_t kWorkerThreads = 48;      // each request being served holds one; stalls hold theirs
constexpr size_t kMaxIdleConnections = 512; // beyond it the longest idle are closed
constexpr size_t kMaxRequestsPerConnection = 100;
constexpr milliseconds kKeepAliveIdle{5000};
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr size_t kChunkBytes = 64 * 1024;

// Lets stalled requests sleep and wakes them all when the server stops.
class StopSignal {
public:
    // False when the server stopped before the time was over.
    bool sleepFor(duration<double> time)
    {
        std::unique_lock lock(m_mutex);
        return !m_cv.wait_for(lock, time, [&] { return m_stopped; });
    }
    void raise()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_cv.notify_all();
    }
    bool raised() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stopped = false;
};

// Requests held by the hold fault until the test releases them, and how the
// held and trickled answers ended.
class HoldGate {
public:
    enum class End { Released, ClientLeft, Stopped };

    // Waits until a release after this call, the client's close of `sock`,
    // or the server's stop.
    End hold(int sock, const StopSignal &stop)
    {
        std::unique_lock lock(m_mutex);
        const unsigned long ticket = m_releases;
        ++m_held;
        ++m_holding;
        End end = End::Stopped;
        for (;;) {
            if (m_releases != ticket) {
                end = End::Released;
                ++m_released;
                break;
            }
            if (stop.raised())
                break;
            if (ClientLeft(sock)) {
                end = End::ClientLeft;
                ++m_leftByClient;
                break;
            }
            m_cv.wait_for(lock, milliseconds(20));
        }
        --m_holding;
        return end;
    }
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_releases;
        }
        m_cv.notify_all();
    }
    void noteClientLeft()
    {
        std::lock_guard lock(m_mutex);
        ++m_leftByClient;
    }
    std::string report() const
    {
        std::lock_guard lock(m_mutex);
        return "{\"held\":" + std::to_string(m_held) + ",\"holding\":" + std::to_string(m_holding)
            + ",\"released\":" + std::to_string(m_released)
            + ",\"leftByClient\":" + std::to_string(m_leftByClient) + "}";
    }

private:
    // The client has closed its end (or the connection broke).
    static bool ClientLeft(int sock)
    {
        pollfd p{sock, POLLRDHUP, 0};
        return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned long m_releases = 0;
    long m_held = 0;
    long m_holding = 0;
    long m_released = 0;
    long m_leftByClient = 0;
};

// The connection whose request this worker serves now.
thread_local int t_connectionSocket = -1;

std::string RawErrorResponse(int status, std::string_view reason)
{
    const std::string body = ErrorPageBody(status, reason);
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\nContent-Type: "
        + std::string(kHtmlContentType) + "\r\nContent-Length: " + std::to_string(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class ForumServer::Impl : public httplib::Server {
public:
    explicit Impl(ServerOptions options)
        : m_options(std::move(options))
    {
        // The pool lives while the server listens; only its workers use m_pool.
        new_task_queue = [this] {
            m_pool = new ConnectionPool(kWorkerThreads, kMaxIdleConnections);
            return m_pool;
        };
        set_socket_options([](socket_t sock) {
            int yes = 1; // no SO_REUSEPORT: a second server on the same port must fail
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        set_payload_max_length(kMaxBodyBytes);
        // The values the library announces in its Keep-Alive header; the
        // connection loop below keeps them.
        set_keep_alive_timeout(duration_cast<seconds>(kKeepAliveIdle).count());
        set_keep_alive_max_count(kMaxRequestsPerConnection);
        // GET and HEAD are answered before the library's routing; other
        // methods go through it, so that a body is read (and a POST form
        // parsed) before the answer, and the connection stays in step.
        set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
            if (req.method != "GET" && req.method != "HEAD")
                return HandlerResponse::Unhandled;
            serve(req, res);
            return HandlerResponse::Handled;
        });
        const auto post = [this](const httplib::Request &req, httplib::Response &res) { serve(req, res); };
        Post("/login", post);
        Post("/gaia/do/debate/write", post);
        Post("/gaia/do/debate/modify", post);
        set_error_handler([](const httplib::Request &req, httplib::Response &res) {
            if (res.status == 404 && req.method != "GET" && req.method != "HEAD" && req.method != "POST") {
                res.status = 405;
                res.set_header("Allow", "GET, HEAD, POST");
            }
            if (res.body.empty() && !res.content_provider_)
                res.set_content(ErrorPageBody(res.status, "요청을 처리할 수 없습니다."), std::string(kHtmlContentType));
        });
        set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
            res.status = 500;
            res.set_content(ErrorPageBody(500, "서버 오류입니다."), std::string(kHtmlContentType));
        });
        if (m_options.verbose) {
            set_logger([](const httplib::Request &req, const httplib::Response &res) {
                const size_t bytes = res.content_length_ ? res.content_length_ : res.body.size();
                std::fprintf(stderr, "tolva-forum: %s %s %s -> %d (%zu bytes)\n", req.get_header_value("Host").c_str(),
                             req.method.c_str(), req.target.c_str(), res.status, bytes);
            });
        }
    }

    void stopAll()
    {
        m_stop.raise();
        stop();
    }

    const ServerOptions &options() const { return m_options; }

    // The library listens with a backlog of 5: a burst of new connections
    // would overflow it and wait for the clients' SYN retries (a second and
    // more). Listening again only widens the queue.
    void widenAcceptQueue() { ::listen(svr_sock_, SOMAXCONN); }

private:
    struct Connection {
        explicit Connection(socket_t sock)
            : sock(sock)
            , stream(sock, BoundedStream::Limits{})
        {
        }
        socket_t sock;
        BoundedStream stream;
        size_t served = 0;
    };

    bool process_and_close_socket(socket_t sock) override
    {
        int yes = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        serveConnection(std::make_shared<Connection>(sock));
        return true;
    }

    // Requests one after another, each within the stream's bounds, for as
    // long as they arrive; between them the connection waits parked, so an
    // idle client never holds a worker.
    void serveConnection(const std::shared_ptr<Connection> &connection)
    {
        BoundedStream &stream = connection->stream;
        while (connection->served < kMaxRequestsPerConnection && svr_sock_ != INVALID_SOCKET && !m_stop.raised()) {
            if (!stream.hasInput()) {
                m_pool->park(connection->sock, kKeepAliveIdle, [this, connection](bool ready) {
                    if (ready)
                        serveConnection(connection);
                    else
                        ::close(connection->sock); // idle: nothing sent, nothing owed
                });
                return;
            }
            const bool last = ++connection->served == kMaxRequestsPerConnection;
            stream.beginRequest();
            t_connectionSocket = connection->sock;
            bool closed = false;
            const bool ok = process_request(stream, last, closed, nullptr);
            if (!ok && stream.writtenThisRequest() == 0 && stream.readThisRequest() > 0) {
                // The request never got as far as an answer: say why before closing.
                const std::string answer = stream.readEnd() == BoundedStream::ReadEnd::TimedOut
                    ? RawErrorResponse(408, "Request Timeout")
                    : RawErrorResponse(400, "Bad Request");
                stream.write(answer.data(), answer.size());
            }
            // A request cut short by a bound leaves the stream somewhere inside
            // it: nothing after it can be read as a request.
            if (!ok || closed || stream.readEnd() != BoundedStream::ReadEnd::None)
                break;
        }
        LingeringClose(connection->sock);
    }

    // Ends the sending side first and reads what the client still sends for
    // a moment: closing with unread input would reset the connection and
    // could destroy the answer before the client has read it.
    static void LingeringClose(socket_t sock)
    {
        ::shutdown(sock, SHUT_WR);
        char buffer[16384];
        const auto until = steady_clock::now() + milliseconds(500);
        for (size_t drained = 0; drained < 1024 * 1024 && steady_clock::now() < until;) {
            pollfd p{sock, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                break;
            const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            drained += static_cast<size_t>(n);
        }
        ::close(sock);
    }

    void serve(const httplib::Request &req, httplib::Response &res)
    {
        const HostAndPort host = SplitHostHeader(req.get_header_value("Host"));
        if (!req.has_header("Host") || host.name.empty()) {
            Write(res, ErrorResponse(400, "Host 헤더가 필요합니다."));
            return;
        }
        PageRequest page;
        page.method = req.method;
        page.host = host.name;
        page.port = host.port ? host.port : req.local_port;
        page.path = req.path;
        page.params.insert(req.params.begin(), req.params.end());
        page.cookies = req.get_header_value("Cookie");
        page.ifNoneMatch = req.get_header_value("If-None-Match");

        if (page.path == kReleasePath || page.path == kHeldPath) {
            if (page.path == kReleasePath)
                m_holds.release();
            res.set_header("Cache-Control", "no-store");
            res.set_content(m_holds.report(), "application/json");
            return;
        }
        std::optional<FaultSpec> fault;
        const FaultPath faultPath = ParseFaultPath(page.path);
        if (faultPath.kind == FaultPathKind::Invalid) {
            Write(res, ErrorResponse(400, "알 수 없는 장애 요청입니다."));
            return;
        }
        if (faultPath.kind == FaultPathKind::Fault) {
            fault = faultPath.fault;
            page.path = faultPath.rest;
        } else if (m_options.listFault && DemoSite::IsForumHost(page.host) && page.path == "/gaia/do/debate/list") {
            fault = m_options.listFault;
        }

        if (fault && fault->kind == FaultKind::Stall && !m_stop.sleepFor(duration<double>(fault->seconds))) {
            Write(res, ErrorResponse(503, "서버가 멈추는 중입니다."));
            return;
        }
        if (fault && fault->kind == FaultKind::Hold && m_holds.hold(t_connectionSocket, m_stop) != HoldGate::End::Released) {
            // The client is gone, or the server stops: nothing is owed.
            Write(res, ErrorResponse(503, "서버가 멈추는 중입니다."));
            return;
        }
        if (fault && fault->kind == FaultKind::ServerError) {
            Write(res, ErrorResponse(500, "서버 오류입니다."));
            return;
        }
        PageResponse answer = m_site.handle(page);
        if (fault && fault->kind == FaultKind::Zero)
            answer.body = WithZeroByte(std::move(answer.body));
        if (fault && fault->kind == FaultKind::Cut) {
            WriteHeaders(res, answer);
            auto body = std::make_shared<std::string>(std::move(answer.body));
            const size_t half = body->size() / 2;
            res.set_content_provider(body->size(), answer.contentType,
                                     [body, half](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset >= half)
                                             return false; // the library drops the connection here
                                         return sink.write(body->data() + offset, half - offset);
                                     });
            return;
        }
        if (fault && fault->kind == FaultKind::Trickle) {
            WriteHeaders(res, answer);
            auto body = std::make_shared<std::string>(std::move(answer.body));
            const auto pause = duration<double>(fault->seconds);
            res.set_content_provider(body->size(), answer.contentType,
                                     [this, body, pause](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset > 0 && !m_stop.sleepFor(pause))
                                             return false;
                                         if (sink.write(body->data() + offset, 1))
                                             return true;
                                         m_holds.noteClientLeft();
                                         return false;
                                     });
            return;
        }
        if (fault && fault->kind == FaultKind::Big) {
            WriteHeaders(res, answer);
            auto padded = std::make_shared<PaddedPage>(std::move(answer.body),
                                                       static_cast<size_t>(fault->megabytes) * 1024 * 1024);
            res.set_content_provider(padded->size(), answer.contentType,
                                     [padded](size_t offset, size_t length, httplib::DataSink &sink) {
                                         std::string chunk;
                                         padded->read(offset, std::min(length, kChunkBytes), chunk);
                                         return sink.write(chunk.data(), chunk.size());
                                     });
            return;
        }
        Write(res, answer);
    }

    // Pages are asked again every time; static files say how long they keep.
    static void WriteHeaders(httplib::Response &res, const PageResponse &page)
    {
        res.status = page.status;
        const bool ownCaching = std::any_of(page.headers.begin(), page.headers.end(),
                                            [](const auto &header) { return header.first == "Cache-Control"; });
        if (!ownCaching)
            res.set_header("Cache-Control", "no-cache");
        for (const auto &[name, value] : page.headers)
            res.headers.emplace(name, value);
    }

    static void Write(httplib::Response &res, const PageResponse &page)
    {
        WriteHeaders(res, page);
        if (page.status != 304) // "not modified" has no body
            res.set_content(page.body, page.contentType);
    }

    ServerOptions m_options;
    ConnectionPool *m_pool = nullptr; // owned by the listening loop
    DemoSite m_site;
    StopSignal m_stop;
    HoldGate m_holds;
};

ForumServer::ForumServer(ServerOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options)))
{
}

ForumServer::~ForumServer() = default;

int ForumServer::bind()
{
    const int port = m_impl->options().port;
    const int bound = port == 0 ? m_impl->bind_to_any_port("127.0.0.1")
                                : (m_impl->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0)
        m_impl->widenAcceptQueue();
    return bound;
}

bool ForumServer::run()
{
    const bool ok = m_impl->listen_after_bind();
    m_finished = true;
    return ok;
}

void ForumServer::stop()
{
    m_impl->stopAll();
}

} // namespace tolva
