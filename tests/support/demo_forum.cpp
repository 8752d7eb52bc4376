#include "demo_forum.h"

#include <QElapsedTimer>
#include <csignal>
#include <sys/prctl.h>

namespace kestrova::test {
namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;

QString hostUrl(const char *name, int port)
{
    return QStringLiteral("http://%1.localhost:%2").arg(QLatin1String(name)).arg(port);
}

} // namespace

DemoForum::DemoForum() = default;

DemoForum::~DemoForum()
{
    stop();
}

bool DemoForum::start(const QStringList &extraArgs)
{
    stop();
    const QString binary = qEnvironmentVariable("KESTROVA_FORUM_BINARY");
    if (binary.isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(binary);
    process->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArgs);
    // The server's request log (--verbose) and errors go to the test's stderr.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies does not leave its server behind.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    if (!process->waitForStarted(kStartTimeoutMs))
        return false;

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kStartTimeoutMs) {
        while (process->canReadLine()) {
            const QByteArray line = process->readLine().trimmed();
            static const QByteArray prefix("listening on port ");
            if (!line.startsWith(prefix))
                continue;
            bool ok = false;
            const int port = line.mid(prefix.size()).toInt(&ok);
            if (ok && port > 0) {
                m_port = port;
                m_process = std::move(process);
                return true;
            }
        }
        if (process->state() != QProcess::Running)
            break;
        process->waitForReadyRead(static_cast<int>(qMax<qint64>(1, kStartTimeoutMs - timer.elapsed())));
    }
    process->kill();
    process->waitForFinished(kStopTimeoutMs);
    return false;
}

void DemoForum::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(kStopTimeoutMs)) {
                m_process->kill();
                m_process->waitForFinished(kStopTimeoutMs);
            }
        }
        m_process.reset();
    }
    m_port = 0;
}

QString DemoForum::forumHost() const
{
    return QStringLiteral("tolva.localhost:%1").arg(m_port);
}

QString DemoForum::forumBaseUrl() const
{
    return QStringLiteral("http://") + forumHost();
}

QString DemoForum::boardServerUrl() const
{
    return hostUrl("bbs.tolva", m_port) + QLatin1Char('/');
}

QString DemoForum::portalHomeUrl() const
{
    return hostUrl("portal", m_port) + QLatin1Char('/');
}

QString DemoForum::makerUrl() const
{
    return hostUrl("maker", m_port);
}

QString DemoForum::playerPopupPrefix() const
{
    return hostUrl("live", m_port) + QStringLiteral("/opentv/opentv_pop.asp?");
}

void DemoForum::exportHostEnvironment() const
{
    ExportForumHosts(m_port);
}

void ExportForumHosts(int port)
{
    qputenv("KESTROVA_FORUM_HOST", QByteArrayLiteral("tolva.localhost:") + QByteArray::number(port));
    qputenv("KESTROVA_BOARD_SERVER_URL", (hostUrl("bbs.tolva", port) + QLatin1Char('/')).toUtf8());
    qputenv("KESTROVA_PORTAL_HOME_URL", (hostUrl("portal", port) + QLatin1Char('/')).toUtf8());
    qputenv("KESTROVA_MAKER_URL", hostUrl("maker", port).toUtf8());
    qputenv("KESTROVA_PLAYER_POPUP_PREFIX", (hostUrl("live", port) + QStringLiteral("/opentv/opentv_pop.asp?")).toUtf8());
}

} // namespace kestrova::test
