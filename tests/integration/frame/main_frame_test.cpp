// The main frame's settings, looks and the life of the deny list's files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "frame_test_support.h"
#include "res/resource.h"
#include "test_environment.h"
#include "wait_until.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests may share one process when the binary is run by hand.
        QFile::remove(SettingsFilePath());
        QDir(DataDir()).removeRecursively();
        QDir().mkpath(DataDir());
    }
    QString iniPath() const { return DataDir() + QStringLiteral("/kestrova.ini"); }
    QString profilePath() const { return DataDir() + QStringLiteral("/KestrovaProfile.dat"); }
};

TEST_F(MainFrameTest, FirstStartUsesDefaultsAndWritesTheLook)
{
    ASSERT_FALSE(QFile::exists(SettingsFilePath()));
    FrameFixture f;
    EXPECT_EQ(f.app->workspace().applicationLook(), 215);
    EXPECT_TRUE(f.app->workspace().useNewTab());
    EXPECT_FALSE(f.app->workspace().useWebFilter());
    EXPECT_FALSE(f.app->workspace().wholeWhite());
    // Only the look is written during window creation; the other settings
    // are written when they change.
    const QString text = SettingsFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("ApplicationLook=215"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("UseNewTab"))) << text.toStdString();
    EXPECT_TRUE(f.frame->IsCommandChecked(215));
    EXPECT_FALSE(f.frame->IsCommandChecked(216));
    EXPECT_TRUE(f.frame->stores().denyList().empty());
}

TEST_F(MainFrameTest, LookOutsideTheRangeIsWrittenBackUnchanged)
{
    StoreSetting(QStringLiteral("ApplicationLook"), 300);
    FrameFixture f;
    EXPECT_EQ(f.app->workspace().applicationLook(), 300);
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("ApplicationLook=300")));
}

TEST_F(MainFrameTest, LookCommandStoresAndWritesTheId)
{
    FrameFixture f;
    f.frame->OnCommand(217);
    EXPECT_EQ(f.app->workspace().applicationLook(), 217);
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("ApplicationLook=217")));
    EXPECT_TRUE(f.frame->IsCommandChecked(217));
}

struct ToggleCase {
    int command;
    const char *name;
    int stored;   // -1: nothing stored
    int expected; // after one toggle
};

class ToggleTest : public MainFrameTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleTest, TogglesAndWritesAtOnce)
{
    const ToggleCase c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    if (c.stored >= 0)
        StoreSetting(name, c.stored);
    FrameFixture f;
    f.frame->OnCommand(c.command);
    EXPECT_TRUE(SettingsFileText().contains(name + QLatin1Char('=') + QString::number(c.expected)))
        << SettingsFileText().toStdString();
    EXPECT_EQ(f.frame->IsCommandChecked(c.command), c.expected == 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, ToggleTest,
                         ::testing::Values(ToggleCase{res::ID_USE_NEW_TAB, "UseNewTab", -1, 0},
                                           ToggleCase{res::ID_USE_NEW_TAB, "UseNewTab", 2, 0},
                                           ToggleCase{res::ID_USE_WEB_FILTER, "UseWebFilter", -1, 1},
                                           ToggleCase{res::ID_USE_WEB_FILTER, "UseWebFilter", 2, 0},
                                           ToggleCase{res::ID_WHOLE_WHITE, "WholeWhite", -1, 1},
                                           ToggleCase{res::ID_WHOLE_WHITE, "WholeWhite", 1, 0}));

TEST_F(MainFrameTest, ConstructionLoadsTheListThenItsProfiles)
{
    WriteFileBytes(iniPath(), "[Main]\nCount=2\nDenyList0=Qw7RtPz3LmKa\nDenyList1=abc\n");
    {
        // A profile file as an earlier run wrote it: the name of abc.
        KestrovaStores earlier;
        earlier.setDataDirectory(DataDir());
        earlier.AddDenied({QStringLiteral("abc"), QStringLiteral("홍길동"), 1215579909});
        earlier.SaveProfiles();
    }
    FrameFixture f;
    ASSERT_EQ(f.frame->stores().denyList().size(), 2u);
    EXPECT_EQ(f.frame->stores().denyList()[0].code, QStringLiteral("Qw7RtPz3LmKa"));
    EXPECT_TRUE(f.frame->stores().denyList()[0].profileName.isEmpty());
    EXPECT_EQ(f.frame->stores().denyList()[1].profileName, QStringLiteral("홍길동"));
    EXPECT_EQ(f.frame->stores().denyList()[1].profileCheckedAt, 1215579909);
}

TEST_F(MainFrameTest, ClosingSavesTheListAndTheProfiles)
{
    {
        FrameFixture f;
        f.frame->stores().AddDenied({QStringLiteral("Zx9"), QString(), 0});
        f.frame->stores().UpdateDeniedProfile(QStringLiteral("Zx9"), QStringLiteral("김철수"), 1700000000);
        f.frame->close();
    }
    const QByteArray ini = ReadFileBytes(iniPath());
    EXPECT_TRUE(ini.contains("Count=1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("DenyList0=Zx9")) << ini.toStdString();
    KestrovaStores reread;
    reread.setDataDirectory(DataDir());
    reread.LoadDenyList();
    reread.LoadProfiles();
    ASSERT_EQ(reread.denyList().size(), 1u);
    EXPECT_EQ(reread.denyList()[0].profileName, QStringLiteral("김철수"));
}

TEST_F(MainFrameTest, AnEditReachesTheDiskSoonWithoutClosing)
{
    FrameFixture f;
    f.frame->stores().AddDenied({QStringLiteral("soonSaved1"), QString(), 0});
    EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(iniPath()).contains("DenyList0=soonSaved1"); }));
}

TEST_F(MainFrameTest, AProcessKilledAfterAnEditLeavesTheEditOnDisk)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(FRAME_EDIT_THEN_DIE), {QStringLiteral("killedEdit7")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // it died by SIGKILL, nothing closed it
    const QByteArray ini = ReadFileBytes(iniPath());
    EXPECT_TRUE(ini.contains("DenyList0=killedEdit7")) << ini.toStdString();
}

TEST_F(MainFrameTest, TerminationSignalClosesTheProgramAndSaves)
{
    WriteFileBytes(iniPath(), "[Main]\nCount=1\nDenyList0=termCode\n");
    ASSERT_FALSE(QFile::exists(profilePath()));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(qgetenv("KESTROVA_BINARY")), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The settings store gets the look once the window exists.
    ASSERT_TRUE(WaitUntil([] { return SettingsFileText().contains(QStringLiteral("ApplicationLook")); }));
    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // Closing wrote the profile file, which did not exist before.
    const QByteArray profile = ReadFileBytes(profilePath());
    EXPECT_EQ(profile.left(8), QByteArray::fromHex("0200000001000000"));
}

} // namespace
