// The deny-list dialog's model over the stores: after every kind of change
// of the list its rows are the list's entries (in list order, or sorted),
// its numbers follow the dialog's rule, and it keeps Qt's model contract
// (checked by Qt's own tester); its sorting and its search.
#include "denylist/deny_subscriptions.h"
#include "denylist/import_plan.h"
#include "denylist/ui/deny_list_model.h"
#include "denylist/ui/profile_time_text.h"
#include "deny_list_test_support.h"
#include "stores_setup.h"
#include "test_environment.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using namespace kestrova;
using test::Entry;

namespace {

constexpr qint64 kNow = 1760000000;

// Qt's tester reports a broken contract as a warning: each one fails the test.
QStringList g_warnings;
void CollectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

class DenyListModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_warnings.clear();
        m_previousHandler = qInstallMessageHandler(CollectWarnings);
        stores.setDataDirectory(test::MakeTempDir(QStringLiteral("model")));
        stores.setClock([this] { return now; });
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(QLatin1Char('\n')).toStdString();
    }

    // Opens the model (as the dialog does) and a second one sorted by code
    // from the last, with Qt's tester on both.
    void Open()
    {
        model = std::make_unique<DenyListModel>(stores);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        sorted = std::make_unique<DenyListModel>(stores);
        sorted->sort(DenyListModel::CodeColumn, Qt::DescendingOrder);
        sortedTester = std::make_unique<QAbstractItemModelTester>(sorted.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    QString Cell(int row, int column) const { return model->index(row, column).data().toString(); }
    QStringList Numbers() const
    {
        QStringList numbers;
        for (int row = 0; row < model->rowCount(); ++row)
            numbers << Cell(row, DenyListModel::NumberColumn);
        return numbers;
    }

    // Every row shows its entry as the dialog shows it.
    void ExpectRowsAreTheEntries(const char *when)
    {
        const std::deque<DenyListEntry> &list = stores.denyList();
        ASSERT_EQ(model->rowCount(), int(list.size())) << when;
        for (int row = 0; row < model->rowCount(); ++row) {
            const DenyListEntry &e = list[size_t(row)];
            EXPECT_EQ(Cell(row, DenyListModel::CodeColumn), e.code) << when << " row " << row;
            EXPECT_EQ(Cell(row, DenyListModel::NameColumn), e.profileName) << when << " row " << row;
            EXPECT_EQ(Cell(row, DenyListModel::TimeColumn), ProfileTimeText(e.profileCheckedAt, true)) << when;
            EXPECT_EQ(Cell(row, DenyListModel::NoteColumn), e.note) << when << " row " << row;
            EXPECT_EQ(Cell(row, DenyListModel::ExpiryColumn), DenyExpiryText(e.expiresAt)) << when;
            EXPECT_EQ(model->index(row, 0).data(DenyListModel::kItemDataRole).toInt() + 1, Cell(row, 0).toInt());
        }
        // The sorted one holds the same rows, by code from the last.
        ASSERT_EQ(sorted->rowCount(), model->rowCount()) << when;
        for (int row = 1; row < sorted->rowCount(); ++row)
            EXPECT_GE(QString::compare(sorted->index(row - 1, 1).data().toString(), sorted->index(row, 1).data().toString(),
                                       Qt::CaseInsensitive),
                      0)
                << when << " sorted row " << row;
    }

    KestrovaStores stores;
    qint64 now = kNow;
    std::unique_ptr<DenyListModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<DenyListModel> sorted;
    std::unique_ptr<QAbstractItemModelTester> sortedTester;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(DenyListModelTest, FollowsTheStoresThroughEveryKindOfChange)
{
    test::SetDenyList(stores, {Entry(QStringLiteral("a1"), QStringLiteral("가"), kNow - 10), Entry(QStringLiteral("b2")),
                               Entry(QStringLiteral("c3")), Entry(QStringLiteral("a1"))});
    Open();
    ExpectRowsAreTheEntries("opened");
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4"}));

    const QString url = QStringLiteral("http://b/read?articleId=1");
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"add", [&] { stores.AddDenied(Entry(QStringLiteral("d4"))); }},
        {"add several", [&] { stores.AddDeniedEntries({Entry(QStringLiteral("e5")), Entry(QStringLiteral("f6"))}); }},
        {"note", [&] { stores.SetDeniedNote(QStringLiteral("a1"), QStringLiteral("도배")); }},
        {"expiry", [&] { stores.SetDeniedExpiry(QStringLiteral("c3"), kNow + 100); }},
        {"profile", [&] { stores.UpdateDeniedProfile(QStringLiteral("b2"), QStringLiteral("새 이름"), kNow); }},
        {"remove", [&] { stores.RemoveDenied(QStringLiteral("a1")); }},
        {"remove by hand", [&] { stores.RemoveDeniedByHand(QStringLiteral("e5")); }},
        {"import", [&] {
             ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("g7"), QStringLiteral("b2"), QStringLiteral("h8")},
                                                {DenySourceKind::Article, url}));
         }},
        {"undo", [&] { stores.UndoLastImport(); }},
        {"import clearing first", [&] {
             ApplyImportPlan(stores, PlanImport(stores, {QStringLiteral("c3"), QStringLiteral("i9")}, {DenySourceKind::Article, url}, true));
         }},
        {"undo again", [&] { stores.UndoLastImport(); }},
        {"follow", [&] {
             Follow(stores, url);
             ApplySubscriptionRead(stores, url, {QStringLiteral("j1"), QStringLiteral("k2"), QStringLiteral("l3")}, now);
         }},
        {"several expire", [&] {
             stores.SetDeniedExpiry(QStringLiteral("j1"), kNow + 5);
             stores.SetDeniedExpiry(QStringLiteral("l3"), kNow + 5);
             now = kNow + 10;
             stores.RemoveExpired(now);
         }},
        {"unfollow", [&] { Unfollow(stores, url); }},
        {"clear", [&] { stores.ClearDenyList(); }},
        {"add after clearing", [&] { stores.AddDenied(Entry(QStringLiteral("m4"))); }},
    };
    for (const auto &[name, change] : changes) {
        change();
        ASSERT_NO_FATAL_FAILURE(ExpectRowsAreTheEntries(name));
    }
    EXPECT_EQ(Numbers(), QStringList{"1"});
}

