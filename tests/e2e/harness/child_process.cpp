/*
 * Ties helper processes to the test: it sets a death signal in the child, waits boundedly for the
 * first output line, and stops a process with terminate first and kill second.
 */
#include "child_process.h"

#include <csignal>
#include <sys/prctl.h>

#include "wait_until.h"

namespace kestrova::e2e {

void EndWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so the death signal is set on the
    // child itself.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

QByteArray ReadFirstLine(QProcess &process)
{
    // Only a process that never says anything is given up on.
    const int guardMs = int(std::chrono::milliseconds(test::kHangGuard).count());
    // Waits again after each burst of output. It gives up only when a whole guard period passes
    // without data, when a line is complete, or when the process stops.
    while (!process.canReadLine() && process.state() == QProcess::Running && process.waitForReadyRead(guardMs)) {
    }
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

void StopProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // In the worst case this waits twice graceMs.
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

} // namespace kestrova::e2e
