#pragma once
// The sites the program talks to, played by one small HTTP server on loopback
// (its own thread): every host name of the program points at it. Pages are
// registered by path; every other path gets a small empty page. Requests are
// logged with their query, so a test sees where the program went.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace kestrova::test {

class LoopbackSite {
public:
    LoopbackSite();
    ~LoopbackSite();

    bool start();
    int port() const { return m_port; }
    // Points the program's host names (KESTROVA_* variables) at this server.
    void exportHostEnvironment() const;
    // "http://127.0.0.1:PORT" + path: an address of no forum kind.
    QString plainUrl(const QString &path) const;

    void setPage(const QString &path, const QByteArray &html);
    // Request targets (path and query, as sent), oldest first.
    QStringList requests() const;
    void clearRequests();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<QString, QByteArray> m_pages;
    QStringList m_requests;
};

// The one site of the test process, started before the first test.
LoopbackSite &Site();

} // namespace kestrova::test
