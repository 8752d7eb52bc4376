#pragma once
// Every test process runs with its own settings and data locations, so tests
// never read or write the user's real files and never see each other's.
#include <QString>

namespace kestrova::test {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and KESTROVA_DATA_DIR
// at fresh directories under one temporary root, removed at process exit.
void IsolateEnvironment();
// Removes the temporary root (also done at normal process exit).
void RemoveTestRoot();
// Ends the test process at once with the tests' result, after removing the
// temporary root: teardown of engines and threads can never hang a finished run.
[[noreturn]] void ExitTestProcess(int result);
// The temporary root made by IsolateEnvironment().
QString TestRoot();
// A fresh empty directory below the root.
QString MakeTempDir(const QString &name);
// Reads a whole file; empty when missing.
QByteArray ReadFileBytes(const QString &path);
// Writes a whole file, creating directories; false on failure.
bool WriteFileBytes(const QString &path, const QByteArray &bytes);

} // namespace kestrova::test
