// The stores with their two files: round trips, profiles decorating the list,
// saves that fail without losing anything.
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "file_size_limit.h"
#include "without_permission_override.h"
#include "test_environment.h"
#include "stores_setup.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrova;
using test::Entry;

namespace {

// Every name in the directory, including hidden and system entries, sorted. A temporary file left
// behind by a failed save would show up in the comparison.
QStringList EntriesOf(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Compares only the three profile fields of each entry, in order. The ASSERT on size stops before
// the loop could index past either deque.
void ExpectSameEntries(const std::deque<DenyListEntry> &actual, const std::deque<DenyListEntry> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].code, expected[i].code) << i;
        EXPECT_EQ(actual[i].profileName, expected[i].profileName) << i;
        EXPECT_EQ(actual[i].profileCheckedAt, expected[i].profileCheckedAt) << i;
    }
}

// Covers Korean text, an empty name, spaces, a 120-character code with a 200-character name, and a
// negative time.
std::deque<DenyListEntry> SampleEntries()
{
    return {Entry(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("토론의 달인"), 1700000000),
            Entry(QStringLiteral("차단코드"), QString(), 0),
            Entry(QStringLiteral("abc"), QStringLiteral("name with spaces"), 1),
            Entry(QString(120, QChar(0xAC00)), QString(200, QChar(0xD55C)), 42),
            Entry(QStringLiteral("last"), QStringLiteral("끝"), -5)};
}

TEST(StoresFiles, BothFilesRoundTripWithKoreanAndLongNames)
{
    const QString dir = test::MakeTempDir(QStringLiteral("roundtrip"));
    ASSERT_TRUE(test::SeedDataFiles(dir, SampleEntries()));
    // Both files written by SeedDataFiles must load back to exactly these records.
    ExpectSameEntries(test::LoadAsAtStart(dir), SampleEntries());
}

TEST(StoresFiles, DataDirectoryDefaultsToTheEnvironments)
{
    KestrovaStores stores;
    // The default directory is the cleaned value of KESTROVA_DATA_DIR. setDataDirectory then moves
    // both paths.
    const QString dir = QDir::cleanPath(qEnvironmentVariable("KESTROVA_DATA_DIR"));
    EXPECT_EQ(stores.denyListPath(), dir + QStringLiteral("/kestrova.ini"));
    EXPECT_EQ(stores.profilesPath(), dir + QStringLiteral("/KestrovaProfile.dat"));
    stores.setDataDirectory(QStringLiteral("/elsewhere"));
    EXPECT_EQ(stores.denyListPath(), QStringLiteral("/elsewhere/kestrova.ini"));
}

TEST(StoresFiles, ProfilesOnlyDecorateEntriesTheListHolds)
{
    const QString dir = test::MakeTempDir(QStringLiteral("decorate"));
    // The files hold "gone", "b" and "a", but only codes in the list are decorated, so "gone" is
    // ignored.
    ASSERT_TRUE(test::SeedDataFiles(dir, {Entry(QStringLiteral("gone"), QStringLiteral("g"), 1),
                                          Entry(QStringLiteral("b"), QStringLiteral("nb"), 2),
                                          Entry(QStringLiteral("a"), QStringLiteral("na"), 3)}));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    // The list holds "a" twice and a "c" that no record names.
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    test::ChangeCounter changes(stores);
    stores.LoadProfiles();
    // The first "a" gets na/3 and "b" gets nb/2. The second "a" and "c" stay bare.
    ExpectSameEntries(stores.denyList(), {Entry(QStringLiteral("a"), QStringLiteral("na"), 3),
                                          Entry(QStringLiteral("b"), QStringLiteral("nb"), 2),
                                          Entry(QStringLiteral("a")), Entry(QStringLiteral("c"))});
    // A load that decorated something announces a single change. The second load finds nothing new
    // and announces none.
    EXPECT_EQ(changes.count(), 1);
    stores.LoadProfiles(); // nothing new
    EXPECT_EQ(changes.count(), 1);
}

