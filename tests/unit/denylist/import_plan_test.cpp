// The import's plan (what the preview shows), applying the reader's choices,
// the undo of the last import, the size protection and the expiry of entries.
#include "denylist/deny_list_expiry.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/import_plan.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "stores_setup.h"
#include "test_environment.h"
#include "wait_until.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace kestrova;
using test::Entry;

namespace {

// Fixed clock reading for every test. The stores read it only through the lambda set in SetUp, so
// assigning `now` is how a test stages when removals, imports and expiries happen.
constexpr qint64 kNow = 1'800'000'000;
// Seconds in a day. Used to place hand removals 10 and 40 days back and expiries a day or 30 days
// ahead.
constexpr qint64 kDay = 86400;
// The source that PlanImport stamps on the codes an import adds. The apply test expects every
// entry except the pre-existing d1 to carry exactly this value afterwards.
const DenySource kFromArticle{DenySourceKind::Article, QStringLiteral("http://f/read?articleId=7")};

// Each test gets its own temporary data directory and a stores object whose clock follows the
// `now` field.
class ImportPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::MakeTempDir(QStringLiteral("plan"));
        stores.setDataDirectory(dir);
        // The lambda captures `this`, not a copy of `now`, so every later assignment to `now`
        // changes what the stores see as the current time.
        stores.setClock([this] { return now; });
    }
    // "r1" removed 10 days ago, "r2" 40 days ago, "d1" denied with a profile.
    void SetUpHistory()
    {
        // The list starts with all three codes, because a hand removal can only be recorded for a
        // code the list holds. r1 and d1 carry profile names so the plan can show them.
        test::SetDenyList(stores, {Entry(QStringLiteral("r1"), QStringLiteral("알원"), 1215579909), Entry(QStringLiteral("r2")),
                                   Entry(QStringLiteral("d1"), QStringLiteral("디원"), 1215579000)});
        // Removal times come from the clock, so `now` is moved before each removal. r2, removed 40
        // days back, is planned as New with a default tick. r1, removed 10 days back, is planned
        // as RemovedByHand and unticked.
        now = kNow - 40 * kDay;
        stores.RemoveDeniedByHand(QStringLiteral("r2"));
        now = kNow - 10 * kDay;
        stores.RemoveDeniedByHand(QStringLiteral("r1"));
        // Put back so that plans made afterwards measure the removals' ages from kNow.
        now = kNow;
    }

    QString dir;
    // Read by the stores' clock on every call. It starts at kNow for each test because gtest
    // builds a new fixture per test.
    qint64 now = kNow;
    // Declared after `now`, so it is destroyed before `now` and its clock lambda never reads a
    // destroyed member.
    KestrovaStores stores;
};