// "#" is the position the entry had when the dialog opened: rows that go
// leave gaps, rows added later number on, a list read anew numbers anew.
TEST_F(DenyListModelTest, NumbersStayWithTheirRows)
{
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    Open();
    stores.RemoveDeniedByHand(QStringLiteral("b"));
    EXPECT_EQ(Numbers(), (QStringList{"1", "3"}));
    stores.AddDenied(Entry(QStringLiteral("d")));
    EXPECT_EQ(Numbers(), (QStringList{"1", "3", "4"}));
    stores.SetDeniedExpiry(QStringLiteral("a"), kNow + 1);
    stores.SetDeniedExpiry(QStringLiteral("d"), kNow + 1);
    stores.RemoveExpired(kNow + 1);
    EXPECT_EQ(Numbers(), QStringList{"3"});
    stores.ClearDenyList();
    test::SetDenyList(stores, test::Entries({QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
}

// A profile just read shows in its row whatever its year, until the stores
// change that entry; only the first row of a code takes it.
TEST_F(DenyListModelTest, AShownProfileHoldsUntilItsEntryChanges)
{
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    Open();
    const qint64 old = QDateTime(QDate(1995, 3, 4), QTime(5, 6, 7), Qt::LocalTime).toSecsSinceEpoch();
    model->showProfile(QStringLiteral("a"), QStringLiteral("새이름"), old);
    model->showProfile(QStringLiteral("zz"), QStringLiteral("틀림"), old);
    EXPECT_EQ(Cell(0, DenyListModel::NameColumn), QStringLiteral("새이름"));
    EXPECT_EQ(Cell(0, DenyListModel::TimeColumn), QStringLiteral("1995/03/04 05:06:07"));
    EXPECT_EQ(Cell(2, DenyListModel::NameColumn), QString());
    EXPECT_EQ(stores.denyList()[0].profileName, QString()); // the stores are not touched

    stores.UpdateDeniedProfile(QStringLiteral("a"), QStringLiteral("읽은 이름"), kNow);
    EXPECT_EQ(Cell(0, DenyListModel::NameColumn), QStringLiteral("읽은 이름"));
    EXPECT_EQ(Cell(0, DenyListModel::TimeColumn), ProfileTimeText(kNow, true));
}

// The note is edited through the model into the first entry of the row's
// code, trimmed; no other column can be edited.
TEST_F(DenyListModelTest, OnlyTheNoteIsEdited)
{
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b")}));
    Open();
    for (int column = 0; column < DenyListModel::ColumnCount; ++column)
        EXPECT_EQ(bool(model->flags(model->index(1, column)) & Qt::ItemIsEditable), column == DenyListModel::NoteColumn);
    EXPECT_TRUE(model->setData(model->index(1, DenyListModel::NoteColumn), QStringLiteral("  광고  ")));
    EXPECT_EQ(stores.denyList()[1].note, QStringLiteral("광고"));
    EXPECT_EQ(Cell(1, DenyListModel::NoteColumn), QStringLiteral("광고"));
    EXPECT_FALSE(model->setData(model->index(1, DenyListModel::CodeColumn), QStringLiteral("x")));
    EXPECT_EQ(stores.denyList()[1].code, QStringLiteral("b"));
}

// Sorting by each column orders the entries by that value (entries for good
// after dated ones, ties in list order), and the search keeps the rows whose
// code, name or note holds the text in any case; rows added later join in.
TEST_F(DenyListModelTest, SortsByEachColumnAndSearches)
{
    std::deque<DenyListEntry> entries{Entry(QStringLiteral("bb"), QStringLiteral("나"), 30), Entry(QStringLiteral("AA"), QStringLiteral("다"), 10),
                                      Entry(QStringLiteral("cc"), QStringLiteral("가"), 20)};
    entries[0].expiresAt = 0;
    entries[1].expiresAt = kNow + 2;
    entries[2].expiresAt = kNow + 1;
    entries[2].note = QStringLiteral("Spm 계정");
    test::SetDenyList(stores, entries);
    Open();
    const auto codes = [&] {
        QStringList shown;
        for (int row = 0; row < sorted->rowCount(); ++row)
            shown << sorted->index(row, DenyListModel::CodeColumn).data().toString();
        return shown;
    };
    struct Case {
        int column;
        QStringList expected;
    };
    const Case cases[] = {
        {DenyListModel::NumberColumn, {"bb", "AA", "cc"}}, {DenyListModel::CodeColumn, {"AA", "bb", "cc"}},
        {DenyListModel::NameColumn, {"cc", "bb", "AA"}},   {DenyListModel::TimeColumn, {"AA", "cc", "bb"}},
        {DenyListModel::NoteColumn, {"bb", "AA", "cc"}},   {DenyListModel::ExpiryColumn, {"cc", "AA", "bb"}},
        {-1, {"bb", "AA", "cc"}},
    };
    for (const Case &c : cases) {
        sorted->sort(c.column, Qt::AscendingOrder);
        EXPECT_EQ(codes(), c.expected) << c.column;
    }
    sorted->sort(DenyListModel::CodeColumn, Qt::DescendingOrder);
    EXPECT_EQ(codes(), (QStringList{"cc", "bb", "AA"}));

    sorted->setSearchText(QStringLiteral("SPM"));
    EXPECT_EQ(model->rowCount(), 3) << "each model searches on its own";
    EXPECT_EQ(codes(), QStringList{"cc"});
    sorted->setSearchText(QStringLiteral("a"));
    EXPECT_EQ(codes(), QStringList{"AA"});
    stores.AddDenied(Entry(QStringLiteral("aZ")));
    stores.AddDenied(Entry(QStringLiteral("zz")));
    EXPECT_EQ(codes(), (QStringList{"aZ", "AA"}));
    sorted->setSearchText(QString());
    EXPECT_EQ(codes(), (QStringList{"zz", "cc", "bb", "aZ", "AA"}));
}

// A hundred thousand rows: each row is its entry, a sort orders all of
// them, a search finds the one, and an entry removed in the middle takes
// exactly its row with it, in list order and sorted.
TEST_F(DenyListModelTest, AHundredThousandRows)
{
    std::vector<DenyListEntry> entries;
    for (int i = 0; i < 100000; ++i)
        entries.emplace_back(QStringLiteral("c%1").arg((i * 7919) % 100000, 6, 10, QLatin1Char('0')), QString(), i);
    stores.AddDeniedEntries(entries);
    model = std::make_unique<DenyListModel>(stores);
    sorted = std::make_unique<DenyListModel>(stores);
    ASSERT_EQ(model->rowCount(), 100000);
    EXPECT_EQ(Cell(99999, DenyListModel::NumberColumn), QStringLiteral("100000"));
    sorted->sort(DenyListModel::CodeColumn);
    for (int row = 0; row < 100000; row += 997)
        ASSERT_EQ(sorted->index(row, 1).data().toString(), QStringLiteral("c%1").arg(row, 6, 10, QLatin1Char('0')));
    const QString middle = stores.denyList()[50000].code;
    stores.RemoveDenied(middle);
    ASSERT_EQ(model->rowCount(), 99999);
    EXPECT_EQ(Cell(50000, DenyListModel::NumberColumn), QStringLiteral("50002"));
    EXPECT_EQ(Cell(50000, DenyListModel::CodeColumn), stores.denyList()[50000].code);
    ASSERT_EQ(sorted->rowCount(), 99999);
    for (int row = 1; row < sorted->rowCount(); row += 1013)
        ASSERT_LT(sorted->index(row - 1, 1).data().toString(), sorted->index(row, 1).data().toString());
    sorted->setSearchText(middle);
    EXPECT_EQ(sorted->rowCount(), 0);
    sorted->setSearchText(stores.denyList()[7].code);
    ASSERT_EQ(sorted->rowCount(), 1);
    EXPECT_EQ(sorted->index(0, 0).data().toString(), QStringLiteral("8"));
}

} // namespace
