// The deny list at the sizes readers reach (100,000 codes): every operation
// and every file gives what the plain first-match rules say, whatever the
// size. The stores keep indexes; a plain list walked from the front is the
// reference they are checked against, step by step.
#include "denylist/deny_list_file.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/import_plan.h"
#include "denylist/kestrova_stores.h"
#include "denylist/profile_file.h"
#include "deny_list_test_support.h"
#include "stores_setup.h"
#include "test_environment.h"

#include <QSet>
#include <gtest/gtest.h>
#include <random>

using namespace kestrova;

namespace {

constexpr int kLarge = 100000;
constexpr qint64 kNow = 1760000000;
constexpr qint64 kDay = 86400;

QString CodeOf(int i)
{
    return QStringLiteral("Qw%1").arg(i, 10, 36, QLatin1Char('0'));
}

// Every entry with a profile; every seventh with a note, every eleventh
// with an expiry, every third from a followed list.
DenyListEntry LargeEntry(int i)
{
    DenyListEntry entry(CodeOf(i), i % 5 ? QStringLiteral("토론자 %1").arg(i) : QString(), i % 5 ? kNow - i : 0);
    if (i % 7 == 0)
        entry.note = QStringLiteral("메모 %1").arg(i);
    if (i % 11 == 0)
        entry.expiresAt = kNow + kDay + i;
    if (i % 3 == 0)
        entry.source = {DenySourceKind::Subscription, QStringLiteral("http://b/read?articleId=%1").arg(i % 4)};
    return entry;
}

std::vector<DenyListEntry> LargeEntries(int count)
{
    std::vector<DenyListEntry> entries;
    entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        entries.push_back(LargeEntry(i));
    return entries;
}

void ExpectSameEntries(const std::deque<DenyListEntry> &actual, const std::deque<DenyListEntry> &expected,
                       const char *when)
{
    ASSERT_EQ(actual.size(), expected.size()) << when;
    for (size_t i = 0; i < actual.size(); ++i) {
        const DenyListEntry &a = actual[i];
        const DenyListEntry &e = expected[i];
        ASSERT_TRUE(a.code == e.code && a.profileName == e.profileName && a.profileCheckedAt == e.profileCheckedAt
                    && a.note == e.note && a.expiresAt == e.expiresAt && a.source == e.source)
            << when << ": entry " << i << " is " << a.code.toStdString() << ", expected " << e.code.toStdString();
    }
}

// The rules as written: a list walked from the front, the first match wins.
struct PlainList {
    std::deque<DenyListEntry> list;
    std::vector<HandRemoval> removals;

    DenyListEntry *first(const QString &code)
    {
        for (DenyListEntry &e : list)
            if (e.code == code)
                return &e;
        return nullptr;
    }
    bool isDenied(const QString &code) { return !code.isEmpty() && first(code); }
    void add(const DenyListEntry &entry)
    {
        list.push_back(entry);
        std::erase_if(removals, [&](const HandRemoval &r) { return r.code == entry.code; });
    }
    void remove(const QString &code)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->code == code) {
                list.erase(it);
                return;
            }
    }
    void removeByHand(const QString &code, qint64 now)
    {
        DenyListEntry *e = first(code);
        if (!e)
            return;
        const QString name = e->profileName;
        remove(code);
        std::erase_if(removals, [&](const HandRemoval &r) { return r.code == code || now - r.removedAt > 30 * kDay; });
        removals.push_back({code, now, name});
    }
    const HandRemoval *handRemoval(const QString &code, qint64 now) const
    {
        for (const HandRemoval &r : removals)
            if (r.code == code && now - r.removedAt <= 30 * kDay)
                return &r;
        return nullptr;
    }
    qint64 nextExpiry() const
    {
        qint64 next = 0;
        for (const DenyListEntry &e : list)
            if (e.expiresAt != 0 && (next == 0 || e.expiresAt < next))
                next = e.expiresAt;
        return next;
    }
};

