// The side file beside the deny list's two files: its round trip through a
// restart, its loss or damage costing only the extras, and the two old files
// staying exactly what the plain list writes after every new operation.
#include "denylist/data_file_io.h"
#include "denylist/deny_extras.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/deny_list_file.h"
#include "denylist/import_plan.h"
#include "denylist/kestrova_stores.h"
#include "denylist/profile_file.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "stores_setup.h"
#include "test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kestrova;
using test::Entry;

namespace {

constexpr qint64 kNow = 1'800'000'000;

DenyListEntry Extra(const QString &code, const QString &note, qint64 expiresAt, DenySource source,
                    const QString &name = {}, qint64 checkedAt = 0)
{
    DenyListEntry e = Entry(code, name, checkedAt);
    e.note = note;
    e.expiresAt = expiresAt;
    e.source = source;
    return e;
}

void ExpectSameEntries(const std::deque<DenyListEntry> &actual, const std::deque<DenyListEntry> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].code, expected[i].code);
        EXPECT_EQ(actual[i].profileName, expected[i].profileName);
        EXPECT_EQ(actual[i].profileCheckedAt, expected[i].profileCheckedAt);
        EXPECT_EQ(actual[i].note, expected[i].note);
        EXPECT_EQ(actual[i].expiresAt, expected[i].expiresAt);
        EXPECT_EQ(actual[i].source.kind, expected[i].source.kind);
        EXPECT_EQ(actual[i].source.origin, expected[i].source.origin);
    }
}

class DenyExtrasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::MakeTempDir(QStringLiteral("extras"));
        stores.setDataDirectory(dir);
        stores.setClock([this] { return now; });
    }
    void SaveAll(KestrovaStores &s)
    {
        ASSERT_TRUE(s.SaveDenyList());
        ASSERT_TRUE(s.SaveProfiles());
        ASSERT_TRUE(s.SaveExtras());
    }
    // A restart: a new store loading the three files as the frame does.
    std::unique_ptr<KestrovaStores> Restarted()
    {
        return test::RestartedStores(dir, [this] { return now; });
    }

    // A named change of the stores, for tables that check something after each.
    struct Op {
        const char *name;
        std::function<void()> run;
    };
    // The changes that reach the list through an import, its undo, a hand
    // removal, an expiry and leaving the followed list `sub`.
    std::vector<Op> ImportUndoRemovalExpiryUnfollow(const QString &sub)
    {
        return {
            {"import", [this] {
                 ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("i1"), QStringLiteral("a1")}, {DenySourceKind::Article, QStringLiteral("u")}));
             }},
            {"undo", [this] { stores.UndoLastImport(); }},
            {"hand removal", [this] { stores.RemoveDeniedByHand(QStringLiteral("a1")); }},
            {"expiry passes", [this] { now = kNow + 20; stores.RemoveExpired(now); }},
            {"unfollow", [this, sub] { Unfollow(stores, sub); }},
        };
    }

    QString dir;
    qint64 now = kNow;
    KestrovaStores stores;
};

