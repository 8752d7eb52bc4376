/*
 * Picks where the program keeps files: a data directory from the environment, the executable's
 * directory or the per-user location, and a per-run private temporary directory holding the list
 * page, whose address is a fixed Windows-style string.
 */
#include "data_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace kestrova {
namespace {

// Made on first use and removed by its destructor at process exit.
std::unique_ptr<QTemporaryDir> MakePrivateTempDir()
{
    QStringList bases;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        bases << runtime;
    bases << QDir::tempPath();
    // Bases are tried in order; the result is null only when neither yields a directory.
    for (const QString &base : bases) {
        // QTemporaryDir picks an unused name and creates it with mode 0700.
        auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kestrova-XXXXXX"));
        if (dir->isValid())
            return dir;
    }
    return nullptr;
}

} // namespace

QString ExecutableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, resolves the /proc/self/exe link and drops its last path
    // component; an unresolvable link gives an empty string.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString DataDirectory()
{
    const QString fromEnvironment = qEnvironmentVariable("KESTROVA_DATA_DIR");
    if (!fromEnvironment.isEmpty()) {
        QDir().mkpath(fromEnvironment);
        return QDir::cleanPath(fromEnvironment);
    }
    const QString executable = ExecutableDirectory();
    // An empty or read-only executable directory falls back to the per-user location.
    if (!executable.isEmpty() && QFileInfo(executable).isWritable())
        return executable;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(perUser);
    return perUser;
}

QString PrivateTempDirectory()
{
    // The function-local static makes the directory once, thread-safely, and keeps the same path
    // for the whole run.
    static const std::unique_ptr<QTemporaryDir> dir = MakePrivateTempDir();
    return dir ? dir->path() : QString();
}

QString TempPagePath()
{
    const QString dir = PrivateTempDirectory();
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/Temp.html");
}

bool IsTempPageAddress(const QString &address)
{
    return address.contains(QStringLiteral("C:\\Temp.html"));
}

QString TempPageUrl()
{
    return QStringLiteral("file://C:\\Temp.html");
}

} // namespace kestrova