// Random operations of every kind on a list full of duplicates: after each,
// the stores and the plain list agree on the entries and on every lookup.
TEST(StoresScale, IndexedLookupsFollowTheFirstMatchRulesThroughEveryChange)
{
    std::mt19937 random(27);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    KestrovaStores stores;
    qint64 now = kNow;
    stores.setClock([&] { return now; });
    PlainList plain;
    // Few distinct codes, so that duplicates and re-adds are common.
    const auto someCode = [&] { return QStringLiteral("c%1").arg(pick(60)); };
    for (int step = 0; step < 6000; ++step) {
        const QString code = someCode();
        switch (pick(10)) {
        case 0:
        case 1: {
            DenyListEntry entry(code, QStringLiteral("n%1").arg(step), step);
            entry.expiresAt = pick(3) == 0 ? now + pick(50) : 0;
            stores.AddDenied(entry);
            plain.add(entry);
            break;
        }
        case 2: {
            std::vector<DenyListEntry> batch;
            for (int i = pick(5); i > 0; --i)
                batch.emplace_back(someCode(), QString(), 0);
            for (const DenyListEntry &e : batch)
                plain.add(e);
            stores.AddDeniedEntries(batch);
            break;
        }
        case 3:
            stores.RemoveDenied(code);
            plain.remove(code);
            break;
        case 4:
            stores.RemoveDeniedByHand(code);
            plain.removeByHand(code, now);
            break;
        case 5: {
            QStringList codes{code, someCode(), code};
            stores.RemoveDeniedCodes(codes);
            for (const QString &c : codes)
                plain.remove(c);
            break;
        }
        case 6:
            stores.UpdateDeniedProfile(code, QStringLiteral("p%1").arg(step), step);
            if (DenyListEntry *e = plain.first(code))
                e->profileName = QStringLiteral("p%1").arg(step), e->profileCheckedAt = step;
            break;
        case 7: {
            const qint64 expiry = pick(2) ? now + pick(40) : 0;
            stores.SetDeniedExpiry(code, expiry);
            if (DenyListEntry *e = plain.first(code))
                e->expiresAt = expiry;
            stores.SetDeniedNote(code, QStringLiteral("m%1").arg(step));
            if (DenyListEntry *e = plain.first(code))
                e->note = QStringLiteral("m%1").arg(step);
            break;
        }
        case 8: {
            now += pick(10);
            const int removed = stores.RemoveExpired(now);
            const auto before = plain.list.size();
            std::erase_if(plain.list, [&](const DenyListEntry &e) { return e.expiresAt != 0 && e.expiresAt <= now; });
            ASSERT_EQ(removed, int(before - plain.list.size()));
            break;
        }
        case 9:
            if (pick(20) == 0) {
                stores.ClearDenyList();
                plain.list.clear();
            } else if (pick(4) == 0) {
                now += 31 * kDay * pick(2); // old removals are forgotten
            }
            break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameEntries(stores.denyList(), plain.list, "after a step"));
        for (int c = 0; c < 60; ++c) {
            const QString probe = QStringLiteral("c%1").arg(c);
            ASSERT_EQ(stores.IsDenied(probe), plain.isDenied(probe)) << step << " " << c;
            const DenyListEntry *found = stores.FindDenied(probe);
            ASSERT_EQ(found, stores.FindDenied(probe));
            const DenyListEntry *expected = plain.first(probe);
            ASSERT_EQ(found != nullptr, expected != nullptr) << step << " " << c;
            if (found) {
                ASSERT_EQ(&stores.denyList()[size_t(stores.FindDeniedPosition(probe))], found);
                ASSERT_EQ(found->profileName, expected->profileName) << step << " " << c;
            }
            const HandRemoval *removal = stores.FindHandRemoval(probe, now);
            const HandRemoval *plainRemoval = plain.handRemoval(probe, now);
            ASSERT_EQ(removal != nullptr, plainRemoval != nullptr) << step << " " << c;
            if (removal) {
                ASSERT_EQ(removal->removedAt, plainRemoval->removedAt);
            }
        }
        ASSERT_EQ(stores.NextExpiry(), plain.nextExpiry()) << step;
    }
}

// The three files at 100,000 entries: what is saved loads back whole, in
// order, and saving what was loaded writes the same bytes again.
TEST(StoresScale, AHundredThousandEntriesRoundTripThroughTheThreeFiles)
{
    const QString dir = test::MakeTempDir(QStringLiteral("scale-files"));
    KestrovaStores saved;
    saved.setDataDirectory(dir);
    saved.AddDeniedEntries(LargeEntries(kLarge));
    ASSERT_TRUE(saved.SaveDenyList());
    ASSERT_TRUE(saved.SaveProfiles());
    ASSERT_TRUE(saved.SaveExtras());

    KestrovaStores loaded;
    loaded.setDataDirectory(dir);
    loaded.LoadDenyList();
    loaded.LoadProfiles();
    loaded.LoadExtras();
    ExpectSameEntries(loaded.denyList(), saved.denyList(), "loaded");
    EXPECT_EQ(loaded.NextExpiry(), kNow + kDay); // entry 0

    // The settings file as the loader reads it: Count, then DenyList0.. in order.
    const QByteArray ini = test::ReadFileBytes(loaded.denyListPath());
    QByteArray expected = "[Main]\r\nCount=100000\r\n";
    for (int i = 0; i < kLarge; ++i)
        expected += "DenyList" + QByteArray::number(i) + '=' + CodeOf(i).toLatin1() + "\r\n";
    EXPECT_TRUE(ini == expected) << "kestrova.ini differs from the expected text";
    const QByteArray profiles = test::ReadFileBytes(loaded.profilesPath());
    const QByteArray extras = test::ReadFileBytes(loaded.extrasPath());
    ASSERT_TRUE(loaded.SaveDenyList());
    ASSERT_TRUE(loaded.SaveProfiles());
    ASSERT_TRUE(loaded.SaveExtras());
    EXPECT_TRUE(test::ReadFileBytes(loaded.denyListPath()) == ini);
    EXPECT_TRUE(test::ReadFileBytes(loaded.profilesPath()) == profiles);
    EXPECT_TRUE(test::ReadFileBytes(loaded.extrasPath()) == extras);
}

