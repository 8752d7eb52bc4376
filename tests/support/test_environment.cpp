/*
 * Gives each test process one private temporary root, made once on first need, and points the XDG
 * config, data and cache locations and KESTROVA_DATA_DIR into it. Program, forum and source paths
 * get build-time defaults only when the caller left them unset. TestRoot() calls
 * IsolateEnvironment() first, so any helper that makes a path also isolates. The root is removed
 * at normal exit or by ExitTestProcess().
 */
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kestrova::test {
namespace {
std::unique_ptr<QTemporaryDir> g_root;
}

void IsolateEnvironment()
{
    // Later calls change nothing, so the environment keeps pointing at the first root.
    if (g_root)
        return;
    g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrova-test-XXXXXX"));
    const QString root = g_root->path();
    for (const char *sub : {"config", "data", "cache", "kestrova-data"})
        QDir(root).mkpath(QLatin1String(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("KESTROVA_DATA_DIR", QFile::encodeName(root + QStringLiteral("/kestrova-data")));
    // Where the program and the demo forum were built, unless the caller says otherwise.
    if (qEnvironmentVariableIsEmpty("KESTROVA_BINARY"))
        qputenv("KESTROVA_BINARY", KESTROVA_BUILT_PROGRAM);
    if (qEnvironmentVariableIsEmpty("KESTROVA_FORUM_BINARY"))
        qputenv("KESTROVA_FORUM_BINARY", KESTROVA_BUILT_FORUM);
    if (qEnvironmentVariableIsEmpty("KESTROVA_SOURCE_DIR"))
        qputenv("KESTROVA_SOURCE_DIR", KESTROVA_SOURCE_ROOT);
    std::atexit([] { g_root.reset(); });
}

void RemoveTestRoot()
{
    g_root.reset();
}

void ExitTestProcess(int result)
{
    std::fflush(stdout);
    std::fflush(stderr);
    RemoveTestRoot();
    // _Exit runs neither atexit handlers nor static destructors, hence the flushes and the
    // explicit removal before it.
    std::_Exit(result);
}

QString TestRoot()
{
    IsolateEnvironment();
    return g_root->path();
}

QString MakeTempDir(const QString &name)
{
    // Shared across names, so MakeTempDir("extras") then MakeTempDir("digest") gives "extras-1"
    // then "digest-2".
    static int counter = 0;
    const QString path = TestRoot() + QStringLiteral("/%1-%2").arg(name).arg(++counter);
    QDir().mkpath(path);
    return path;
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    // A failed mkpath is not checked here; it shows up as the open below failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

} // namespace kestrova::test
