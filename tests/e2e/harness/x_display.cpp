/*
 * Runs a private Xvfb server and reads back its screen. start makes a temporary directory for the
 * framebuffer file and launches Xvfb, which picks its own display number. The server is accepted
 * only once that number has a socket under /tmp/.X11-unix. grab decodes the file in that
 * directory, and stop ends the server and removes the directory.
 */
#include "x_display.h"

#include <QFile>

#include "child_process.h"
#include "wait_until.h"
#include "xwd_image.h"

namespace kestrova::e2e {
namespace {
const int kStartGuardMs = int(std::chrono::milliseconds(test::kHangGuard).count());
} // namespace

XDisplay::~XDisplay()
{
    stop();
}

bool XDisplay::start(int width, int height)
{
    stop();
    // Xvfb writes its screen file into this directory through -fbdir; resetting it in stop removes
    // the file as well.
    m_framebufferDir = std::make_unique<QTemporaryDir>();
    if (!m_framebufferDir->isValid())
        return false;
    m_process = std::make_unique<QProcess>();
    EndWithParent(*m_process);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-fbdir"),
                      m_framebufferDir->path()});
    if (!m_process->waitForStarted(kStartGuardMs))
        return false;
    bool ok = false;
    // -displayfd 1 makes Xvfb print its chosen number on standard output: 3 gives the name ":3". A
    // non-number or a missing socket means the server is not usable.
    const int number = ReadFirstLine(*m_process).toInt(&ok);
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
    m_framebufferDir.reset();
    m_name.clear();
}

QImage XDisplay::grab() const
{
    if (!m_framebufferDir)
        return {};
    // The screen-0 file holds an XWD dump, which is missing or unreadable before the server has
    // written it.
    QFile screen(m_framebufferDir->path() + QStringLiteral("/Xvfb_screen0"));
    if (!screen.open(QIODevice::ReadOnly))
        return {};
    return ImageFromXwd(screen.readAll());
}

} // namespace kestrova::e2e
