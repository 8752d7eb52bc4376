/*
 * Runs a private dbus-daemon as a child process and hands out its address and, on request, the
 * accessibility bus address it brokers. start launches the daemon and takes the first line it
 * prints as the bus address. accessibilityBusAddress asks org.a11y.Bus over a short-lived named
 * connection and caches the answer. stop ends the process and clears both addresses, and start and
 * the destructor both call it first, so one SessionBus holds at most one daemon.
 */
#include "session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QUuid>

#include "child_process.h"
#include "wait_until.h"

namespace kestrova::e2e {
namespace {
// The hang guard as an int millisecond count, the form QProcess waits take.
const int kStartGuardMs = int(std::chrono::milliseconds(test::kHangGuard).count());
} // namespace

SessionBus::~SessionBus()
{
    stop();
}

bool SessionBus::start(const QString &runtimeDir, const QString &display)
{
    // Restarting drops any earlier daemon and its cached addresses before a new one is made.
    stop();
    m_process = std::make_unique<QProcess>();
    EndWithParent(*m_process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("DISPLAY"), display);
    // Processes the daemon starts inherit this environment, so dropping the inherited address
    // keeps them off the outer session bus.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_process->setProcessEnvironment(env);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // --nofork keeps the daemon as this child, so stop can end it; --print-address=1 writes its
    // address to standard output.
    m_process->start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_process->waitForStarted(kStartGuardMs))
        return false;
    // An empty first line means no address was read, and the daemon is stopped so a half-started
    // bus does not linger.
    m_address = QString::fromUtf8(ReadFirstLine(*m_process));
    if (m_address.isEmpty()) {
        stop();
        return false;
    }
    return true;
}

QString SessionBus::accessibilityBusAddress()
{
    // The answer is cached after the first success; with no session bus there is nothing to ask.
    if (!m_a11yAddress.isEmpty() || m_address.isEmpty())
        return m_a11yAddress;
    const QString connectionName = QStringLiteral("e2e-session-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The connection handle lives only in this block, so it is gone before disconnectFromBus
        // releases the name.
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, connectionName);
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        // An error or timeout leaves the cache empty, so a later call asks again.
        const QDBusReply<QString> reply = bus.call(call, QDBus::Block, 10000);
        if (reply.isValid())
            m_a11yAddress = reply.value();
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return m_a11yAddress;
}

void SessionBus::stop()
{
    // The accessibility bus launcher ends with the session bus it serves.
    if (m_process)
        StopProcess(*m_process);
    m_process.reset();
    // With both addresses cleared, the accessors report no bus until the next start succeeds.
    m_address.clear();
    m_a11yAddress.clear();
}

} // namespace kestrova::e2e