// The files hold their records in the list's order, one per entry: with a
// code twice in the list, each of its records still goes to the first entry
// with the code, the later one winning.
TEST(StoresFiles, RecordsOfARepeatedCodeDecorateItsFirstEntry)
{
    const QString dir = test::MakeTempDir(QStringLiteral("repeated"));
    // Saved in list order, the files hold one record per entry, so "a" has two records.
    std::deque<DenyListEntry> entries = {Entry(QStringLiteral("a"), QStringLiteral("first"), 1),
                                         Entry(QStringLiteral("b"), QStringLiteral("nb"), 2),
                                         Entry(QStringLiteral("a"), QStringLiteral("second"), 3),
                                         Entry(QStringLiteral("c"), QStringLiteral("nc"), 4)};
    {
        KestrovaStores seed;
        seed.setDataDirectory(dir);
        test::SetDenyList(seed, entries);
        seed.SetDeniedNote(QStringLiteral("c"), QStringLiteral("note c"));
        ASSERT_TRUE(seed.SaveFiles().empty());
    }
    const std::unique_ptr<KestrovaStores> loaded = test::RestartedStores(dir, {});
    // Both records of "a" land on the first "a", and the later one (second/3) wins. The third
    // entry is left bare.
    ExpectSameEntries(loaded->denyList(), {Entry(QStringLiteral("a"), QStringLiteral("second"), 3),
                                           Entry(QStringLiteral("b"), QStringLiteral("nb"), 2),
                                           Entry(QStringLiteral("a")),
                                           Entry(QStringLiteral("c"), QStringLiteral("nc"), 4)});
    // The note belongs to "c" at index 3 and is not moved to the repeated code's entry.
    EXPECT_EQ(loaded->denyList()[3].note, QStringLiteral("note c"));
    EXPECT_TRUE(loaded->denyList()[2].note.isEmpty());
}

TEST(StoresFiles, LoadingTheListAppendsAndAnnouncesOnce)
{
    const QString dir = test::MakeTempDir(QStringLiteral("append"));
    ASSERT_TRUE(test::SeedDataFiles(dir, test::Entries({QStringLiteral("x"), QStringLiteral("y")})));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, test::Entries({QStringLiteral("already")}));
    test::ChangeCounter changes(stores);
    // Loading appends the file's codes after "already" and announces one change for the whole
    // load.
    stores.LoadDenyList();
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("already"), QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(changes.count(), 1);
}

TEST(StoresFiles, MissingAndBrokenFilesAddNothing)
{
    const QString dir = test::MakeTempDir(QStringLiteral("broken"));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    stores.LoadDenyList();
    stores.LoadProfiles();
    EXPECT_TRUE(stores.denyList().empty());

    std::mt19937 random(7);
    // 100000 random bytes from a fixed seed are written as both files.
    QByteArray garbage(100000, Qt::Uninitialized);
    for (char &b : garbage)
        b = char(random());
    ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/kestrova.ini"), garbage));
    ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/KestrovaProfile.dat"), garbage));
    // An empty code is included so the stores must also cope with it.
    test::SetDenyList(stores, test::Entries({QStringLiteral("keep"), QString()}));
    stores.LoadDenyList();
    stores.LoadProfiles();
    // GE, not EQ: the garbage may still parse into entries, but they come after the two already
    // held.
    ASSERT_GE(stores.denyList().size(), 2u);
    EXPECT_EQ(stores.denyList()[0].code, QStringLiteral("keep"));
}