// A settings file written by hand: keys out of order, gaps, other case,
// repeats and keys beyond Count; read as if asked one key at a time.
TEST(StoresScale, ALargeHandWrittenSettingsFileReadsLikeKeyByKeyLookups)
{
    const int count = 20000;
    QByteArray file = "; mine\r\n[Other]\r\nDenyList0=not this\r\n[main]\r\nCount = " + QByteArray::number(count) + "\r\n";
    std::vector<int> order(count + 100);
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    QStringList expected(count);
    for (const int i : order) {
        if (i % 13 == 0)
            continue; // a gap
        const QByteArray key = (i % 4 ? "DenyList" : "denylist") + QByteArray::number(i);
        file += key + "=code" + QByteArray::number(i) + "\r\n";
        if (i % 17 == 0)
            file += "DENYLIST" + QByteArray::number(i) + "=repeat\r\n"; // the first one counts
        if (i < count)
            expected[i] = QStringLiteral("code%1").arg(i);
    }
    file += "DenyList007=leading zero\r\nDenyList-1=sign\r\n";
    expected.removeAll(QString());
    const QString path = test::MakeTempDir(QStringLiteral("scale-ini")) + QStringLiteral("/kestrova.ini");
    ASSERT_TRUE(test::WriteFileBytes(path, file));
    EXPECT_EQ(ReadDenyListFile(path), expected);
}

// Records of the profile file decorate the first entry of their code; the
// others, and codes the list lacks, are left alone.
TEST(StoresScale, ProfilesOfAHundredThousandDecorateTheFirstEntryOfEachCode)
{
    const QString dir = test::MakeTempDir(QStringLiteral("scale-profiles"));
    std::deque<DenyListEntry> records;
    for (int i = 0; i < kLarge; ++i)
        records.push_back(test::Entry(CodeOf(kLarge - 1 - i), QStringLiteral("이름%1").arg(i), i + 1));
    records.push_back(test::Entry(QStringLiteral("notListed"), QStringLiteral("x"), 5));
    ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/KestrovaProfile.dat"), SerialiseProfiles(records)));

    KestrovaStores stores;
    stores.setDataDirectory(dir);
    std::vector<DenyListEntry> entries;
    for (int i = 0; i < kLarge; ++i)
        entries.emplace_back(CodeOf(i), QString(), 0);
    entries.emplace_back(CodeOf(5), QString(), 0); // a duplicate: stays bare
    stores.AddDeniedEntries(entries);
    stores.LoadProfiles();
    ASSERT_EQ(stores.denyList().size(), size_t(kLarge) + 1);
    for (int i = 0; i < kLarge; ++i) {
        const DenyListEntry &e = stores.denyList()[size_t(i)];
        ASSERT_EQ(e.profileName, QStringLiteral("이름%1").arg(kLarge - 1 - i)) << i;
        ASSERT_EQ(e.profileCheckedAt, kLarge - i) << i;
    }
    EXPECT_TRUE(stores.denyList().back().profileName.isEmpty());
}

