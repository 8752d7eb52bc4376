#pragma once
// The helper processes of a test (Xvfb, dbus-daemon, the program): they end
// with the test, even when it crashes.
#include <QProcess>

namespace kestrova::e2e {

// The kernel stops the child when the test process dies.
void EndWithParent(QProcess &process);
// Reads one line of the process's standard output, waiting until it comes.
QByteArray ReadFirstLine(QProcess &process);
// Stops a child process: SIGTERM, then SIGKILL when it does not end in time.
void StopProcess(QProcess &process, int graceMs = 3000);

} // namespace kestrova::e2e