TEST_F(DenyExtrasTest, EverythingComesBackAfterARestart)
{
    const std::deque<DenyListEntry> entries = {
        Extra(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("욕설 \"많음\"\n두 줄"), kNow + 86400,
              {DenySourceKind::Typed, {}}, QStringLiteral("가나다"), 1215579909),
        Extra(QStringLiteral("plain"), {}, 0, {}),
        Extra(QStringLiteral("art1"), {}, 0, {DenySourceKind::Article, QStringLiteral("http://f/read?a=1&b=2")}),
        Extra(QStringLiteral("sub1"), QStringLiteral("n"), 0, {DenySourceKind::Subscription, QStringLiteral("http://f/s")}),
        Extra(QStringLiteral("file1"), {}, 0, {DenySourceKind::File, QStringLiteral("/tmp/목록.txt")}),
        Extra(QStringLiteral("tog1"), {}, kNow + 7 * 86400, {DenySourceKind::Toggled, {}}),
    };
    test::SetDenyList(stores, entries);
    stores.RemoveDeniedByHand(QStringLiteral("plain"));
    Follow(stores, QStringLiteral("http://f/s"));
    ApplySubscriptionRead(stores, QStringLiteral("http://f/s"), {QStringLiteral("sub1")}, kNow - 5);
    ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("imp1")}, {DenySourceKind::Article, QStringLiteral("u")}));
    ASSERT_NO_FATAL_FAILURE(SaveAll(stores));

    // Read back from the files alone, compared with what was put in: the list
    // as it was before the import (without the code removed by hand), then
    // the imported code.
    std::deque<DenyListEntry> before = entries;
    before.erase(before.begin() + 1);
    std::deque<DenyListEntry> after = before;
    after.push_back(Extra(QStringLiteral("imp1"), {}, 0, {DenySourceKind::Article, QStringLiteral("u")}));
    const auto restarted = Restarted();
    ExpectSameEntries(restarted->denyList(), after);
    const DenyListExtras &extras = restarted->extras();
    ASSERT_EQ(extras.handRemovals.size(), 1u);
    EXPECT_EQ(extras.handRemovals[0].code, QStringLiteral("plain"));
    EXPECT_EQ(extras.handRemovals[0].removedAt, kNow);
    ASSERT_EQ(extras.subscriptions.size(), 1u);
    EXPECT_EQ(extras.subscriptions[0].url, QStringLiteral("http://f/s"));
    EXPECT_EQ(extras.subscriptions[0].lastReadAt, kNow - 5);
    EXPECT_EQ(extras.subscriptions[0].lastOutcome, QStringLiteral("변경 없음")); // sub1 was denied already
    EXPECT_EQ(extras.subscriptions[0].codes, QStringList{QStringLiteral("sub1")});
    ASSERT_TRUE(extras.lastImport.has_value());
    EXPECT_EQ(extras.lastImport->takenAt, kNow);
    EXPECT_EQ(extras.lastImport->source, (DenySource{DenySourceKind::Article, QStringLiteral("u")}));
    EXPECT_EQ(extras.lastImport->added, QStringList{QStringLiteral("imp1")});
}

// An undo record the previous version wrote (the whole list before the
// import) loads as what that import did, judged against the list on disk: the
// codes since typed stay, the cleared entry comes back whole.
TEST_F(DenyExtrasTest, AnOldWholeListUndoRecordLoadsAsWhatItsImportDid)
{
    ASSERT_TRUE(test::WriteFileBytes(stores.denyListPath(), "[Main]\nCount=3\nDenyList0=n1\nDenyList1=o2\nDenyList2=t1\n"));
    ASSERT_TRUE(test::WriteFileBytes(stores.extrasPath(), R"({"version": 1,
        "codes": [ {"code": "n1", "source": "article", "origin": "http://f/read?a=1"},
                   {"code": "t1", "source": "typed"} ],
        "removedByHand": [ {"code": "n9", "at": 1799999000} ],
        "subscriptions": [],
        "lastImport": { "at": 1799990000,
                        "entries": [ {"code": "o1", "name": "오일", "checkedAt": 1215579909, "note": "메모"},
                                     {"code": "o2"} ],
                        "removedByHand": [ {"code": "n1", "at": 1799000000} ],
                        "subscriptions": [] } })"));
    const auto restarted = Restarted();
    ASSERT_TRUE(restarted->extras().lastImport.has_value());
    const ImportUndo &undo = *restarted->extras().lastImport;
    EXPECT_EQ(undo.takenAt, 1799990000);
    EXPECT_EQ(undo.added, QStringList{QStringLiteral("n1")});
    ASSERT_EQ(undo.cleared.size(), 1u);
    EXPECT_EQ(undo.cleared[0].position, 0);
    ASSERT_TRUE(restarted->UndoLastImport());
    ExpectSameEntries(restarted->denyList(),
                      {Extra(QStringLiteral("o1"), QStringLiteral("메모"), 0, {}, QStringLiteral("오일"), 1215579909),
                       Extra(QStringLiteral("o2"), {}, 0, {}), Extra(QStringLiteral("t1"), {}, 0, {DenySourceKind::Typed, {}})});
    EXPECT_NE(restarted->FindHandRemoval(QStringLiteral("n1"), kNow), nullptr) << "the removal it lifted stands again";
}

