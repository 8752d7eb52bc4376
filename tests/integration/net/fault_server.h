#pragma once
// A small HTTP server on 127.0.0.1 for the client and fetch-thread tests:
// pages set by the test, plus routes that misbehave on purpose.
//
//   /bytes/N        N bytes of PatternBytes(N), with a Content-Length
//   /stream/N       N bytes of the pattern without a length, in 4 KiB writes;
//                   streamBytesWritten() tells how far it got
//   /stall-head     sends nothing until the test ends
//   /stall-body     announces 100000 bytes, sends 1000, then stalls
//   /drop           announces 10000 bytes, sends 3000, then closes
//   /echo-cookie    the request's Cookie header as the body
//   anything set with setPage(), or 404
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kestrova::test {

// Deterministic non-zero bytes: byte i is 'A' + i % 26 (no zero byte);
// `from` starts the pattern further on.
std::string PatternBytes(size_t n, size_t from = 0);

struct RecordedRequest {
    std::string method;
    std::string target; // path with query, as sent
    std::string version;
    httplib::Headers headers;
    std::string header(const std::string &name) const;
};

class FaultServer {
public:
    FaultServer();
    ~FaultServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:PORT" (no trailing slash).
    std::string baseUrl() const;

    struct Page {
        Page(std::string body = {}, int status = 200) : body(std::move(body)), status(status) {}
        std::string body;
        int status = 200;
        httplib::Headers headers;
        bool stall = false;   // answer nothing until the test ends
        bool trickle = false; // send the body one byte every 50 ms
    };
    // Serves `page` for the exact request target (path with query).
    void setPage(const std::string &target, Page page);
    void setPage(const std::string &target, std::string body) { setPage(target, Page{std::move(body)}); }

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    void clearRequests();

    // Bytes the last /stream/N response managed to write, and whether it ended.
    size_t streamBytesWritten() const { return m_streamWritten; }
    bool streamFinished() const { return m_streamFinished; }
    // Number of stalling responses now waiting.
    int stalling() const { return m_stalling; }

private:
    void stallUntilReleased();

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_released{false};
    std::atomic<int> m_stalling{0};
    std::atomic<size_t> m_streamWritten{0};
    std::atomic<bool> m_streamFinished{false};

    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    std::vector<RecordedRequest> m_requests;
};

} // namespace kestrova::test