TEST(StoresFiles, FailedSavesKeepTheListAndTheFilesOnDisk)
{
    const QString dir = test::MakeTempDir(QStringLiteral("failing"));
    ASSERT_TRUE(test::SeedDataFiles(dir, test::Entries({QStringLiteral("old")})));
    const QByteArray oldIni = test::ReadFileBytes(dir + QStringLiteral("/kestrova.ini"));
    const QByteArray oldProfiles = test::ReadFileBytes(dir + QStringLiteral("/KestrovaProfile.dat"));

    // 1. The data directory is a plain file.
    const QString notADirectory = dir + QStringLiteral("/kestrova.ini");
    KestrovaStores stores;
    // The data directory is an existing plain file. Both saves must fail and leave that file's
    // bytes as they were.
    stores.setDataDirectory(notADirectory);
    test::SetDenyList(stores, SampleEntries());
    EXPECT_FALSE(stores.SaveDenyList());
    EXPECT_FALSE(stores.SaveProfiles());
    ExpectSameEntries(stores.denyList(), SampleEntries());
    EXPECT_EQ(test::ReadFileBytes(notADirectory), oldIni);

    // 2. Directories stand where the files should be.
    const QString blocked = test::MakeTempDir(QStringLiteral("blocked"));
    // Non-empty directories stand at both file paths. The saves must fail and leave them in place.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/kestrova.ini/inside")));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/KestrovaProfile.dat/inside")));
    stores.setDataDirectory(blocked);
    EXPECT_FALSE(stores.SaveDenyList());
    EXPECT_FALSE(stores.SaveProfiles());
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/kestrova.ini/inside")).isDir());
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/KestrovaProfile.dat/inside")).isDir());

    // 3. The disk fills up half-way through both files.
    stores.setDataDirectory(dir);
    stores.ClearDenyList();
    // 6000 entries make both files far larger than the 8192-byte limit below.
    for (int i = 0; i < 6000; ++i)
        stores.AddDenied(Entry(QStringLiteral("code%1").arg(i), QStringLiteral("이름%1").arg(i), i));
    bool savedList = true, savedProfiles = true;
    {
        // The limit holds only until the closing brace, so the saves after it run without it.
        test::FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.active());
        savedList = stores.SaveDenyList();
        savedProfiles = stores.SaveProfiles();
    }
    EXPECT_FALSE(savedList);
    EXPECT_FALSE(savedProfiles);
    EXPECT_EQ(test::ReadFileBytes(dir + QStringLiteral("/kestrova.ini")), oldIni);
    EXPECT_EQ(test::ReadFileBytes(dir + QStringLiteral("/KestrovaProfile.dat")), oldProfiles);
    // Exactly the two old files remain, with no half-written copies left in the directory.
    EXPECT_EQ(EntriesOf(dir), (QStringList{QStringLiteral("KestrovaProfile.dat"), QStringLiteral("kestrova.ini")}));
    EXPECT_EQ(stores.denyList().size(), 6000u);

    // Once there is room again the same save goes through.
    EXPECT_TRUE(stores.SaveDenyList());
    EXPECT_TRUE(stores.SaveProfiles());
    ExpectSameEntries(test::LoadAsAtStart(dir), stores.denyList());
}

