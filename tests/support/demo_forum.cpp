/*
 * Runs an external forum server, named by KESTROVA_FORUM_BINARY, as a child process on a port it
 * chooses, and derives the program's host addresses from that port. start reads the child's stdout
 * until it announces its port; stop terminates it, falling back to kill, and the destructor calls
 * stop. ask speaks raw HTTP/1.0 to the child over a blocking loopback socket, which held and
 * releaseHeld use to query and release the server's held responses. ExportForumHosts writes the
 * same addresses into environment variables for a given port.
 */
#include "demo_forum.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "wait_until.h"

namespace kestrova::test {
namespace {

constexpr int kStopTimeoutMs = 5000;
// The shared hang guard in milliseconds bounds the child's start and each wait for its output.
const int kStartGuardMs = int(std::chrono::milliseconds(kHangGuard).count());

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
    // Any earlier child is stopped first, so one object holds at most one server.
    stop();
    const QString binary = qEnvironmentVariable("KESTROVA_FORUM_BINARY");
    if (binary.isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(binary);
    // Port 0 lets the child choose a free port, which is learned from its output.
    process->setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + extraArgs);
    // The server's request log (--verbose) and errors go to the test's stderr.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test that dies does not leave its server behind.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start();
    if (!process->waitForStarted(kStartGuardMs))
        return false;

    // Only a server that never comes up is given up on.
    for (;;) {
        // canReadLine guards readLine so only whole lines are parsed; lines before the
        // announcement are skipped.
        while (process->canReadLine()) {
            const QByteArray line = process->readLine().trimmed();
            static const QByteArray prefix("listening on port ");
            if (!line.startsWith(prefix))
                continue;
            bool ok = false;
            // "listening on port 43121" gives 43121; a non-number or 0 is ignored and reading
            // continues.
            const int port = line.mid(prefix.size()).toInt(&ok);
            if (ok && port > 0) {
                m_port = port;
                m_process = std::move(process);
                return true;
            }
        }
        // The loop gives up only if the child exits or prints nothing for a whole guard period.
        if (process->state() != QProcess::Running || !process->waitForReadyRead(kStartGuardMs))
            break;
    }
    // A child that never announced a port is killed so it does not outlive the failed start.
    process->kill();
    process->waitForFinished(kStopTimeoutMs);
    return false;
}

void DemoForum::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            // A polite terminate first; kill follows only if the child is still running after 5
            // seconds.
            m_process->terminate();
            if (!m_process->waitForFinished(kStopTimeoutMs)) {
                m_process->kill();
                m_process->waitForFinished(kStopTimeoutMs);
            }
        }
        m_process.reset();
    }
    // The port reads 0 after stop or when no server runs.
    m_port = 0;
}

QString DemoForum::forumHost() const
{
    // Port 43121 gives "tolva.localhost:43121"; the other hosts are built the same way on the same
    // port.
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

QByteArray DemoForum::ask(const char *path) const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    // SO_RCVTIMEO bounds each recv, so a silent server cannot hang the read loop.
    const timeval guard{std::chrono::seconds(kHangGuard).count(), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(m_port));
    QByteArray answer;
    // HTTP/1.0 lets the server close after its reply, which is what ends the recv loop.
    const QByteArray request = QByteArray("GET ") + path + " HTTP/1.0\r\nHost: tolva.localhost\r\n\r\n";
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
    }
    ::close(fd);
    const qsizetype body = answer.indexOf("\r\n\r\n");
    // Headers are dropped; no reply, or one without a blank line, gives an empty body.
    return body < 0 ? QByteArray() : answer.mid(body + 4);
}

DemoForum::Held DemoForum::held() const
{
    // An unparseable reply gives an empty object, so each missing field reads as -1.
    const QJsonObject o = QJsonDocument::fromJson(ask("/__held")).object();
    return {o.value(QLatin1String("held")).toInteger(-1), o.value(QLatin1String("holding")).toInteger(-1),
            o.value(QLatin1String("released")).toInteger(-1), o.value(QLatin1String("leftByClient")).toInteger(-1)};
}

void DemoForum::releaseHeld() const
{
    ask("/__release");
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
