#include "x_display.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QUuid>
#include <csignal>
#include <sys/prctl.h>

namespace kestrova::e2e {
namespace {

constexpr int kStartTimeoutMs = 15000;

// A child that outlives a crashed test is stopped by the kernel.
void DieWithParent(QProcess &process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Reads one line from the process's stdout, waiting up to the time-out.
QByteArray ReadFirstLine(QProcess &process, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.canReadLine())
            return process.readLine().trimmed();
        if (process.state() != QProcess::Running)
            break;
        process.waitForReadyRead(100);
    }
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

} // namespace

void StopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

XDisplay::~XDisplay()
{
    stop();
}

bool XDisplay::start(int width, int height)
{
    stop();
    m_process = std::make_unique<QProcess>();
    DieWithParent(*m_process);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_process->waitForStarted(kStartTimeoutMs))
        return false;
    bool ok = false;
    const int number = ReadFirstLine(*m_process, kStartTimeoutMs).toInt(&ok);
    if (!ok || !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
        stop();
        return false;
    }
    m_name = QStringLiteral(":%1").arg(number);
    m_width = width;
    m_height = height;
    return true;
}

void XDisplay::stop()
{
    if (m_process)
        StopProcess(*m_process);
    m_process.reset();
    m_name.clear();
}

SessionBus::~SessionBus()
{
    stop();
}

bool SessionBus::start(const QString &runtimeDir, const QString &display)
{
    stop();
    m_process = std::make_unique<QProcess>();
    DieWithParent(*m_process);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_process->setProcessEnvironment(env);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_process->waitForStarted(kStartTimeoutMs))
        return false;
    m_address = QString::fromUtf8(ReadFirstLine(*m_process, kStartTimeoutMs));
    if (m_address.isEmpty()) {
        stop();
        return false;
    }
    return true;
}

QString SessionBus::accessibilityBusAddress()
{
    if (!m_a11yAddress.isEmpty() || m_address.isEmpty())
        return m_a11yAddress;
    const QString connectionName = QStringLiteral("e2e-session-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, connectionName);
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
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
    m_address.clear();
    m_a11yAddress.clear();
}

} // namespace kestrova::e2e