// SaveFiles names each file it could not write with the system's reason,
// writes nothing after a list it could not write, keeps the list, and goes
// through once the cause is gone. Every case fails for root too.
TEST(StoresFiles, SaveFilesNamesWhatCouldNotBeWrittenAndWhy)
{
    const QString ini = QStringLiteral("kestrova.ini");
    const QString dat = QStringLiteral("KestrovaProfile.dat");
    const QString json = QStringLiteral("KestrovaDenyExtras.json");
    struct Case {
        const char *name;
        QString blocked;      // a directory stands in its place; empty: see below
        bool dataDirIsAFile;  // a plain file stands where the data directory should be
        bool readOnly;        // the data directory is read-only
        QStringList failing;  // the files SaveFiles names
        QString reasonHas;    // part of the system's reason
    };
    // When the side file is blocked, only it is named. When the data directory is a file or
    // read-only, only the list is named, because nothing is written after a list that failed.
    const Case cases[] = {
        {"directory for the list", ini, false, false, {ini}, QStringLiteral("directory")},
        {"directory for the profiles", dat, false, false, {dat}, QStringLiteral("directory")},
        {"directory for the side file", json, false, false, {json}, QStringLiteral("directory")},
        {"file for the data directory", {}, true, false, {ini}, QStringLiteral("directory")},
        {"read-only data directory", {}, false, true, {ini}, QStringLiteral("Permission denied")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = test::MakeTempDir(QStringLiteral("savefail"));
        const QString dataDir = dir + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(dataDir));
        KestrovaStores stores;
        stores.setDataDirectory(dataDir);
        test::SetDenyList(stores, test::Entries({QStringLiteral("old")}));
        // A first full save, so each file has old bytes to compare against later.
        ASSERT_TRUE(stores.SaveFiles().empty());
        const QByteArray oldIni = test::ReadFileBytes(stores.denyListPath());
        const QByteArray oldProfiles = test::ReadFileBytes(stores.profilesPath());
        const QByteArray oldExtras = test::ReadFileBytes(stores.extrasPath());
        if (c.dataDirIsAFile) {
            ASSERT_TRUE(QDir(dataDir).removeRecursively());
            ASSERT_TRUE(test::WriteFileBytes(dataDir, "not a directory"));
        }
        if (!c.blocked.isEmpty()) {
            // The file is replaced by a non-empty directory at the same path.
            ASSERT_TRUE(QFile::remove(dataDir + QLatin1Char('/') + c.blocked));
            ASSERT_TRUE(QDir().mkpath(dataDir + QLatin1Char('/') + c.blocked + QStringLiteral("/inside")));
        }
        test::SetDenyList(stores, SampleEntries());
        std::vector<DataFileProblem> problems;
        {
            // The directory is read-only only for the duration of SaveFiles.
            std::optional<test::ReadOnlyDirectory> readOnly;
            if (c.readOnly) {
                readOnly.emplace(dataDir);
                ASSERT_TRUE(readOnly->active());
            }
            problems = stores.SaveFiles();
        }
        QStringList failing;
        for (const DataFileProblem &p : problems) {
            failing << QFileInfo(p.path).fileName();
            // Each problem's path must lie in the data directory.
            EXPECT_EQ(QFileInfo(p.path).absolutePath(), QFileInfo(dataDir + QStringLiteral("/x")).absolutePath());
            EXPECT_TRUE(p.reason.contains(c.reasonHas, Qt::CaseInsensitive)) << p.reason.toStdString();
        }
        EXPECT_EQ(failing, c.failing);
        ExpectSameEntries(stores.denyList(), SampleEntries());
        if (c.blocked == ini) {
            // Nothing is written after a list that could not be.
            EXPECT_EQ(test::ReadFileBytes(stores.profilesPath()), oldProfiles);
            EXPECT_EQ(test::ReadFileBytes(stores.extrasPath()), oldExtras);
        }

        // The cause goes; the next save writes all three and they load back.
        if (c.dataDirIsAFile) {
            // The plain file is replaced by a directory again so that the final save can succeed.
            ASSERT_TRUE(QFile::remove(dataDir) && QDir().mkpath(dataDir));
        }
        if (!c.blocked.isEmpty()) {
            ASSERT_TRUE(QDir(dataDir + QLatin1Char('/') + c.blocked).removeRecursively());
        }
        EXPECT_TRUE(stores.SaveFiles().empty());
        ExpectSameEntries(test::LoadAsAtStart(dataDir), SampleEntries());
        // The retried save wrote the sample list, not the single "old" code from before.
        EXPECT_NE(test::ReadFileBytes(stores.denyListPath()), oldIni);
    }
}