// Seven input lines give six plan lines: the second "n1" is dropped, and the rest keep their
// first-seen order.
TEST_F(ImportPlanTest, EachLineIsClassifiedOnceWithTheDefaultTicks)
{
    SetUpHistory();
    const ImportPlan plan = PlanImport(stores,
                                       {QStringLiteral("n1"), QStringLiteral("d1"), QStringLiteral("r1"), QStringLiteral("r2"),
                                        QStringLiteral("목록 끝"), QStringLiteral("n1"), QStringLiteral("x0123456789abcd")},
                                       kFromArticle);
    struct Expected {
        QString text;
        ImportLineKind kind;
        bool checked;
        QString profileName;
    };
    // d1 and r1 come with their stored profile names and no tick. Neither the Korean line nor the
    // long x-string becomes a code, so neither is ticked.
    const Expected expected[] = {
        {QStringLiteral("n1"), ImportLineKind::New, true, {}},
        {QStringLiteral("d1"), ImportLineKind::AlreadyDenied, false, QStringLiteral("디원")},
        {QStringLiteral("r1"), ImportLineKind::RemovedByHand, false, QStringLiteral("알원")},
        {QStringLiteral("r2"), ImportLineKind::New, true, {}}, // removed more than 30 days ago
        {QStringLiteral("목록 끝"), ImportLineKind::NotACode, false, {}},
        {QStringLiteral("x0123456789abcd"), ImportLineKind::NotACode, false, {}},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past `expected` when the sizes
    // differ.
    ASSERT_EQ(plan.lines.size(), std::size(expected));
    for (size_t i = 0; i < plan.lines.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(plan.lines[i].text, expected[i].text);
        EXPECT_EQ(plan.lines[i].kind, expected[i].kind);
        EXPECT_EQ(plan.lines[i].checked, expected[i].checked);
        EXPECT_EQ(plan.lines[i].profileName, expected[i].profileName);
    }
    // checkedCodes returns only the ticked lines, in plan order: n1 and r2, and never d1, r1 or
    // the non-codes.
    EXPECT_EQ(plan.checkedCodes(), (QStringList{QStringLiteral("n1"), QStringLiteral("r2")}));
}

TEST_F(ImportPlanTest, ApplyingTakesExactlyTheTickedCodesWithTheirSource)
{
    // `ticks` replaces the plan's default ticks when set. `after` is the whole list after
    // applying, and `added` is the count the apply reports.
    struct Case {
        const char *name;
        std::optional<QStringList> ticks; // nothing: the defaults
        bool clearFirst;
        QStringList after;
        int added;
    };
    // Tracing "defaults": the list is {d1}. The plan ticks n1, r2 and n2, since d1 is already
    // denied, r1 was removed 10 days ago and "bad line" is no code. The three ticked codes are
    // appended in plan order, giving {d1,n1,r2,n2}. With clearFirst the list follows the import's
    // order, and d1 counts among the 4 added while keeping its old entry.
    const Case cases[] = {
        {"defaults", std::nullopt, false, {"d1", "n1", "r2", "n2"}, 3},
        {"n1 unticked, r1 ticked", QStringList{"r1", "r2", "n2"}, false, {"d1", "r1", "r2", "n2"}, 3},
        {"nothing ticked", QStringList{}, false, {"d1"}, 0},
        {"not a code cannot be ticked", QStringList{"bad line"}, false, {"d1"}, 0},
        {"cleared first, block order", std::nullopt, true, {"n1", "d1", "r2", "n2"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The history is rebuilt for every case. The next line narrows the list to d1, but the
        // hand removals recorded here stay, which is why r1 is unticked by default.
        SetUpHistory();
        test::SetDenyList(stores, {Entry(QStringLiteral("d1"), QStringLiteral("디원"), 1215579000)});
        // A note set beforehand lets the loop below prove that d1's existing entry survives the
        // import untouched.
        stores.SetDeniedNote(QStringLiteral("d1"), QStringLiteral("전부터"));
        ImportPlan plan = PlanImport(stores,
                                     {QStringLiteral("n1"), QStringLiteral("d1"), QStringLiteral("r1"), QStringLiteral("r2"),
                                      QStringLiteral("bad line"), QStringLiteral("n2")},
                                     kFromArticle, c.clearFirst);
        // Without explicit ticks, the plan's default ticks are applied as they are.
        if (c.ticks)
            plan.setChecked(*c.ticks);
        const DenyListImport result = ApplyImportPlan(stores, plan);
        EXPECT_EQ(test::CodesOf(stores.denyList()), c.after);
        EXPECT_EQ(result.added, c.added);
        // Skipped stays 1 in every case, even when codes are left unticked or "bad line" is
        // ticked. Only the single non-code line counts as skipped.
        EXPECT_EQ(result.skipped, 1);
        for (const DenyListEntry &e : stores.denyList()) {
            if (e.code == QStringLiteral("d1")) {
                // Even in the cleared case, where d1 counts as added, its old entry is kept with
                // its profile, note and Unknown source.
                EXPECT_EQ(e.profileName, QStringLiteral("디원")) << "kept whole";
                EXPECT_EQ(e.note, QStringLiteral("전부터"));
                EXPECT_EQ(e.source.kind, DenySourceKind::Unknown);
            } else {
                EXPECT_EQ(e.source, kFromArticle) << e.code.toStdString();
            }
        }
        // A ticked code the reader had removed is theirs again: no longer held back.
        EXPECT_EQ(stores.FindHandRemoval(QStringLiteral("r1"), now) == nullptr, c.after.contains(QStringLiteral("r1")));
    }
}

// The undo takes back what the import did and nothing done since: the codes
// it added leave unless added again another way (or carried by a followed
// list, whose they become), the codes it cleared come back whole at their
// places unless denied again or removed by hand since, the hand removal it
// lifted stands again. The same after a restart (the record is in the side
// file). It works once.
TEST_F(ImportPlanTest, UndoTakesBackTheImportAndKeepsLaterWork)
{
    // The address of the list followed in the "followed list" case. Following it makes n1 that
    // list's code, so the undo leaves n1 alone.
    const QString sub = QStringLiteral("http://f/followed");
    struct Case {
        const char *name;
        std::function<void(KestrovaStores &)> later; // done after the import
        QStringList after;                           // the list after the undo
        // removing is the number of imported codes the undo takes out, and restoring is the number
        // of cleared codes it puts back. "nothing since" gives 3 (n1, n2, r1) and 2 (o1, o3).
        ImportUndoCounts counts;
    };
    // Adds a bare entry whose source has the given kind and no detail. It stands for a code added
    // again by a means other than the import.
    const auto typed = [](KestrovaStores &s, const QString &code, DenySourceKind kind) {
        DenyListEntry e = Entry(code);
        e.source = {kind, {}};
        s.AddDenied(e);
    };
    // Cleared codes return at their old indices. In the followed-list case the undo removes n2 and
    // r1, leaving {n1,o2,f1}. Inserting o1 at 0 gives {o1,n1,o2,f1}, and inserting o3 at 2 gives
    // {o1,n1,o3,o2,f1}. In "typed again", o1 is already present, so only o3 is inserted after
    // {o2,o1}.
    const Case cases[] = {
        {"nothing since", [](KestrovaStores &) {}, {"o1", "o2", "o3"}, {3, 2}},
        {"a new code typed", [&](KestrovaStores &s) { typed(s, QStringLiteral("t1"), DenySourceKind::Typed); },
         {"o1", "o2", "o3", "t1"}, {3, 2}},
        {"an imported code removed and typed again",
         [&](KestrovaStores &s) {
             s.RemoveDeniedByHand(QStringLiteral("n1"));
             typed(s, QStringLiteral("n1"), DenySourceKind::Typed);
         },
         {"o1", "o2", "o3", "n1"}, {2, 2}},
        {"toggled: an imported code again, a new one",
         [&](KestrovaStores &s) {
             s.RemoveDeniedByHand(QStringLiteral("n2"));
             typed(s, QStringLiteral("n2"), DenySourceKind::Toggled);
             typed(s, QStringLiteral("g1"), DenySourceKind::Toggled);
         },
         {"o1", "o2", "o3", "n2", "g1"}, {2, 2}},
        {"a followed list adds f1 and carries n1",
         [&](KestrovaStores &s) {
             Follow(s, sub);
             ApplySubscriptionRead(s, sub, {QStringLiteral("f1"), QStringLiteral("n1")}, kNow);
         },
         {"o1", "n1", "o3", "o2", "f1"}, {2, 2}},
        {"removed by hand: an old code kept, an imported code",
         [&](KestrovaStores &s) {
             s.RemoveDeniedByHand(QStringLiteral("o2"));
             s.RemoveDeniedByHand(QStringLiteral("n2"));
         },
         {"o1", "o3"}, {2, 2}},
        {"a cleared code typed and removed by hand since",
         [&](KestrovaStores &s) {
             typed(s, QStringLiteral("o3"), DenySourceKind::Typed);
             s.RemoveDeniedByHand(QStringLiteral("o3"));
         },
         {"o1", "o2"}, {3, 1}},
        {"a cleared code typed again", [&](KestrovaStores &s) { typed(s, QStringLiteral("o1"), DenySourceKind::Typed); },
         {"o2", "o1", "o3"}, {3, 1}},
    };
    // Every case runs twice: once on the same stores, and once on a fresh stores that reloads
    // everything from the saved files.
    for (const bool restart : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (restart ? ", after a restart" : ""));
            // A local stores per run, shadowing the fixture's, with its own directory so no case
            // sees another's files or undo record.
            KestrovaStores stores;
            stores.setDataDirectory(test::MakeTempDir(QStringLiteral("undo")));
            stores.setClock([this] { return now; });
            // r1 is removed by hand 10 days before the import, so the plan would leave it
            // unticked. It is ticked explicitly below, which lifts the removal.
            now = kNow - 10 * kDay;
            test::SetDenyList(stores, {Entry(QStringLiteral("o1"), QStringLiteral("오일"), 1215579909), Entry(QStringLiteral("o2")),
                                       Entry(QStringLiteral("o3")), Entry(QStringLiteral("r1"))});
            stores.SetDeniedNote(QStringLiteral("o1"), QStringLiteral("메모"));
            stores.RemoveDeniedByHand(QStringLiteral("r1"));
            now = kNow;

            // The list replaced: o2 kept, o1 and o3 cleared; n1, n2 added and
            // r1 ticked again (its hand removal lifted).
            ImportPlan plan = PlanImport(stores, {QStringLiteral("n1"), QStringLiteral("o2"), QStringLiteral("n2"), QStringLiteral("r1")},
                                         kFromArticle, true);
            // Only these three are ticked. o2 is in the lines and stays because the list was
            // cleared first.
            plan.setChecked({QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("r1")});
            ApplyImportPlan(stores, plan);
            ASSERT_EQ(test::CodesOf(stores.denyList()),
                      (QStringList{QStringLiteral("n1"), QStringLiteral("o2"), QStringLiteral("n2"), QStringLiteral("r1")}));
            // A profile update after the import does not count as adding n1 again: in "nothing
            // since" the undo still removes n1.
            stores.UpdateDeniedProfile(QStringLiteral("n1"), QStringLiteral("새 이름"), kNow);
            // Everything done in `later` is stamped 60 seconds after the import.
            now = kNow + 60;
            c.later(stores);

            std::unique_ptr<KestrovaStores> restarted;
            KestrovaStores *target = &stores;
            if (restart) {
                // The three files must save without problems, or the reload below would test
                // nothing.
                ASSERT_TRUE(stores.SaveFiles().empty());
                restarted = std::make_unique<KestrovaStores>();
                // section(…, 0, -2) drops the last path component, so the reloaded stores points
                // at the directory holding the side file.
                restarted->setDataDirectory(stores.extrasPath().section(QLatin1Char('/'), 0, -2));
                restarted->setClock([this] { return now; });
                // Loads the list, then the profiles, then the side file, which holds the undo
                // record.
                restarted->LoadDenyList();
                restarted->LoadProfiles();
                restarted->LoadExtras();
                target = restarted.get();
            }
            // The preview must report the same counts as the undo then performs.
            const ImportUndoCounts preview = target->PreviewUndoLastImport();
            EXPECT_EQ(preview.removing, c.counts.removing);
            EXPECT_EQ(preview.restoring, c.counts.restoring);
            ImportUndoCounts done;
            ASSERT_TRUE(target->UndoLastImport(&done));
            EXPECT_EQ(done.removing, c.counts.removing);
            EXPECT_EQ(done.restoring, c.counts.restoring);
            EXPECT_EQ(test::CodesOf(target->denyList()), c.after);
            for (const DenyListEntry &e : target->denyList()) {
                // o1 is checked only when it sits first, that is when the undo restored it. In "a
                // cleared code typed again" the o1 present is the typed entry, with no profile or
                // note.
                if (e.code == QStringLiteral("o1") && c.after.indexOf(QStringLiteral("o1")) == 0) {
                    EXPECT_EQ(e.profileName, QStringLiteral("오일")) << "back whole";
                    EXPECT_EQ(e.note, QStringLiteral("메모"));
                }
                if (e.code == QStringLiteral("n1")) {
                    // n1 survives only in the cases where it was typed again or carried by the
                    // followed list, so its source must differ from the import's.
                    EXPECT_NE(e.source, kFromArticle) << "only a code added again another way stays";
                }
            }
            // r1 is held back again, as before the import.
            EXPECT_NE(target->FindHandRemoval(QStringLiteral("r1"), now), nullptr);
            // A successful undo drops the record of the last import, so the second undo just below
            // returns false.
            EXPECT_FALSE(target->extras().lastImport.has_value());
            EXPECT_FALSE(target->UndoLastImport()) << "one import, one undo";
        }
    }
}

TEST_F(ImportPlanTest, LargeImportsAreRecognised)
{
    struct Case {
        int listSize;
        int adding;
        bool clearFirst;
        bool large;
    };
    // With no list clear, an import is large when it adds more than 500 codes, or when the result
    // is more than double a non-empty list. 10+11=21 exceeds 20, while 10+10 does not. In the
    // cleared case only old0 and old1 are kept, so 5 new codes on a base of 2 exceed double.
    const Case cases[] = {
        {0, 500, false, false}, {0, 501, false, true},  // more than 500
        {10, 10, false, false}, {10, 11, false, true},  // more than double
        {600, 501, false, true}, {0, 1, false, false},  // an empty list is not doubled
        {10, 5, true, true},                            // cleared first: only the kept codes count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.listSize << " + " << c.adding << (c.clearFirst ? " cleared" : ""));
        std::deque<DenyListEntry> list;
        for (int i = 0; i < c.listSize; ++i)
            list.push_back(Entry(QStringLiteral("old%1").arg(i)));
        // Replaces the fixture's list for each case, so the cases do not pile up.
        test::SetDenyList(stores, list);
        QStringList lines;
        for (int i = 0; i < c.adding; ++i)
            lines << QStringLiteral("new%1").arg(i);
        // With clearFirst only these two old codes are in the lines, so they alone survive the
        // clear and form the base the size is measured against.
        if (c.clearFirst)
            lines << QStringLiteral("old0") << QStringLiteral("old1");
        EXPECT_EQ(IsLargeImport(stores, PlanImport(stores, lines, kFromArticle, c.clearFirst)), c.large);
    }
}

// Expired entries leave at the start and, while the program runs, when their
// time comes by the stores' clock.
TEST_F(ImportPlanTest, ExpiredEntriesLeaveAtStartAndDuringTheRun)
{
    DenyListEntry gone = Entry(QStringLiteral("gone"));
    // Expired one second before kNow, so the sweep at Start removes it.
    gone.expiresAt = kNow - 1;
    DenyListEntry soon = Entry(QStringLiteral("soon"));
    // Expires one second after kNow. It is the earliest future expiry, so the expiry's timer waits
    // for it.
    soon.expiresAt = kNow + 1;
    DenyListEntry later = Entry(QStringLiteral("later"));
    later.expiresAt = kNow + 30 * kDay;
    // "forever" has no expiry and must stay through both sweeps.
    test::SetDenyList(stores, {gone, Entry(QStringLiteral("forever")), soon, later});

    DenyListExpiry expiry(stores);
    std::vector<int> reports;
    // Every report carries how many entries one sweep removed, so the vector records one element
    // per sweep.
    QObject::connect(&expiry, &DenyListExpiry::removed, [&](int n) { reports.push_back(n); });
    // Start sweeps at once, removing only "gone" (one report of 1), then watches the earliest
    // remaining expiry.
    expiry.Start();
    EXPECT_EQ(test::CodesOf(stores.denyList()),
              (QStringList{QStringLiteral("forever"), QStringLiteral("soon"), QStringLiteral("later")}));
    EXPECT_EQ(reports, std::vector<int>{1});
    EXPECT_TRUE(expiry.isWatching());

    now = kNow + 1; // the clock moves on; the timer set for "soon" finds it run out
    // WaitUntil gives the timer the chance to fire. Only "soon" has run out at kNow+1, so two
    // entries remain.
    EXPECT_TRUE(test::WaitUntil([&] { return stores.denyList().size() == 2; }));
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("forever"), QStringLiteral("later")}));
    EXPECT_EQ(reports, (std::vector<int>{1, 1}));
}