// The three files are written one after the other (the list, its profiles,
// the side file). A kill between two writes leaves the list newer than the
// side file; the next start keeps every code of that list, a code the side
// file does not know stays whatever list is left, a code removed by hand
// since does not come back from its followed list, and the undo record of
// another state of the list is not used.
TEST_F(DenyExtrasTest, AKillBetweenTheWritesLosesNothingThatMatters)
{
    const QString f = QStringLiteral("http://f/followed");
    const QString g = QStringLiteral("http://f/other");
    // State A, saved whole: a1 typed, s1 and s2 from the followed list f, an import of i1.
    test::SetDenyList(stores, {Extra(QStringLiteral("a1"), QStringLiteral("메모"), 0, {DenySourceKind::Typed, {}})});
    Follow(stores, f);
    ApplySubscriptionRead(stores, f, {QStringLiteral("s1"), QStringLiteral("s2")}, kNow, {}, true);
    ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("i1")}, {DenySourceKind::Article, QStringLiteral("u")}));
    ASSERT_TRUE(stores.SaveFiles().empty());
    const QString dirA = test::MakeTempDir(QStringLiteral("stateA"));
    for (const QString &name : {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat"), QString::fromLatin1(kDenyExtrasFileName)})
        ASSERT_TRUE(QFile::copy(dir + QLatin1Char('/') + name, dirA + QLatin1Char('/') + name));

    // State B: s1 removed by hand, t9 typed, g followed and read (g1), an import of i2.
    now = kNow + 100;
    stores.RemoveDeniedByHand(QStringLiteral("s1"));
    stores.AddDenied(Extra(QStringLiteral("t9"), {}, 0, {DenySourceKind::Typed, {}}));
    Follow(stores, g);
    ApplySubscriptionRead(stores, g, {QStringLiteral("g1")}, now);
    ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("i2")}, {DenySourceKind::Article, QStringLiteral("v")}));
    ASSERT_TRUE(stores.SaveFiles().empty());
    const QStringList listB = test::CodesOf(stores.denyList());
    ASSERT_EQ(listB, (QStringList{"a1", "s2", "i1", "t9", "g1", "i2"}));

    struct Case {
        const char *name;
        QStringList fromB; // the files of state B on disk; the others are A's
        QStringList list;  // the list after the start
        bool undoOfI2;     // the undo record is B's
    };
    const Case cases[] = {
        {"killed before the list was written", {}, {"a1", "s1", "s2", "i1"}, false},
        {"killed after the list", {QStringLiteral("kestrova.ini")}, listB, false},
        {"killed after the profiles", {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat")}, listB, false},
        {"not killed", {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat"), QString::fromLatin1(kDenyExtrasFileName)}, listB, true},
    };
    const QString dirB = dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir = test::MakeTempDir(QStringLiteral("killed"));
        for (const QString &name : {QStringLiteral("kestrova.ini"), QStringLiteral("KestrovaProfile.dat"), QString::fromLatin1(kDenyExtrasFileName)})
            ASSERT_TRUE(QFile::copy((c.fromB.contains(name) ? dirB : dirA) + QLatin1Char('/') + name, dir + QLatin1Char('/') + name));
        now = kNow + 200;
        const auto started = Restarted();
        EXPECT_EQ(test::CodesOf(started->denyList()), c.list);
        ASSERT_EQ(started->extras().lastImport.has_value(), c.undoOfI2 || c.fromB.isEmpty());
        if (started->extras().lastImport) {
            EXPECT_EQ(started->extras().lastImport->added, QStringList{c.undoOfI2 ? QStringLiteral("i2") : QStringLiteral("i1")});
        }

        // The followed list f is read again: s1, removed by hand in B, stays out.
        ApplySubscriptionRead(*started, f, {QStringLiteral("s1"), QStringLiteral("s2")}, now);
        EXPECT_EQ(started->IsDenied(QStringLiteral("s1")), c.fromB.isEmpty()) << "only state A had it";
        // Leaving the followed lists takes nothing the reader still has from B.
        Unfollow(*started, f);
        Unfollow(*started, g);
        for (const QString &code : {QStringLiteral("a1"), QStringLiteral("t9"), QStringLiteral("i2")})
            EXPECT_EQ(started->IsDenied(code), c.list.contains(code)) << code.toStdString();
        if (!c.fromB.isEmpty() && c.fromB.size() < 3) {
            EXPECT_TRUE(started->IsDenied(QStringLiteral("g1"))) << "its source unknown: taken as typed";
        }
    }
}

// Whatever happened to the side file, the list and its profiles load whole;
// only the extras that could not be read are gone.
TEST_F(DenyExtrasTest, AMissingOrBrokenSideFileCostsOnlyTheExtras)
{
    test::SetDenyList(stores, {Extra(QStringLiteral("a1"), QStringLiteral("note"), 0, {DenySourceKind::Typed, {}},
                                     QStringLiteral("이름"), 1215579909),
                               Entry(QStringLiteral("b2"))});
    ASSERT_NO_FATAL_FAILURE(SaveAll(stores));
    const QByteArray good = test::ReadFileBytes(stores.extrasPath());
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes; // nothing: no file
        QString noteOfA1;
    };
    const Case cases[] = {
        {"missing", std::nullopt, {}},
        {"cut in half", good.left(good.size() / 2), {}},
        {"garbage", QByteArray(1, '\0') + QByteArray("\xff{{[[not json"), {}},
        {"empty", QByteArray(), {}},
        {"an array", QByteArray("[1,2,3]"), {}},
        {"wrong shapes", QByteArray(R"({"codes":{"a1":1},"removedByHand":"x","subscriptions":[1,"y",{"url":5}],"lastImport":[]})"), {}},
        {"unknown members", QByteArray(R"({"version":9,"future":{"x":1},"codes":[{"code":"a1","note":"kept","colour":"red"}]})"),
         QStringLiteral("kept")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(stores.extrasPath());
        if (c.bytes) {
            ASSERT_TRUE(test::WriteFileBytes(stores.extrasPath(), *c.bytes));
        }
        const auto restarted = Restarted();
        ASSERT_EQ(test::CodesOf(restarted->denyList()), (QStringList{QStringLiteral("a1"), QStringLiteral("b2")}));
        EXPECT_EQ(restarted->denyList()[0].profileName, QStringLiteral("이름"));
        EXPECT_EQ(restarted->denyList()[0].profileCheckedAt, 1215579909);
        EXPECT_EQ(restarted->denyList()[0].note, c.noteOfA1);
        EXPECT_FALSE(restarted->extras().lastImport.has_value());
        EXPECT_TRUE(restarted->extras().subscriptions.empty());
    }
}

// After every new operation "kestrova.ini" and "KestrovaProfile.dat" hold
// exactly what the plain list writers make of the list as it then stands,
// over the same earlier files: nothing of the extras reaches them.
TEST_F(DenyExtrasTest, TheTwoOldFilesStayWhatThePlainListWrites)
{
    const QString sub = QStringLiteral("http://f/sub");
    test::SetDenyList(stores, {Entry(QStringLiteral("a1"), QStringLiteral("가"), 1215579909), Entry(QStringLiteral("b2")),
                               Extra(QStringLiteral("c3"), {}, kNow + 10, {})});
    ASSERT_NO_FATAL_FAILURE(SaveAll(stores));
    std::vector<Op> ops = {
        {"note", [&] { stores.SetDeniedNote(QStringLiteral("a1"), QStringLiteral("메모")); }},
        {"expiry", [&] { stores.SetDeniedExpiry(QStringLiteral("b2"), kNow + 86400); }},
        {"follow", [&] { Follow(stores, sub); }},
        {"subscription read", [&] { ApplySubscriptionRead(stores, sub, {QStringLiteral("s1"), QStringLiteral("s2")}, kNow); }},
        {"word filter", [&] { stores.SetWordFilter({QStringLiteral("예산"), kAllWordPlaces, true, 0, WordAction::Fold}); }},
        {"author tag", [&] { stores.SetAuthorTag({QStringLiteral("a1"), QStringLiteral("친구"), QStringLiteral("#3366FF")}); }},
    };
    for (Op &op : ImportUndoRemovalExpiryUnfollow(sub))
        ops.push_back(std::move(op));
    for (const Op &op : ops) {
        SCOPED_TRACE(op.name);
        // The reference: the files as they were, rewritten by the plain writers.
        const QString refDir = test::MakeTempDir(QStringLiteral("reference"));
        const QString refIni = refDir + QStringLiteral("/kestrova.ini");
        ASSERT_TRUE(QFile::copy(stores.denyListPath(), refIni));
        op.run();
        ASSERT_NO_FATAL_FAILURE(SaveAll(stores));
        std::deque<DenyListEntry> plain;
        for (const DenyListEntry &e : stores.denyList())
            plain.push_back(Entry(e.code, e.profileName, e.profileCheckedAt));
        ASSERT_TRUE(WriteDenyListFile(refIni, plain));
        EXPECT_EQ(test::ReadFileBytes(stores.denyListPath()), test::ReadFileBytes(refIni));
        EXPECT_EQ(test::ReadFileBytes(stores.profilesPath()), SerialiseProfiles(plain));
        EXPECT_TRUE(QFile::exists(stores.extrasPath()));
    }
}

// IsDenied answers from an index of the list's codes; after every kind of
// change it answers exactly what a walk over the list would.
TEST_F(DenyExtrasTest, IsDeniedFollowsEveryChangeOfTheList)
{
    const QString sub = QStringLiteral("http://f/sub");
    const QStringList universe = {QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3"), QStringLiteral("i1"),
                                  QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("d4"), QStringLiteral("zz")};
    test::SetDenyList(stores, {Entry(QStringLiteral("a1")), Entry(QStringLiteral("b2")), Extra(QStringLiteral("c3"), {}, kNow + 10, {})});
    std::vector<Op> ops = {
        {"add a duplicate", [&] { stores.AddDenied(Entry(QStringLiteral("d4"))); stores.AddDenied(Entry(QStringLiteral("d4"))); }},
        {"remove one of the two", [&] { stores.RemoveDenied(QStringLiteral("d4")); }},
        {"remove the other", [&] { stores.RemoveDenied(QStringLiteral("d4")); }},
        {"follow and read", [&] { Follow(stores, sub); ApplySubscriptionRead(stores, sub, {QStringLiteral("s1"), QStringLiteral("s2")}, kNow); }},
    };
    for (Op &op : ImportUndoRemovalExpiryUnfollow(sub))
        ops.push_back(std::move(op));
    ops.insert(ops.end(), {
        {"clear", [&] { stores.ClearDenyList(); }},
        {"add after clearing", [&] { stores.AddDenied(Entry(QStringLiteral("zz"))); }},
    });
    for (const Op &op : ops) {
        SCOPED_TRACE(op.name);
        op.run();
        const QStringList listed = test::CodesOf(stores.denyList());
        for (const QString &code : universe)
            EXPECT_EQ(stores.IsDenied(code), listed.contains(code)) << code.toStdString() << " in " << listed.join(u' ').toStdString();
    }
    EXPECT_TRUE(stores.IsDenied(QStringLiteral("zz")));
}


// The side file names the list file by the SHA-1 of its bytes, as the stores
// read or wrote them, however the file is spelled, and the file's own bytes
// once another program replaced it since.
TEST_F(DenyExtrasTest, TheSideFileNamesTheListFileByItsBytes)
{
    const auto utf16 = [](const QString &text) {
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes;
    };
    struct Case {
        const char *name;
        QByteArray list;
    };
    const Case cases[] = {
        {"as the program writes it", "[Main]\r\nCount=1\r\nDenyList0=a1\r\n"},
        {"line feeds, a comment and another section", "; mine\n[Other]\nx=1\n[Main]\nCount=1\nDenyList0=a1\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Main]\r\nCount=1\r\nDenyList0=a1\r\n"},
        {"UTF-16LE", utf16(QStringLiteral("[Main]\r\nCount=1\r\nDenyList0=a1\r\n"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir = test::MakeTempDir(QStringLiteral("digest"));
        const QString listPath = dir + QStringLiteral("/kestrova.ini");
        const QString sidePath = dir + QLatin1Char('/') + QLatin1String(kDenyExtrasFileName);
        const auto namedList = [&] { return ParseExtras(test::ReadFileBytes(sidePath)).listDigest.value_or(QString()); };
        ASSERT_TRUE(test::WriteFileBytes(listPath, c.list));
        auto loaded = Restarted();
        ASSERT_EQ(test::CodesOf(loaded->denyList()), QStringList{QStringLiteral("a1")});
        ApplyImportPlan(*loaded, PlanImport(*loaded, {QStringLiteral("i1")}, {DenySourceKind::Article, QStringLiteral("u")}));
        loaded->SetDeniedNote(QStringLiteral("a1"), QStringLiteral("메모"));
        // The side file alone: it goes with the list as read.
        ASSERT_TRUE(loaded->SaveExtras());
        EXPECT_EQ(namedList(), FileDigest(listPath));

        // Another program replaces the list: the side file names that one.
        ASSERT_TRUE(test::WriteFileBytes(listPath, c.list + "\r\n"));
        ASSERT_TRUE(loaded->SaveExtras());
        EXPECT_EQ(namedList(), FileDigest(listPath));

        // All three: the list as written now.
        ASSERT_TRUE(loaded->SaveFiles().empty());
        EXPECT_EQ(namedList(), FileDigest(listPath));
        const auto restarted = Restarted();
        EXPECT_TRUE(restarted->extras().lastImport.has_value()) << "the side file went with this list";
        ASSERT_NE(restarted->FindDenied(QStringLiteral("a1")), nullptr);
        EXPECT_EQ(restarted->FindDenied(QStringLiteral("a1"))->note, QStringLiteral("메모"));
    }
}

} // namespace

namespace {

// The side file is written byte for byte as every version since the digest
// was kept writes it: member order, numbers, escapes, one long-array element
// to a line.
TEST(DenyExtrasFormat, WrittenByteForByte)
{
    std::deque<DenyListEntry> list;
    list.push_back(Extra(QStringLiteral("a1"), QStringLiteral("메모 \"따옴표\"\n\\"), 1800000000,
                         {DenySourceKind::Article, QStringLiteral("http://f/a?x=1&y=2")}));
    list.push_back(Entry(QStringLiteral("plain")));
    list.push_back(Extra(QStringLiteral("t\x01"), {}, -5, {DenySourceKind::Typed, {}}));
    list.push_back(Extra(QStringLiteral("s1"), {}, 0, {DenySourceKind::Subscription, QStringLiteral("http://f/s")}));
    list.push_back(Extra(QStringLiteral("f1"), {}, 0, {DenySourceKind::File, QStringLiteral("/home/u/목록.txt")}));
    list.push_back(Extra(QStringLiteral("g1"), {}, 0, {DenySourceKind::Toggled, {}}));
    DenyListExtras extras;
    extras.handRemovals = {{QStringLiteral("r1"), 1700000000, QStringLiteral("이름")}, {QStringLiteral("r2"), 0, {}}};
    extras.subscriptions = {{QStringLiteral("http://f/s"), 1700000001, QStringLiteral("ok"), {QStringLiteral("s1"), QStringLiteral("s2")}}};
    ImportUndo undo;
    undo.takenAt = 1700000002;
    undo.source = {DenySourceKind::File, QStringLiteral("/home/u/목록.txt")};
    undo.added = {QStringLiteral("f1")};
    undo.cleared = {{3, Extra(QStringLiteral("c1"), QStringLiteral("n"), 9, {DenySourceKind::Typed, {}}, QStringLiteral("이"), 77)}};
    undo.liftedRemovals = {{QStringLiteral("f1"), 1600000000, {}}};
    extras.lastImport = undo;
    const QByteArray expected = QByteArrayLiteral(
        "{\"version\":2,\"listDigest\":\"0123abcd\",\"codes\":[\n"
        "{\"code\":\"a1\",\"note\":\"\xEB\xA9\x94\xEB\xAA\xA8 \\\"\xEB\x94\xB0\xEC\x98\xB4\xED\x91\x9C\\\"\\n\\\\\","
        "\"expiresAt\":1800000000,\"source\":\"article\",\"origin\":\"http://f/a?x=1&y=2\"},\n"
        "{\"code\":\"t\\u0001\",\"expiresAt\":-5,\"source\":\"typed\"},\n"
        "{\"code\":\"s1\",\"source\":\"subscription\",\"origin\":\"http://f/s\"},\n"
        "{\"code\":\"f1\",\"source\":\"file\",\"origin\":\"/home/u/\xEB\xAA\xA9\xEB\xA1\x9D.txt\"},\n"
        "{\"code\":\"g1\",\"source\":\"toggled\"}\n"
        "],\"removedByHand\":[\n"
        "{\"code\":\"r1\",\"at\":1700000000,\"name\":\"\xEC\x9D\xB4\xEB\xA6\x84\"},\n"
        "{\"code\":\"r2\",\"at\":0}\n"
        "],\"subscriptions\":[\n"
        "{\"url\":\"http://f/s\",\"lastReadAt\":1700000001,\"lastOutcome\":\"ok\",\"codes\":[\"s1\",\"s2\"]}\n"
        "],\"lastImport\":{\"at\":1700000002,\"source\":\"file\",\"origin\":\"/home/u/\xEB\xAA\xA9\xEB\xA1\x9D.txt\","
        "\"added\":[\n\"f1\"\n],\"cleared\":[\n"
        "{\"position\":3,\"code\":\"c1\",\"note\":\"n\",\"expiresAt\":9,\"source\":\"typed\",\"name\":\"\xEC\x9D\xB4\",\"checkedAt\":77}\n"
        "],\"liftedRemovals\":[\n{\"code\":\"f1\",\"at\":1600000000}\n]}}\n");
    const QByteArray written = SerialiseExtras(list, extras, QStringLiteral("0123abcd"));
    EXPECT_EQ(written, expected) << written.toStdString();
}

} // namespace