// A file that is there but cannot be read adds nothing, is named with the
// reason, and is never overwritten in that run; nor are the other two when it
// is the list itself (what is in memory is then not the reader's list).
TEST(StoresFiles, AFileUnreadableAtStartIsNamedAndNeverOverwritten)
{
    // names[0] is the list itself. When it is the unreadable one, nothing at all may be written.
    const QStringList names = {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat"),
                               QStringLiteral("KestrovaDenyExtras.json")};
    for (const QString &unreadable : names) {
        for (const bool asDirectory : {false, true}) {
            SCOPED_TRACE((unreadable + (asDirectory ? QStringLiteral(" as a directory") : QStringLiteral(" without permission"))).toStdString());
            const QString dir = test::MakeTempDir(QStringLiteral("unreadable"));
            {
                KestrovaStores earlier;
                earlier.setDataDirectory(dir);
                test::SetDenyList(earlier, SampleEntries());
                earlier.SetDeniedNote(QStringLiteral("abc"), QStringLiteral("메모"));
                ASSERT_TRUE(earlier.SaveFiles().empty());
            }
            const QString path = dir + QLatin1Char('/') + unreadable;
            if (asDirectory) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
            } else {
                // Mode 0 makes the file unreadable while it stays in place.
                ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0), 0);
            }
            std::map<QString, QByteArray> before;
            for (const QString &name : names)
                before[name] = test::ReadFileBytes(dir + QLatin1Char('/') + name);

            KestrovaStores stores;
            std::vector<DataFileProblem> saved;
            {
                test::WithoutPermissionOverride permissions;
                ASSERT_TRUE(permissions.active());
                stores.setDataDirectory(dir);
                stores.LoadDenyList();
                stores.LoadProfiles();
                stores.LoadExtras();
                // Exactly one problem is reported: the unreadable file, with a non-empty reason.
                ASSERT_EQ(stores.loadProblems().size(), 1u);
                EXPECT_EQ(stores.loadProblems()[0].path, path);
                EXPECT_FALSE(stores.loadProblems()[0].reason.isEmpty());
                stores.AddDenied(Entry(QStringLiteral("newCode")));
                saved = stores.SaveFiles();
            }
            const bool listUnreadable = unreadable == names[0];
            if (listUnreadable) {
                // With the list unreadable, memory holds only the code added in this run, so the
                // sample codes are absent.
                EXPECT_EQ(test::CodesOf(stores.denyList()), QStringList{QStringLiteral("newCode")});
            } else {
                EXPECT_EQ(stores.denyList().size(), SampleEntries().size() + 1);
            }
            ASSERT_FALSE(saved.empty());
            EXPECT_EQ(saved[0].path, listUnreadable ? path : dir + QLatin1Char('/') + unreadable);
            // Read access is restored so the bytes on disk can be compared.
            chmod(QFile::encodeName(path).constData(), 0600);
            for (const QString &name : names) {
                // Untouched means all three files when the list was unreadable, otherwise only the
                // unreadable one. The other two were rewritten because "newCode" was added.
                const bool untouched = listUnreadable || name == unreadable;
                EXPECT_EQ(test::ReadFileBytes(dir + QLatin1Char('/') + name) == before[name], untouched) << name.toStdString();
            }
        }
    }
}
} // namespace

namespace {

// The inode of the path, or 0 when stat fails. The test below tells a file left alone from one
// written again by comparing inodes.
ino_t InodeOf(const QString &path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_ino : 0;
}

} // namespace

// The files are saved after every change of any kind: a file whose part of
// the list did not change is left as it is (not even replaced by the same
// bytes), unless it was changed or removed meanwhile.
TEST(StoresFiles, AFileIsWrittenAgainOnlyWhenItsPartOfTheListChanged)
{
    const QString dir = test::MakeTempDir(QStringLiteral("unchanged"));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, SampleEntries());
    ASSERT_TRUE(stores.SaveDenyList());
    ASSERT_TRUE(stores.SaveProfiles());
    const QByteArray ini = test::ReadFileBytes(stores.denyListPath());
    const QByteArray profiles = test::ReadFileBytes(stores.profilesPath());
    const ino_t iniFile = InodeOf(stores.denyListPath());
    const ino_t profileFile = InodeOf(stores.profilesPath());

    // The side file's only: neither of the two is written.
    stores.SetDeniedNote(QStringLiteral("abc"), QStringLiteral("메모"));
    stores.SetDeniedExpiry(QStringLiteral("abc"), 4000000000);
    stores.SetDeniedSource(QStringLiteral("abc"), DenySource{DenySourceKind::File, QStringLiteral("/x")});
    ASSERT_TRUE(stores.SaveDenyList());
    ASSERT_TRUE(stores.SaveProfiles());
    EXPECT_EQ(InodeOf(stores.denyListPath()), iniFile);
    EXPECT_EQ(InodeOf(stores.profilesPath()), profileFile);
    // A profile update writes the profile file again but leaves the list file alone.
    stores.UpdateDeniedProfile(QStringLiteral("abc"), QStringLiteral("새 이름"), 5);
    ASSERT_TRUE(stores.SaveDenyList());
    ASSERT_TRUE(stores.SaveProfiles());
    EXPECT_EQ(InodeOf(stores.denyListPath()), iniFile);
    EXPECT_NE(InodeOf(stores.profilesPath()), profileFile);
    EXPECT_NE(test::ReadFileBytes(stores.profilesPath()), profiles);

    // Changed or removed behind the stores' back: written again.
    ASSERT_TRUE(test::WriteFileBytes(stores.denyListPath(), "[Main]\r\nCount=0\r\n"));
    ASSERT_TRUE(stores.SaveDenyList());
    EXPECT_EQ(test::ReadFileBytes(stores.denyListPath()), ini);
    ASSERT_TRUE(QFile::remove(stores.profilesPath()));
    ASSERT_TRUE(stores.SaveProfiles());
    // Index 2 is "abc" in SampleEntries, whose profile was renamed above.
    EXPECT_EQ(test::LoadAsAtStart(dir)[2].profileName, QStringLiteral("새 이름"));

    // A code more: both written.
    const ino_t before = InodeOf(stores.denyListPath());
    // A new code changes the list, so the list file is written again.
    stores.AddDenied(Entry(QStringLiteral("new1")));
    ASSERT_TRUE(stores.SaveDenyList());
    EXPECT_NE(InodeOf(stores.denyListPath()), before);
    EXPECT_EQ(test::LoadAsAtStart(dir).back().code, QStringLiteral("new1"));
}