// The expiry follows the stores by itself: an expiry set, an entry added or
// taken off, a word filter with a time, each moves the moment it wakes at.
TEST_F(ImportPlanTest, TheExpiryWatchesTheEarliestExpiryAsTheListChanges)
{
    // An entry without an expiry leaves nothing to watch after Start.
    test::SetDenyList(stores, {Entry(QStringLiteral("forever"))});
    DenyListExpiry expiry(stores);
    expiry.Start();
    ASSERT_FALSE(expiry.isWatching());

    stores.SetDeniedExpiry(QStringLiteral("forever"), kNow + kDay);
    EXPECT_TRUE(expiry.isWatching()) << "an entry's expiry";
    // An expiry of 0 clears it, and with no other timed entry the watching stops.
    stores.SetDeniedExpiry(QStringLiteral("forever"), 0);
    EXPECT_FALSE(expiry.isWatching());

    DenyListEntry soon = Entry(QStringLiteral("soon"));
    soon.expiresAt = kNow + 1;
    stores.AddDenied(soon);
    EXPECT_TRUE(expiry.isWatching()) << "an entry added with its expiry";
    stores.RemoveDenied(QStringLiteral("soon"));
    EXPECT_FALSE(expiry.isWatching()) << "the entry gone";

    // Word filters are watched alongside the list's entries; this one expires a day after kNow.
    WordFilter word;
    word.phrase = QStringLiteral("예산");
    word.expiresAt = kNow + kDay;
    stores.SetWordFilter(word);
    EXPECT_TRUE(expiry.isWatching()) << "a word filter's expiry";
    stores.RemoveWordFilter(word.phrase);
    EXPECT_FALSE(expiry.isWatching());

    // An entry added to expire at once leaves when its time comes.
    stores.AddDenied(soon);
    // "soon" expires at kNow+1, so moving the clock there lets the timer remove it, leaving only
    // "forever".
    now = kNow + 1;
    EXPECT_TRUE(test::WaitUntil([&] { return stores.denyList().size() == 1; }));
    EXPECT_EQ(test::CodesOf(stores.denyList()), QStringList{QStringLiteral("forever")});
}

} // namespace
