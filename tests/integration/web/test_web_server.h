#pragma once
// A small HTTP (or HTTPS) server on loopback for the rendering-layer tests:
// pages registered by path, optional response delays, and a log of the paths
// requested. Runs on its own thread for the life of the object.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace kestrova::test {

class TestWebServer {
public:
    // With a certificate and key file: an HTTPS server.
    explicit TestWebServer(const QString &certFile = {}, const QString &keyFile = {});
    ~TestWebServer();

    bool start();
    int port() const { return m_port; }
    // "http://HOST:PORT" + path; host 127.0.0.1 unless given (a second host
    // name such as "other.localhost" is another origin on the same server).
    QString url(const QString &path, const QString &host = QStringLiteral("127.0.0.1")) const;

    void setPage(const QString &path, const QByteArray &body,
                 const QByteArray &contentType = "text/html; charset=utf-8", int delayMs = 0);
    void setRedirect(const QString &path, const QString &location);
    // A body sent in two halves, the second only after releaseHeldBodies():
    // a download of it keeps running until then.
    void setHeldPage(const QString &path, const QByteArray &body, const QByteArray &contentType);
    void releaseHeldBodies() { m_released = true; }
    // How often a path (without query) was requested.
    int requestCount(const QString &path) const;

private:
    struct Page {
        QByteArray body;
        QByteArray contentType;
        int delayMs = 0;
        QString redirect;
        bool held = false;
    };
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_https = false;
    mutable std::mutex m_mutex;
    std::map<QString, Page> m_pages;
    std::map<QString, int> m_counts;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_stopping{false};
};

} // namespace kestrova::test