// Import, expiry, following and unfollowing at 100,000: each gives exactly
// the list the rules give, and the undo brings the list back.
TEST(StoresScale, ImportExpiryAndFollowedListsAtAHundredThousand)
{
    KestrovaStores stores;
    stores.setDataDirectory(test::MakeTempDir(QStringLiteral("scale-import"))); // the undo record's side file
    qint64 now = kNow;
    stores.setClock([&] { return now; });
    stores.AddDeniedEntries(LargeEntries(kLarge));
    // Removed by hand lately: 300 codes, which an import leaves unticked.
    for (int i = 0; i < 300; ++i)
        stores.RemoveDeniedByHand(CodeOf(kLarge - 1 - 2 * i));

    // A block of 6000: new codes, codes already denied, codes removed by hand, repeats, lines that are not codes.
    QStringList block;
    for (int i = 0; i < 6000; ++i) {
        switch (i % 6) {
        case 0: block << CodeOf(i * 16); break;                 // denied
        case 1: block << CodeOf(kLarge - 1 - 2 * (i / 6 % 300)); break; // removed by hand
        case 2: block << QStringLiteral("not a code %1").arg(i); break;
        default: block << QStringLiteral("New%1").arg(i); break;
        }
    }
    block << QStringLiteral("New3");
    const ImportPlan plan = PlanImport(stores, block, {DenySourceKind::Article, QStringLiteral("http://a/")});
    EXPECT_EQ(plan.count(ImportLineKind::New), 3000);
    EXPECT_EQ(plan.count(ImportLineKind::AlreadyDenied), 1000);
    EXPECT_EQ(plan.count(ImportLineKind::RemovedByHand), 300);
    EXPECT_EQ(plan.count(ImportLineKind::NotACode), 1000);
    for (const ImportLine &line : plan.lines)
        if (line.kind == ImportLineKind::AlreadyDenied) {
            ASSERT_EQ(line.profileName, stores.FindDenied(line.text)->profileName);
        }
    const size_t before = stores.denyList().size();
    const DenyListImport result = ApplyImportPlan(stores, plan);
    EXPECT_EQ(result.added, 3000);
    ASSERT_EQ(stores.denyList().size(), before + 3000);
    EXPECT_EQ(stores.denyList()[before].code, QStringLiteral("New3"));
    EXPECT_EQ(stores.denyList().back().code, QStringLiteral("New5999"));
    EXPECT_TRUE(stores.UndoLastImport());
    EXPECT_EQ(stores.denyList().size(), before);
    EXPECT_FALSE(stores.IsDenied(QStringLiteral("New3")));

    // Cleared first: the block's codes in block order, those denied before whole.
    ImportPlan replace = PlanImport(stores, block, {DenySourceKind::Article, QStringLiteral("http://a/")}, true);
    replace.setChecked(plan.checkedCodes());
    ApplyImportPlan(stores, replace);
    ASSERT_EQ(stores.denyList().size(), 4000u);
    EXPECT_EQ(stores.denyList()[0].code, CodeOf(0));
    EXPECT_EQ(stores.denyList()[0].note, LargeEntry(0).note);
    EXPECT_EQ(stores.denyList()[1].code, QStringLiteral("New3"));
    EXPECT_TRUE(stores.UndoLastImport());
    ASSERT_EQ(stores.denyList().size(), before);

    // 1000 entries run out; the others stay in order.
    std::deque<DenyListEntry> expected = stores.denyList();
    QSet<QString> running;
    for (int i = 0; i < 1000; ++i) {
        stores.SetDeniedExpiry(CodeOf(i * 97 + 1), now - 1);
        running.insert(CodeOf(i * 97 + 1));
    }
    std::erase_if(expected, [&](const DenyListEntry &e) { return running.contains(e.code); });
    EXPECT_EQ(stores.RemoveExpired(now), 1000);
    ASSERT_EQ(stores.denyList().size(), expected.size());
    EXPECT_EQ(test::CodesOf(stores.denyList()), test::CodesOf(expected));

    // A followed list of 5000, 1000 of them denied already and 100 removed by hand.
    const QString url = QStringLiteral("http://b/read?articleId=99");
    ASSERT_TRUE(Follow(stores, url));
    QStringList lines;
    for (int i = 0; i < 3900; ++i)
        lines << QStringLiteral("Fol%1").arg(i);
    for (int i = 0; i < 1000; ++i)
        lines << CodeOf(i * 97);
    for (int i = 0; i < 100; ++i)
        lines << CodeOf(kLarge - 1 - 2 * i);
    const size_t beforeFollow = stores.denyList().size();
    const SubscriptionRead read = ApplySubscriptionRead(stores, url, lines, now, QString(), true);
    EXPECT_EQ(read.added, 3900);
    EXPECT_EQ(read.heldBack, 100);
    EXPECT_EQ(stores.denyList().size(), beforeFollow + 3900);
    EXPECT_EQ(stores.denyList().back().source, (DenySource{DenySourceKind::Subscription, url}));
    // Unfollowed: exactly its own codes leave.
    EXPECT_EQ(Unfollow(stores, url), 3900);
    EXPECT_EQ(test::CodesOf(stores.denyList()), test::CodesOf(expected));
}

} // namespace
