#pragma once
// The tests' HTTP (or HTTPS) server on 127.0.0.1, on its own thread for the
// life of the object: the pages a test sets, answers that misbehave on
// purpose, and a log of every request. Host names of the program (and any
// other "*.localhost" name) reach it on its port.
//
// A request is answered by the page set for its exact target (path and
// query), else by the page set for its path, else by the fallback page
// (404 unless set). Besides, some routes always misbehave the same way:
//
//   /bytes/N        N bytes of PatternBytes(N), with a Content-Length
//   /stream/N       N bytes of the pattern without a length, in 4 KiB writes;
//                   streamBytesWritten() tells how far it got
//   /stall-head     sends nothing until the server ends or the client leaves
//   /stall-body     announces 100000 bytes, sends 1000, then stalls
//   /drop           announces 10000 bytes, sends 3000, then closes
//   /echo-cookie    the request's Cookie header as the body
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kestrova::test {

// Deterministic non-zero bytes: byte i is 'A' + i % 26; `from` starts the
// pattern further on.
QByteArray PatternBytes(qsizetype n, qsizetype from = 0);

// A loopback port on which nothing listens: connections to it are refused.
int RefusingPort();

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QByteArray method;
    QString target; // path with query, as sent
    QByteArray version;
    HeaderList headers;
    int remotePort = 0; // the client's end: one per connection
    // The first header of that name (any case); empty when there is none.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

class LoopbackServer {
public:
    // How an answer misbehaves.
    enum class Fault {
        None,
        Stall,   // nothing at all until the server ends or the client leaves
        Trickle, // the body one byte every 50 ms
        Hold,    // the first half of the body; the rest after releaseHeldBodies()
        Hangup,  // the connection closes without an answer
    };
    struct Page {
        Page(QByteArray body = {}, int status = 200) : body(std::move(body)), status(status) {}
        QByteArray body;
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        HeaderList headers;
        int delayMs = 0; // the answer starts this much later
        Fault fault = Fault::None;
    };

    // With a certificate and key file: an HTTPS server.
    explicit LoopbackServer(const QString &certFile = {}, const QString &keyFile = {});
    ~LoopbackServer(); // ends stalls and held bodies, then stops
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // Binds a free port and starts answering; false when that fails.
    bool start();
    int port() const { return m_port; }
    // "http://HOST:PORT" + path ("https" for an HTTPS server); another host
    // name such as "other.localhost" is another origin on the same server.
    QString url(const QString &path = {}, const QString &host = QStringLiteral("127.0.0.1")) const;
    // Points the program's host names (the KESTROVA_* variables) at this
    // server, under the demo forum's names. Call before they are first read.
    void exportHostEnvironment() const;

    void setPage(const QString &target, Page page);
    void setPage(const QString &target, const QByteArray &body,
                 const QByteArray &contentType = "text/html; charset=utf-8", int delayMs = 0);
    void setRedirect(const QString &target, const QString &location);
    void setFallback(Page page);
    void releaseHeldBodies() { m_released = true; }

    // Every request so far, oldest first; their targets alone.
    std::vector<RecordedRequest> requests() const;
    QStringList targets() const;
    int requestCount() const;
    // Connections that carried those requests.
    int connectionCount() const;
    // Requests of that path, whatever their query.
    int requestCount(const QString &path) const;
    void clearRequests();

    // Bytes the last /stream/N answer managed to write, and whether it ended.
    size_t streamBytesWritten() const { return m_streamWritten; }
    bool streamFinished() const { return m_streamFinished; }
    // Answers now stalling, and stalls that ended because the client closed
    // its connection (a client that gave up or was stopped).
    int stalling() const { return m_stalling; }
    int stallsLeftByClient() const { return m_stallsLeft; }

private:
    void addRoutes();
    // False when the client left.
    bool stallUntilEnd(int remotePort);
    Page pageFor(const QString &target, const QString &path) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_https = false;
    std::atomic<bool> m_ending{false};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_stalling{0};
    std::atomic<int> m_stallsLeft{0};
    std::atomic<size_t> m_streamWritten{0};
    std::atomic<bool> m_streamFinished{false};

    mutable std::mutex m_mutex;
    std::map<QString, Page> m_pages;
    Page m_fallback;
    std::vector<RecordedRequest> m_requests;
};

} // namespace kestrova::test