// Loading in the background: the first use of the list waits for it and
// sees all three files; left alone, the list is taken in by the event loop;
// a save before that writes the loaded list, never an empty one.
TEST(StoresFiles, ALoadInTheBackgroundIsTakenInAtTheFirstUseOrByTheEventLoop)
{
    const QString dir = test::MakeTempDir(QStringLiteral("background"));
    std::deque<DenyListEntry> entries = SampleEntries();
    {
        KestrovaStores seed;
        seed.setDataDirectory(dir);
        test::SetDenyList(seed, entries);
        seed.SetDeniedNote(QStringLiteral("abc"), QStringLiteral("메모"));
        ASSERT_TRUE(seed.SaveDenyList());
        ASSERT_TRUE(seed.SaveProfiles());
        ASSERT_TRUE(seed.SaveExtras());
    }
    const QByteArray ini = test::ReadFileBytes(dir + QStringLiteral("/kestrova.ini"));

    // A context object for the callback; it outlives both stores below.
    QObject context;
    for (const bool firstUse : {true, false}) {
        SCOPED_TRACE(firstUse ? "first use" : "event loop");
        KestrovaStores stores;
        stores.setDataDirectory(dir);
        int loadedCalls = 0;
        test::ChangeCounter changes(stores);
        // When the callback runs, the list must already be complete. loadedCalls proves the
        // callback runs exactly once.
        stores.LoadInBackground(&context, [&] {
            ++loadedCalls;
            EXPECT_EQ(stores.denyList().size(), entries.size()) << "taken in before it is told";
        });
        // The load is still in progress right after it is started.
        EXPECT_TRUE(stores.isLoading());
        if (firstUse) {
            // A lookup of an entry waits for the whole list (IsDenied may
            // answer from the codes alone once they are read).
            EXPECT_NE(stores.FindDenied(QStringLiteral("abc")), nullptr);
        } else {
            // Left alone, the event loop takes the loaded list in.
            ASSERT_TRUE(test::WaitUntil([&] { return !stores.isLoading(); }));
        }
        EXPECT_FALSE(stores.isLoading());
        EXPECT_EQ(loadedCalls, 1);
        ExpectSameEntries(stores.denyList(), entries);
        EXPECT_EQ(stores.FindDenied(QStringLiteral("abc"))->note, QStringLiteral("메모"));
        // Taking in a load announces no change, so it would not trigger a save.
        EXPECT_EQ(changes.count(), 0) << "a load is not a change to save";
        // A pending event-loop call finds the list already taken in and must not call the callback
        // a second time.
        QCoreApplication::processEvents(); // the event loop's call finds it taken in
        EXPECT_EQ(loadedCalls, 1);
    }

    KestrovaStores saving;
    saving.setDataDirectory(dir);
    saving.LoadInBackground(&context, {});
    // A save while loading waits for the loaded list, so the file gets the same bytes, not an
    // empty list.
    ASSERT_TRUE(saving.SaveDenyList());
    EXPECT_EQ(test::ReadFileBytes(dir + QStringLiteral("/kestrova.ini")), ini);
}
