// Saving the deny list's files off the stores' thread: one save at a time in
// the order asked, a change during a save written by the save after it, exit
// during a save losing nothing, and a failure still named.
#include "denylist/deny_extras.h"
#include "denylist/deny_list_saver.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "test_environment.h"
#include "wait_until.h"

#include <QDir>
#include <QMetaObject>
#include <QSemaphore>
#include <gtest/gtest.h>

using namespace kestrova;
using test::Entry;

namespace {

class DenyListSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::MakeTempDir(QStringLiteral("saver"));
        stores.setDataDirectory(dir);
        QObject::connect(&saver, &DenyListSaver::saved, [this](const std::vector<DataFileProblem> &problems) {
            savedCodes.push_back(test::CodesOf(test::LoadAsAtStart(dir)));
            told.push_back(problems);
        });
    }
    // The first background save waits on its thread, before it writes, until released.
    void HoldFirstSave()
    {
        saver.beforeWriting = [this] {
            if (held.fetchAndAddOrdered(1) != 0)
                return;
            holding.release();
            release.acquire();
        };
    }
    QString Note(const QString &code)
    {
        KestrovaStores loaded;
        loaded.setDataDirectory(dir);
        loaded.LoadDenyList();
        loaded.LoadExtras();
        const DenyListEntry *entry = loaded.FindDenied(code);
        return entry ? entry->note : QStringLiteral("(none)");
    }

    QString dir;
    KestrovaStores stores;
    DenyListSaver saver{stores};
    QAtomicInt held;
    QSemaphore holding, release;
    std::vector<QStringList> savedCodes; // on disk when each save was told
    std::vector<std::vector<DataFileProblem>> told;
};

// A change while a save is being written is not in that save (it was taken
// before) and is written by one more save right after it; nothing overlaps.
TEST_F(DenyListSaverTest, AChangeDuringASaveIsWrittenByTheSaveAfterIt)
{
    HoldFirstSave();
    stores.AddDenied(Entry(QStringLiteral("a1")));
    saver.save();
    holding.acquire(); // the first save is under way
    stores.AddDenied(Entry(QStringLiteral("a2")));
    stores.SetDeniedNote(QStringLiteral("a1"), QStringLiteral("메모"));
    saver.save();
    saver.save(); // asked twice while busy: one more save, not two
    EXPECT_TRUE(saver.isSaving());
    EXPECT_TRUE(test::CodesOf(test::LoadAsAtStart(dir)).isEmpty()) << "held before writing";
    release.release();
    ASSERT_TRUE(test::WaitUntil([&] { return told.size() == 2 && !saver.isSaving(); }));
    EXPECT_EQ(savedCodes[0], QStringList{QStringLiteral("a1")}) << "the first save wrote its snapshot";
    EXPECT_EQ(savedCodes[1], (QStringList{"a1", "a2"}));
    EXPECT_TRUE(told[0].empty());
    EXPECT_TRUE(told[1].empty());
    EXPECT_EQ(Note(QStringLiteral("a1")), QStringLiteral("메모"));
    // Nothing more follows: a marker posted now comes back with no third save.
    bool marked = false;
    QMetaObject::invokeMethod(&saver, [&] { marked = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(test::WaitUntil([&] { return marked; }));
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(held.loadRelaxed(), 2);
}

// Exit while a save is being written: it is waited for, and what changed
// since is saved before saveAndWait returns.
TEST_F(DenyListSaverTest, ExitDuringASaveLosesNothing)
{
    HoldFirstSave();
    stores.AddDenied(Entry(QStringLiteral("a1")));
    saver.save();
    holding.acquire();
    stores.AddDenied(Entry(QStringLiteral("a2")));
    stores.SetDeniedNote(QStringLiteral("a2"), QStringLiteral("나중"));
    saver.save();
    // Released, but its end is not heard before exit: the save is still the saver's.
    release.release();
    ASSERT_TRUE(saver.isSaving());
    EXPECT_TRUE(saver.saveAndWait().empty());
    EXPECT_FALSE(saver.isSaving());
    EXPECT_EQ(test::CodesOf(test::LoadAsAtStart(dir)), (QStringList{"a1", "a2"}));
    EXPECT_EQ(Note(QStringLiteral("a2")), QStringLiteral("나중"));
    // The save taken over is not told afterwards, and none follows.
    bool marked = false;
    QMetaObject::invokeMethod(&saver, [&] { marked = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(test::WaitUntil([&] { return marked; }));
    EXPECT_TRUE(told.empty());
}

// A save that cannot write a file names it, with the system's reason, and
// the next save after the cause went writes everything.
TEST_F(DenyListSaverTest, AFailedBackgroundSaveNamesTheFileAndTheNextOneWritesIt)
{
    const QString blocked = dir + QStringLiteral("/KestrovaProfile.dat");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    stores.AddDenied(Entry(QStringLiteral("a1"), QStringLiteral("이름"), 5));
    saver.save();
    ASSERT_TRUE(test::WaitUntil([&] { return told.size() == 1; }));
    ASSERT_EQ(told[0].size(), 1u);
    EXPECT_EQ(told[0][0].path, blocked);
    EXPECT_FALSE(told[0][0].reason.isEmpty());
    EXPECT_EQ(savedCodes[0], QStringList{QStringLiteral("a1")}) << "the list itself was written";

    ASSERT_TRUE(QDir(blocked).removeRecursively());
    stores.AddDenied(Entry(QStringLiteral("a2")));
    saver.save();
    ASSERT_TRUE(test::WaitUntil([&] { return told.size() == 2; }));
    EXPECT_TRUE(told[1].empty());
    const std::deque<DenyListEntry> loaded = test::LoadAsAtStart(dir);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].profileName, QStringLiteral("이름"));
}

} // namespace
