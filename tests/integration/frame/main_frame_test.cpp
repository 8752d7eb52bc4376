// The main frame's settings, looks and the life of the deny list's files:
// saved soon after each change and at exit, and what the reader is told when
// a file cannot be read or written.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "frame_test_support.h"
#include "deny_list_test_support.h"
#include "res/resource.h"
#include "scripted_prompts.h"
#include "test_environment.h"
#include "wait_until.h"
#include "without_permission_override.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

class MainFrameTest : public ::testing::Test, protected ScriptedPrompts {
protected:
    void SetUp() override
    {
        // Tests may share one process when the binary is run by hand.
        QFile::remove(SettingsFilePath());
        QDir(DataDir()).removeRecursively();
        QDir().mkpath(DataDir());
        InstallPromptAnswers();
    }
    void TearDown() override { RemovePromptAnswers(); }
    QString iniPath() const { return DataDir() + QStringLiteral("/kestrova.ini"); }
    QString profilePath() const { return DataDir() + QStringLiteral("/KestrovaProfile.dat"); }
    QString extrasPath() const { return DataDir() + QStringLiteral("/KestrovaDenyExtras.json"); }
    // The pane that says the deny list is not saved.
    static bool UnsavedShown(const CMainFrame &frame)
    {
        const auto *pane = frame.findChild<QLabel *>(QStringLiteral("paneDenyListUnsaved"));
        return pane && pane->isVisibleTo(const_cast<CMainFrame *>(&frame)) && pane->text() == QStringLiteral("차단 리스트 저장 안 됨");
    }
    static void Block(const QString &path) { QFile::remove(path), QDir().mkpath(path + QStringLiteral("/inside")); }
    // The reason a message gives for the file: its line "path: reason".
    static QString ReasonFor(const QString &text, const QString &path)
    {
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            if (line.startsWith(path + QStringLiteral(": ")))
                return line.mid(path.size() + 2);
        return {};
    }
    static void Unblock(const QString &path) { QDir(path).removeRecursively(); }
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

// A save that fails is told once, naming the file and the system's reason;
// the list stays, the status bar says it is not saved, the next change tries
// again, and once the cause is gone the save goes through and the pane goes.
// A new failure is told again, and so is one that lasts until exit.
TEST_F(MainFrameTest, AFailingSaveIsToldOnceKeepsTheListAndIsRetried)
{
    struct Case {
        const char *name;
        QString file;  // the file the message names
        bool readOnly; // the data directory is read-only; else a directory stands in the file's place
    };
    const Case cases[] = {
        {"directory for the list", QStringLiteral("kestrova.ini"), false},
        {"directory for the profiles", QStringLiteral("KestrovaProfile.dat"), false},
        {"read-only data directory", QStringLiteral("kestrova.ini"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prompts.clear();
        const QString path = DataDir() + QLatin1Char('/') + c.file;
        auto f = std::make_unique<FrameFixture>();
        KestrovaStores &stores = f->frame->stores();
        // The first save is over, all three files written, before a file is
        // blocked: blocked halfway, that save would fail in its place.
        bool firstSaved = false;
        const QMetaObject::Connection first =
            QObject::connect(f->frame, &CMainFrame::denyListSaved, [&](bool saved) { firstSaved = firstSaved || saved; });
        stores.AddDenied({QStringLiteral("saved1"), QString(), 0});
        ASSERT_TRUE(WaitUntil([&] { return firstSaved; }));
        QObject::disconnect(first);
        EXPECT_TRUE(ReadFileBytes(iniPath()).contains("saved1"));
        EXPECT_FALSE(UnsavedShown(*f->frame));

        const auto failOnce = [&](const QString &code) {
            std::optional<ReadOnlyDirectory> readOnly;
            if (c.readOnly) {
                readOnly.emplace(DataDir());
                ASSERT_TRUE(readOnly->active());
            } else {
                Block(path);
            }
            stores.AddDenied({code, QString(), 0});
            ASSERT_TRUE(WaitUntil([&] { return !prompts.empty(); }));
            ASSERT_EQ(prompts.size(), 1u);
            EXPECT_EQ(prompts[0].caption, QStringLiteral("차단 리스트 저장"));
            EXPECT_TRUE(prompts[0].text.startsWith(QStringLiteral("차단 리스트를 파일에 저장하지 못했습니다.")));
            // The system's reason, in the program's language.
            const QString reason = ReasonFor(prompts[0].text, path);
            EXPECT_FALSE(reason.isEmpty()) << prompts[0].text.toStdString();
            if (c.readOnly) {
                EXPECT_EQ(reason, qt_error_string(EACCES));
            }
            EXPECT_TRUE(UnsavedShown(*f->frame));
            // The next change tries again, fails again, and is not told again.
            int saves = 0;
            const QMetaObject::Connection counting =
                QObject::connect(f->frame, &CMainFrame::denyListSaved, [&](bool saved) { saves += saved ? 100 : 1; });
            stores.AddDenied({code + QStringLiteral("b"), QString(), 0});
            ASSERT_TRUE(WaitUntil([&] { return saves > 0; }));
            QObject::disconnect(counting);
            EXPECT_EQ(saves, 1) << "tried, and failed";
            EXPECT_EQ(prompts.size(), 1u);
            EXPECT_TRUE(UnsavedShown(*f->frame));
        };
        ASSERT_NO_FATAL_FAILURE(failOnce(QStringLiteral("kept1")));
        EXPECT_EQ(CodesOf(stores.denyList()), (QStringList{"saved1", "kept1", "kept1b"}));

        // The cause goes: the next change saves everything.
        if (!c.readOnly)
            Unblock(path);
        stores.AddDenied({QStringLiteral("after1"), QString(), 0});
        ASSERT_TRUE(WaitUntil([&] { return !UnsavedShown(*f->frame); }));
        EXPECT_EQ(CodesOf(test::LoadAsAtStart(DataDir())), (QStringList{"saved1", "kept1", "kept1b", "after1"}));
        EXPECT_EQ(prompts.size(), 1u);

        // A new failure is news again; still failing at exit, it is told once more.
        prompts.clear();
        ASSERT_NO_FATAL_FAILURE(failOnce(QStringLiteral("late1")));
        std::optional<ReadOnlyDirectory> readOnly;
        if (c.readOnly)
            readOnly.emplace(DataDir());
        f.reset();
        readOnly.reset();
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_TRUE(prompts[1].text.startsWith(QStringLiteral("차단 리스트를 파일에 저장하지 못한 채로 끝납니다.")))
            << prompts[1].text.toStdString();
        EXPECT_FALSE(ReasonFor(prompts[1].text, path).isEmpty()) << prompts[1].text.toStdString();
        if (!c.readOnly)
            Unblock(path);
    }
}

// A file that is there but cannot be read at start is told once the window
// is up, with the reason; it is never written over (the list's file: none of
// the three is), the status bar says the list is not saved, and exit says so.
TEST_F(MainFrameTest, AFileUnreadableAtStartIsToldAndNotOverwritten)
{
    for (const QString &name : {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat")}) {
        SCOPED_TRACE(name.toStdString());
        SetUp();
        prompts.clear();
        WriteFileBytes(iniPath(), "[Main]\nCount=2\nDenyList0=old1\nDenyList1=old2\n");
        {
            KestrovaStores earlier;
            earlier.setDataDirectory(DataDir());
            earlier.LoadDenyList();
            earlier.UpdateDeniedProfile(QStringLiteral("old1"), QStringLiteral("이름"), 1215579909);
            ASSERT_TRUE(earlier.SaveFiles().empty());
        }
        const QString path = DataDir() + QLatin1Char('/') + name;
        const QByteArray before = ReadFileBytes(path);
        std::optional<WithoutPermissionOverride> permissions;
        permissions.emplace();
        ASSERT_TRUE(permissions->active());
        ASSERT_EQ(QFile::setPermissions(path, QFileDevice::Permissions()), true);
        auto f = std::make_unique<FrameFixture>();
        ASSERT_TRUE(WaitUntil([&] { return !prompts.empty(); }));
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].caption, QStringLiteral("차단 리스트 읽기"));
        EXPECT_TRUE(prompts[0].text.startsWith(QStringLiteral("차단 리스트 파일을 읽지 못했습니다.")));
        EXPECT_EQ(ReasonFor(prompts[0].text, path), qt_error_string(EACCES)) << prompts[0].text.toStdString();
        EXPECT_TRUE(UnsavedShown(*f->frame));

        bool tried = false;
        QObject::connect(f->frame, &CMainFrame::denyListSaved, [&](bool saved) { tried = !saved; });
        f->frame->stores().AddDenied({QStringLiteral("new1"), QString(), 0});
        ASSERT_TRUE(WaitUntil([&] { return tried; }));
        EXPECT_EQ(prompts.size(), 1u) << "told already";
        f.reset();
        permissions.reset();
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_TRUE(prompts[1].text.startsWith(QStringLiteral("차단 리스트를 파일에 저장하지 못한 채로 끝납니다.")));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(ReadFileBytes(path), before) << "never written over";
        if (name == QStringLiteral("kestrova.ini")) {
            EXPECT_EQ(test::LoadAsAtStart(DataDir()).size(), 2u);
            EXPECT_FALSE(ReadFileBytes(profilePath()).isEmpty());
        } else {
            // The list itself was saved, the new code with it.
            EXPECT_TRUE(ReadFileBytes(iniPath()).contains("DenyList2=new1"));
        }
    }
}

} // namespace
