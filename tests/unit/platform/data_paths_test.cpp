// Data and temporary paths.
#include "platform/data_paths.h"
#include "probe_process.h"
#include "test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrova;

namespace {

mode_t ModeOf(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

TEST(DataPaths, ExecutableDirectoryIsTheRunningProgramsDirectory)
{
    EXPECT_EQ(ExecutableDirectory(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(QFileInfo::exists(ExecutableDirectory() + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

TEST(DataPaths, DataDirectoryComesFromTheEnvironmentFirst)
{
    const QString fromEnvironment = qEnvironmentVariable("KESTROVA_DATA_DIR");
    ASSERT_FALSE(fromEnvironment.isEmpty());
    EXPECT_EQ(DataDirectory(), QDir::cleanPath(fromEnvironment));

    // A directory named there that does not exist yet is made.
    const QString fresh = test::TestRoot() + QStringLiteral("/not-yet/data");
    qputenv("KESTROVA_DATA_DIR", QFile::encodeName(fresh));
    EXPECT_EQ(DataDirectory(), fresh);
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    qputenv("KESTROVA_DATA_DIR", QFile::encodeName(fromEnvironment));
}

TEST(DataPaths, WithoutTheEnvironmentTheExecutableDirectoryOrThePerUserOneIsUsed)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KESTROVA_DATA_DIR"));
    const test::ProbeResult probe = test::RunPlatformProbe({QStringLiteral("paths")}, env);
    ASSERT_TRUE(probe.finished);
    ASSERT_EQ(probe.exitCode, 0);
    const QString probeDirectory = QFileInfo(QStringLiteral(KESTROVA_PLATFORM_PROBE)).canonicalPath();
    EXPECT_EQ(QFileInfo(probe.values.value(QStringLiteral("executable_dir"))).canonicalFilePath(), probeDirectory);
    // Before the application object exists the answer is the same.
    EXPECT_EQ(QFileInfo(probe.values.value(QStringLiteral("early_executable_dir"))).canonicalFilePath(), probeDirectory);

    const QString dataDirectory = probe.values.value(QStringLiteral("data_dir"));
    if (QFileInfo(probeDirectory).isWritable()) {
        EXPECT_EQ(QFileInfo(dataDirectory).canonicalFilePath(), probeDirectory);
    } else {
        // A build directory this user cannot write: the per-user data directory, made on demand.
        EXPECT_TRUE(dataDirectory.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/'))) << dataDirectory.toStdString();
        EXPECT_TRUE(QFileInfo(dataDirectory).isDir());
    }
}

TEST(DataPaths, PrivateTempDirectoryBelongsToThisUserAndThisRun)
{
    const QString dir = PrivateTempDirectory();
    ASSERT_FALSE(dir.isEmpty());
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(ModeOf(dir), mode_t(0700));
    EXPECT_EQ(PrivateTempDirectory(), dir); // made once per process
    EXPECT_EQ(TempPagePath(), dir + QStringLiteral("/Temp.html"));
    EXPECT_EQ(TempPageUrl(), QStringLiteral("file://C:\\Temp.html"));
    EXPECT_TRUE(TempPageUrl().contains(QStringLiteral("C:\\Temp.html")));
}

TEST(DataPaths, EveryRunGetsItsOwnTempDirectoryRemovedAtExit)
{
    const QString runtime = test::MakeTempDir(QStringLiteral("runtime"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const test::ProbeResult first = test::RunPlatformProbe({QStringLiteral("paths")}, env);
    const test::ProbeResult second = test::RunPlatformProbe({QStringLiteral("paths")}, env);
    ASSERT_TRUE(first.finished && second.finished);
    ASSERT_EQ(first.exitCode, 0); // the probe wrote its Temp.html there
    ASSERT_EQ(second.exitCode, 0);
    const QString firstDir = first.values.value(QStringLiteral("temp_dir"));
    const QString secondDir = second.values.value(QStringLiteral("temp_dir"));
    EXPECT_TRUE(firstDir.startsWith(runtime + QLatin1Char('/'))) << firstDir.toStdString();
    EXPECT_NE(firstDir, secondDir);
    EXPECT_NE(firstDir, PrivateTempDirectory());
    EXPECT_FALSE(QFileInfo::exists(firstDir));
    EXPECT_FALSE(QFileInfo::exists(secondDir));
    EXPECT_TRUE(QDir(runtime).isEmpty());
}

TEST(DataPaths, UnusableRuntimeDirectoryFallsBackToTheTempDirectory)
{
    const QString notADirectory = test::TestRoot() + QStringLiteral("/runtime-file");
    ASSERT_TRUE(test::WriteFileBytes(notADirectory, "x"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), notADirectory);
    const QString tempBase = test::MakeTempDir(QStringLiteral("tmpbase"));
    env.insert(QStringLiteral("TMPDIR"), tempBase);
    const test::ProbeResult probe = test::RunPlatformProbe({QStringLiteral("paths")}, env);
    ASSERT_TRUE(probe.finished);
    ASSERT_EQ(probe.exitCode, 0);
    EXPECT_TRUE(probe.values.value(QStringLiteral("temp_dir")).startsWith(tempBase + QLatin1Char('/')));
    EXPECT_TRUE(QDir(tempBase).isEmpty());
}

} // namespace
