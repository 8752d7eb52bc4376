/*
 * Plays every site of the program with one HTTP server on a loopback port, run on its own thread.
 * Each GET gets the page registered for its path, or a small empty page, and its target is logged
 * under the mutex that also guards the pages, since tests read and write both from another thread.
 * A global test environment makes and starts the one server before the first test, exports the
 * host variables, and deletes it after the last; Site() hands it out.
 */
#include "loopback_site.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

namespace kestrova::test {

LoopbackSite::LoopbackSite()
    : m_server(std::make_unique<httplib::Server>())
{
    // Pages are looked up by path alone, but the log keeps the query: "/read?id=1" is logged whole
    // and answered with the page set for "/read".
    m_server->Get(R"(/.*)", [this](const httplib::Request &req, httplib::Response &res) {
        QByteArray body = "<!DOCTYPE html><html><head><title>empty</title></head><body><p>empty</p></body></html>";
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests << QString::fromStdString(req.target);
            const auto it = m_pages.find(QString::fromStdString(req.path));
            if (it != m_pages.end())
                body = it->second;
        }
        // Asks the client to keep no copy, so a later load reaches the server again, is logged,
        // and sees a page set since.
        res.set_header("Cache-Control", "no-store");
        res.set_content(body.toStdString(), "text/html; charset=utf-8");
    });
}

LoopbackSite::~LoopbackSite()
{
    // The thread exists only after start(); stop() must come first, or the listen loop never
    // returns and join() hangs.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

bool LoopbackSite::start()
{
    m_port = m_server->bind_to_any_port("127.0.0.1");
    // bind_to_any_port gives a free port, or a value below one when binding fails.
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop that comes before the accept loop runs would be lost, and the
    // loop would never end.
    for (int i = 0; i < 500 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_server->is_running();
}

void LoopbackSite::exportHostEnvironment() const
{
    const QByteArray port = QByteArray::number(m_port);
    qputenv("KESTROVA_FORUM_HOST", "tolva.localhost:" + port);
    qputenv("KESTROVA_BOARD_SERVER_URL", "http://bbs.tolva.localhost:" + port + "/");
    qputenv("KESTROVA_PORTAL_HOME_URL", "http://portal.localhost:" + port + "/");
    qputenv("KESTROVA_MAKER_URL", "http://maker.localhost:" + port);
    qputenv("KESTROVA_PLAYER_POPUP_PREFIX", "http://live.localhost:" + port + "/opentv/opentv_pop.asp?");
}

QString LoopbackSite::plainUrl(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void LoopbackSite::setPage(const QString &path, const QByteArray &html)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = html;
}

QStringList LoopbackSite::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackSite::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

namespace {

LoopbackSite *g_site = nullptr;

// Started inside RUN_ALL_TESTS, after the test main has made the application,
// and before anything reads the host names (they are read once).
class SiteEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        g_site = new LoopbackSite;
        ASSERT_TRUE(g_site->start());
        g_site->exportHostEnvironment();
    }
    void TearDown() override
    {
        delete g_site;
        g_site = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new SiteEnvironment);

} // namespace

LoopbackSite &Site()
{
    // Null before the environment's SetUp and after its TearDown.
    return *g_site;
}

} // namespace kestrova::test
