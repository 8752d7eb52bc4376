/*
 * Serves registered pages from an httplib server that listens on a loopback port on its own
 * thread. A single catch-all GET handler copies the path's page and bumps its count under the
 * mutex, then answers 404, sleeps the page's delay, redirects, or sends the body; a held page
 * sends its first half at once and stalls the second until releaseHeldBodies or destruction. The
 * setters replace a path's entry and may be called while the server runs. start must succeed
 * before url yields a usable port.
 */
#include "test_web_server.h"

#include <httplib.h>

#include <QFile>
#include <chrono>

namespace kestrova::test {

TestWebServer::TestWebServer(const QString &certFile, const QString &keyFile)
{
    if (!certFile.isEmpty()) {
        // encodeName gives the local 8-bit file names that httplib's char* constructor takes.
        m_server = std::make_unique<httplib::SSLServer>(QFile::encodeName(certFile).constData(),
                                                        QFile::encodeName(keyFile).constData());
        m_https = true;
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    // One request per connection: stopping the server then never waits for an idle keep-alive.
    m_server->set_keep_alive_max_count(1);
    // The pattern matches every path, so every GET arrives here.
    m_server->Get(R"(/.*)", [this](const httplib::Request &req, httplib::Response &res) {
        const QString path = QString::fromStdString(req.path);
        Page page;
        bool found = false;
        {
            // The page is copied under the lock so the sleep and sending below run without holding
            // it, leaving setters and requestCount free meanwhile.
            std::lock_guard<std::mutex> lock(m_mutex);
            // Counted before lookup, so unknown paths that get 404 are counted too.
            ++m_counts[path];
            auto it = m_pages.find(path);
            if (it != m_pages.end()) {
                page = it->second;
                found = true;
            }
        }
        if (!found) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (page.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(page.delayMs));
        if (!page.redirect.isEmpty()) {
            res.set_redirect(page.redirect.toStdString());
            return;
        }
        res.set_header("Cache-Control", "no-store");
        if (page.held) {
            auto body = std::make_shared<std::string>(page.body.toStdString());
            res.set_content_provider(
                body->size(), page.contentType.toStdString(),
                [this, body](size_t offset, size_t, httplib::DataSink &sink) {
                    // A 10-byte body: the call at offset 0 writes bytes 0 to 4 (half is 5); the
                    // call at offset 5 waits in 10 ms steps until release, stopping or an
                    // unwritable sink, then writes bytes 5 to 9, or returns false to abort when
                    // not released.
                    const size_t half = body->size() / 2;
                    if (offset < half)
                        return sink.write(body->data() + offset, half - offset);
                    while (!m_released && !m_stopping && sink.is_writable())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (!m_released)
                        return false;
                    return sink.write(body->data() + offset, body->size() - offset);
                });
            return;
        }
        res.set_content(page.body.toStdString(), page.contentType.toStdString());
    });
}

TestWebServer::~TestWebServer()
{
    // Set before stop so a held body's wait loop ends and the listening thread can finish.
    m_stopping = true;
    // The thread exists only after a start that bound a port.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

bool TestWebServer::start()
{
    // A port of zero or below means binding failed and no thread is started.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    for (int i = 0; i < 2000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // False if the server is still not running after about two seconds of polling.
    return m_server->is_running();
}

QString TestWebServer::url(const QString &path, const QString &host) const
{
    return QStringLiteral("%1://%2:%3%4").arg(m_https ? "https" : "http", host).arg(m_port).arg(path);
}

void TestWebServer::setHeldPage(const QString &path, const QByteArray &body, const QByteArray &contentType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = Page{body, contentType, 0, {}, true};
}

void TestWebServer::setPage(const QString &path, const QByteArray &body, const QByteArray &contentType, int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = Page{body, contentType, delayMs, {}};
}

void TestWebServer::setRedirect(const QString &path, const QString &location)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The body stays empty; the handler checks the redirect before sending any body.
    m_pages[path] = Page{{}, {}, 0, location};
}

int TestWebServer::requestCount(const QString &path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_counts.find(path);
    // A path never requested counts 0.
    return it == m_counts.end() ? 0 : it->second;
}

} // namespace kestrova::test
