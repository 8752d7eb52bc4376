/*
 * A local HTTP server built on cpp-httplib for fault tests: it serves fixed routes with patterned
 * bodies, chunked streams, stalls, dropped connections and a cookie echo, plus pages a test
 * registers by target. Before routing, every request is recorded under m_mutex so tests can
 * inspect it. The constructor binds a free loopback port and listens on its own thread. The
 * destructor sets m_released so any stalled or trickling handler returns, then stops the server
 * and joins the thread.
 */
#include "fault_server.h"

#include <chrono>
#include <stdexcept>
#include <strings.h>

namespace kestrova::test {

namespace {

// Upper bound of a stall: the server is released when the test ends anyway.
constexpr auto kMaxStall = std::chrono::seconds(60);

// Reads the first capture group of the route's pattern; for example, "/bytes/42" gives 42. Without
// a capture it gives 0.
size_t SizeFromPath(const httplib::Request &req)
{
    return req.matches.size() > 1 ? std::stoul(req.matches[1].str()) : 0;
}

} // namespace

// Repeats A to Z starting at letter from % 26; for example, PatternBytes(3, 25) is "ZAB". Passing
// the body offset lets any chunk match the same slice of one whole body.
std::string PatternBytes(size_t n, size_t from)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = char('A' + (from + i) % 26);
    return bytes;
}

// Compares names case-insensitively and returns the first match, or an empty string if none
// matches.
std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

FaultServer::FaultServer()
{
    m_server.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &) {
        std::lock_guard lock(m_mutex);
        m_requests.push_back({req.method, req.target, req.version, req.headers});
        // Returning Unhandled lets normal routing go on after the request is recorded.
        return httplib::Server::HandlerResponse::Unhandled;
    });

    m_server.Get(R"(/bytes/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(PatternBytes(SizeFromPath(req)), "application/octet-stream");
    });

    // Without a declared length the body is sent chunked. m_streamWritten counts the bytes
    // accepted so far, and the releaser sets m_streamFinished however the stream ends; both are
    // reset on each request.
    m_server.Get(R"(/stream/(\d+))", [this](const httplib::Request &req, httplib::Response &res) {
        const size_t total = SizeFromPath(req);
        m_streamWritten = 0;
        m_streamFinished = false;
        res.set_content_provider(
            "application/octet-stream",
            [this, total](size_t offset, httplib::DataSink &sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                // The body is sent in pieces of at most 4096 bytes; 10000 bytes go as 4096, 4096
                // and 1808, followed by done().
                const size_t n = std::min<size_t>(4096, total - offset);
                const std::string piece = PatternBytes(n, offset);
                // A failed write means the client has gone; returning false ends the provider.
                if (!sink.write(piece.data(), n))
                    return false;
                m_streamWritten += n;
                return true;
            },
            [this](bool) { m_streamFinished = true; });
    });

    m_server.Get("/stall-head", [this](const httplib::Request &, httplib::Response &res) {
        stallUntilReleased();
        res.set_content("late", "text/plain");
    });

    m_server.Get("/stall-body", [this](const httplib::Request &, httplib::Response &res) {
        // Declares 100000 bytes, sends the first 1000, then waits for release and aborts the rest
        // of the body.
        res.set_content_provider(100000, "application/octet-stream",
                                 [this](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset == 0) {
                                         const std::string head = PatternBytes(1000);
                                         return sink.write(head.data(), head.size());
                                     }
                                     stallUntilReleased();
                                     return false;
                                 });
    });

    m_server.Get("/drop", [](const httplib::Request &, httplib::Response &res) {
        // Declares 10000 bytes but sends only 3000 before failing the provider, so the client sees
        // a short body.
        res.set_content_provider(10000, "application/octet-stream",
                                 [](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset > 0)
                                         return false; // closes the connection mid-body
                                     const std::string head = PatternBytes(3000);
                                     return sink.write(head.data(), head.size());
                                 });
    });

    m_server.Get("/echo-cookie", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });

    // Every other target: the pages the test set.
    m_server.Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
        Page page;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_pages.find(req.target);
            if (it == m_pages.end()) {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            // The page is copied under the lock, then stalled and served outside it, so setPage
            // and other requests are not blocked meanwhile.
            page = it->second;
        }
        if (page.stall)
            stallUntilReleased();
        res.status = page.status;
        for (const auto &[key, value] : page.headers)
            res.headers.emplace(key, value);
        // Sends one byte per call, sleeping 50 ms before each byte after the first, so a 10-byte
        // body takes about 450 ms. Release stops it early.
        if (page.trickle) {
            auto body = std::make_shared<std::string>(std::move(page.body));
            res.set_content_provider(body->size(), "text/html; charset=utf-8",
                                     [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset > 0)
                                             std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                         if (m_released)
                                             return false;
                                         return sink.write(body->data() + offset, 1);
                                     });
            return;
        }
        res.set_content(page.body, "text/html; charset=utf-8");
    });

    // Port 0 style binding picks a free port; a non-positive result means binding failed.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server could not bind");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Spins until the listener is running, so baseUrl is usable as soon as the constructor
    // returns.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FaultServer::~FaultServer()
{
    // Release is set before stop() so stalled handlers return; otherwise join would wait up to
    // kMaxStall.
    m_released = true;
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FaultServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FaultServer::setPage(const std::string &target, Page page)
{
    std::lock_guard lock(m_mutex);
    m_pages[target] = std::move(page);
}

std::vector<RecordedRequest> FaultServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t FaultServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void FaultServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void FaultServer::stallUntilReleased()
{
    // m_stalling counts handlers currently stalled. Each one polls every 5 ms until release or
    // kMaxStall.
    ++m_stalling;
    const auto until = std::chrono::steady_clock::now() + kMaxStall;
    while (!m_released && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    --m_stalling;
}

} // namespace kestrova::test
