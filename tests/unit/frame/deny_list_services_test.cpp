// The deny list's machinery without a window: a change in the stores reaches
// the files through the saver, a failing save is told once until one goes
// through, and exit waits for the save being written and writes what is left.
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "deny_list_test_support.h"
#include "frame/deny_list_services.h"
#include "qstring_printer.h"
#include "test_environment.h"
#include "wait_until.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Services over a fresh data directory, loaded.
struct LoadedServices {
    QString dir = MakeTempDir(QStringLiteral("services"));
    DenyListServices services;
    std::vector<bool> saves; // each save's outcome, in order
    int failuresTold = 0;

    LoadedServices()
    {
        services.stores().setDataDirectory(dir);
        QObject::connect(&services, &DenyListServices::saved, [this](bool ok) { saves.push_back(ok); });
        QObject::connect(&services, &DenyListServices::saveFailed, [this] { ++failuresTold; });
        services.load();
    }
    bool loaded() { return WaitUntil([this] { return services.isLoaded(); }); }
    // Adds a code and waits for the save it causes.
    bool addAndWaitForSave(const QString &code)
    {
        const size_t before = saves.size();
        services.stores().AddDenied(Entry(code));
        return WaitUntil([&] { return saves.size() > before; });
    }
};

TEST(DenyListServicesTest, AChangeInTheStoresReachesTheFiles)
{
    LoadedServices s;
    ASSERT_TRUE(s.loaded());
    EXPECT_TRUE(s.saves.empty()) << "loading saves nothing";
    ASSERT_TRUE(s.addAndWaitForSave(QStringLiteral("first1")));
    EXPECT_EQ(s.saves, std::vector<bool>{true});
    EXPECT_TRUE(s.services.isSaved());
    EXPECT_EQ(CodesOf(LoadAsAtStart(s.dir)), QStringList{QStringLiteral("first1")});
}

// A directory standing where the list's file goes makes every save fail.
TEST(DenyListServicesTest, AFailingSaveIsToldOnceUntilASaveGoesThrough)
{
    LoadedServices s;
    ASSERT_TRUE(s.loaded());
    const QString blocker = s.dir + QStringLiteral("/kestrova.ini");
    ASSERT_TRUE(QDir().mkpath(blocker));
    ASSERT_TRUE(s.addAndWaitForSave(QStringLiteral("a1")));
    ASSERT_TRUE(s.addAndWaitForSave(QStringLiteral("a2")));
    EXPECT_EQ(s.saves, (std::vector<bool>{false, false}));
    EXPECT_EQ(s.failuresTold, 1);
    EXPECT_FALSE(s.services.isSaved());

    ASSERT_TRUE(QDir(blocker).removeRecursively());
    ASSERT_TRUE(s.addAndWaitForSave(QStringLiteral("a3")));
    EXPECT_TRUE(s.services.isSaved());
    EXPECT_EQ(CodesOf(LoadAsAtStart(s.dir)), (QStringList{"a1", "a2", "a3"}));

    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(blocker));
    ASSERT_TRUE(s.addAndWaitForSave(QStringLiteral("a4")));
    EXPECT_EQ(s.failuresTold, 2) << "a failure after a save that went through is news";
    ASSERT_TRUE(QDir(blocker).removeRecursively());
}

// The background save is held on its thread when exit begins; a change made
// meanwhile is saved by exit, after the held save, never under it.
TEST(DenyListServicesTest, ExitWaitsForTheSaveBeingWrittenAndWritesWhatIsLeft)
{
    LoadedServices s;
    ASSERT_TRUE(s.loaded());
    QSemaphore release;
    std::atomic<bool> writing{false};
    s.services.saver().beforeWriting = [&] {
        writing = true;
        release.acquire();
    };
    s.services.stores().AddDenied(Entry(QStringLiteral("held1")));
    ASSERT_TRUE(WaitUntil([&] { return writing.load(); }));
    s.services.stores().AddDenied(Entry(QStringLiteral("late1")));

    std::thread releaser([&] { release.release(); });
    s.services.shutDown();
    releaser.join();

    EXPECT_FALSE(s.services.saver().isSaving()) << "the held save was waited for";
    ASSERT_FALSE(s.saves.empty());
    EXPECT_TRUE(s.saves.back());
    EXPECT_EQ(CodesOf(LoadAsAtStart(s.dir)), (QStringList{"held1", "late1"}));
}

} // namespace
