// The deny-list dialog and the helpers behind its layout and its time column.
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QTabWidget>
#include <QTableView>

#include "denylist/ui/deny_list_ctrl.h"
#include "denylist/ui/word_filter_dialog.h"
#include "denylist/ui/words_tags_models.h"
#include "denylist/ui/words_tags_window.h"
#include "denylist/ui/deny_list_model.h"
#include "platform/ui/dialog_units.h"
#include "denylist/ui/dlg_deny_list_view.h"
#include "denylist/ui/profile_time_text.h"
#include "deny_list_ui_fixture.h"
#include "load_watch.h"
#include "platform/settings_store.h"
#include "res/resource.h"
#include "stores_setup.h"

namespace kestrova::test {
namespace {

// Converts a local calendar time to epoch seconds, so the result depends on the process time zone.
qint64 LocalSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch();
}

// Collects one column's texts in the order rows are shown, which differs from the store's order
// after sorting or filtering.
QStringList Column(const CDenyListCtrl *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts << list->GetItemText(row, column);
    return texts;
}

// Collects each shown row's item data; the tests expect the entry's position in the store when the
// dialog was filled, so three entries give 0, 1, 2.
QList<int> ItemData(const CDenyListCtrl *list)
{
    QList<int> data;
    for (int row = 0; row < list->GetItemCount(); ++row)
        data << list->GetItemData(row);
    return data;
}

class DenyListDialogTest : public DenyListUiTest {
protected:
    // EXPECT is used rather than ASSERT because gtest's ASSERT macros work only in functions
    // returning void; on failure this returns null, and every caller asserts on that.
    CDlgDenyListView *OpenDialog()
    {
        EXPECT_TRUE(view->OnCommand(res::ID_DENY_VIEW_LIST));
        auto *dialog = qobject_cast<CDlgDenyListView *>(view->denyListDialog());
        if (dialog) {
            // Waits until the dialog is exposed on screen, so the clicks and key presses that
            // follow reach a mapped window.
            EXPECT_TRUE(WaitUntil([&] { return IsExposed(dialog); }));
        }
        return dialog;
    }
    // Profile times of 0, mid-2008 and the last second of 1999; only the 2008 time is late enough
    // to show in the list's time column.
    void ThreeEntries()
    {
        SetDenyList({{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("첫째"), 0},
                     {QStringLiteral("Bx9"), QStringLiteral("둘째"), LocalSeconds(2008, 7, 9, 14, 5, 9)},
                     {QStringLiteral("Cz1"), QString(), LocalSeconds(1999, 12, 31, 23, 59, 59)}});
    }
    // A request for the profile target recorded by the site shows the profile page was opened.
    bool ProfileRequested(const QString &target)
    {
        return WaitUntil([&] { return Site().targets().contains(target); });
    }
};

TEST(ProfileTimeText, FormatsLocalTimeAndHidesOldTimesInTheList)
{
    // The POSIX TZ value "KST-9" puts local time nine hours ahead of UTC, so epoch 0 formats as
    // 1970/01/01 09:00:00; nothing restores it, so later tests in this process run in this zone
    // too.
    qputenv("TZ", "KST-9");
    tzset();
    struct Case {
        qint64 seconds;
        bool hide;
        QString expected;
    };
    // Traced: when hiding, times from 2000/01/01 00:00:00 on are shown, while 1999/12/31 23:59:59
    // and 0 give empty text; without hiding both are shown; 10^18 seconds gives empty text even
    // without hiding.
    const Case cases[] = {
        {LocalSeconds(2008, 7, 9, 14, 5, 9), true, QStringLiteral("2008/07/09 14:05:09")},
        {LocalSeconds(2000, 1, 1, 0, 0, 0), true, QStringLiteral("2000/01/01 00:00:00")},
        {LocalSeconds(1999, 12, 31, 23, 59, 59), true, QString()},
        {LocalSeconds(1999, 12, 31, 23, 59, 59), false, QStringLiteral("1999/12/31 23:59:59")},
        {0, true, QString()},
        {0, false, QStringLiteral("1970/01/01 09:00:00")},
        {Q_INT64_C(1000000000000000000), false, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProfileTimeText(c.seconds, c.hide), c.expected) << c.seconds << " " << c.hide;
}

TEST(DialogUnits, ConvertLikeTheDialogManager)
{
    // Base units of 7 by 15 scale x and width by 7/4 and y and height by 15/8, rounded to the
    // nearest pixel with halves going up.
    const DialogBaseUnits units{7, 15};
    struct Case {
        int x, y, w, h;
        QRect expected;
    };
    const Case cases[] = {
        {0, 0, 246, 228, QRect(0, 0, 431, 428)},   // 246*7/4 = 430.5, 228*15/8 = 427.5
        {4, 211, 53, 14, QRect(7, 396, 93, 26)},   // 7, 395.6, 92.75, 26.25
        {191, 211, 50, 14, QRect(334, 396, 88, 26)}, // 334.25, ..., 87.5
        {1, 1, 1, 1, QRect(2, 2, 2, 2)},           // 1.75, 1.875
    };
    for (const Case &c : cases)
        EXPECT_EQ(MapDialogRect(units, c.x, c.y, c.w, c.h), c.expected) << c.x << "," << c.y;
    // BaseUnitsOf measures a real font, so only positive units and a height above the width are
    // checked.
    const DialogBaseUnits font = BaseUnitsOf(DialogFont());
    EXPECT_GT(font.cx, 0);
    EXPECT_GT(font.cy, font.cx);
}

TEST_F(DenyListDialogTest, ShowsTheListWithNumbersAndProfileTimes)
{
    ThreeEntries();
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("차단 리스트"));
    // Not modal, so the reader can keep using the tab while the list is open.
    EXPECT_FALSE(dialog->isModal());
    // The template's size, with the followed lists below it.
    EXPECT_EQ(dialog->size(),
              MapDialogSize(BaseUnitsOf(dialog->font()), 246 + CDlgDenyListView::kExtrasWidth,
                            228 + CDlgDenyListView::kFollowedListsHeight));
    // Every column shows without scrolling sideways.
    EXPECT_LE(dialog->listCtrl()->horizontalHeader()->length(), dialog->listCtrl()->viewport()->width());

    const CDenyListCtrl *list = dialog->listCtrl();
    ASSERT_EQ(list->model()->columnCount(), 6);
    const QStringList headings{QStringLiteral("#"), QStringLiteral("아이디 고유값"), QStringLiteral("최근 프로필명"),
                               QStringLiteral("프로필확인 시각"), QStringLiteral("메모"), QStringLiteral("차단 기한")};
    // Pixel widths, not dialog units, one for each heading in order.
    const int widths[] = {40, 90, 90, 115, 120, 135};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(list->model()->headerData(column, Qt::Horizontal).toString(), headings[column]);
        EXPECT_EQ(list->columnWidth(column), widths[column]);
    }
    EXPECT_EQ(Column(list, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Bx9"), QStringLiteral("Cz1")}));
    EXPECT_EQ(Column(list, 2), (QStringList{QStringLiteral("첫째"), QStringLiteral("둘째"), QString()}));
    // Trace against ThreeEntries: the time 0 and the 1999 time give empty cells, while 2008 is
    // shown.
    EXPECT_EQ(Column(list, 3), (QStringList{QString(), QStringLiteral("2008/07/09 14:05:09"), QString()}));
    EXPECT_EQ(ItemData(list), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    // Rows open in list order, with no column marked as sorted.
    EXPECT_EQ(list->horizontalHeader()->sortIndicatorSection(), -1);

    // Each use of the command opens a further dialog; the view names the newest.
    CDlgDenyListView *second = OpenDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dialog);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DenyListDialogTest, DeletingARowKeepsTheOtherNumbers)
{
    ThreeEntries();
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CDenyListCtrl *list = dialog->listCtrl();

    // With nothing selected, Delete only asks for a selection, and all three rows stay.
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("삭제할 아이디 고유값을 선택해주세요.")});
    EXPECT_EQ(prompts[0].caption, appTitle());
    EXPECT_EQ(list->GetItemCount(), 3);

    list->selectRow(1);
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    // Numbers are not recomputed after a delete: the third entry keeps 3, and its item data keeps
    // 2.
    EXPECT_EQ(Column(list, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Cz1")}));
    EXPECT_EQ(ItemData(list), (QList<int>{0, 2}));
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Cz1")}));
    // The successful delete adds no message to the one from the first click.
    EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(DenyListDialogTest, EnterViewsTheSelectedProfileOrAsksForASelection)
{
    // The second code contains '&', '=' and a space, which would break a query string if left
    // unencoded.
    SetDenyList({{QStringLiteral("Qw7RtPz3LmKa"), {}, 0}, {QStringLiteral("a&b=c d"), {}, 0}});
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CDenyListCtrl *list = dialog->listCtrl();
    dialog->activateWindow();

    // No selection: the question, and the dialog stays (Enter is not its close button).
    list->clearSelection();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("프로필을 보고 싶은 아이디 고유값을 선택해주세요.")});
    EXPECT_EQ(prompts[0].caption, appTitle());
    EXPECT_TRUE(dialog->isVisible());

    // Enter on a check box or a button is taken the same way.
    prompts.clear();
    // Key_Enter on the check box and Key_Return on the close button each bring the same question,
    // two prompts in all, and neither closes the dialog.
    QTest::keyClick(dialog->findChild<QCheckBox *>(QStringLiteral("autoProfileCheck")), Qt::Key_Enter);
    QTest::keyClick(dialog->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::Key_Return);
    EXPECT_EQ(prompts.size(), 2u);
    EXPECT_TRUE(dialog->isVisible());

    // A selected code goes into the profile address percent-encoded.
    Site().clearRequests();
    list->selectRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    // '&' becomes %26, '=' becomes %3D and the space becomes %20, so the whole code stays a single
    // key value.
    EXPECT_TRUE(ProfileRequested(QStringLiteral("/profile/list?key=a%26b%3Dc%20d&group_id=1")))
        << Site().targets().join(QLatin1Char('\n')).toStdString();
    list->selectRow(0);
    // The view-profile button does the same for the first row and adds no message, so the count
    // stays at two.
    dialog->findChild<QPushButton *>(QStringLiteral("viewProfileButton"))->click();
    EXPECT_TRUE(ProfileRequested(QStringLiteral("/profile/list?key=Qw7RtPz3LmKa&group_id=1")));
    EXPECT_EQ(prompts.size(), 2u);
}

TEST_F(DenyListDialogTest, AutoProfileOpensOnClickAndIsRemembered)
{
    SetDenyList({{QStringLiteral("Qw7RtPz3LmKa"), {}, 0}, {QStringLiteral("Bx9"), {}, 0}});
    QPointer<CDlgDenyListView> dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    CDenyListCtrl *list = dialog->listCtrl();
    auto *check = dialog->findChild<QCheckBox *>(QStringLiteral("autoProfileCheck"));
    EXPECT_FALSE(check->isChecked());

    // Unchecked: a click only selects.
    Site().clearRequests();
    // Clicks the centre of the second row's code cell, in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    EXPECT_EQ(list->GetFirstSelectedItem(), 1);
    // No profile page is asked for: the tab starts no load (the checked
    // click below shows that one would count).
    LoadWatch loads(view);
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 0) << loads.loads();

    // Checking the box switches autoProfile on at once, before the dialog closes.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(dialog->autoProfile());
    // Now a click on the second row's name cell opens Bx9's profile, which counts as one load.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 2)).center());
    EXPECT_TRUE(ProfileRequested(QStringLiteral("/profile/list?key=Bx9&group_id=1")));
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 1) << loads.loads();

    dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    // Closing saves the choice under "UseAutoProfile"; the default passed is 0, the opposite of
    // the expected 1, so the check fails if nothing was written.
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseAutoProfile"), 0), 1);
    EXPECT_EQ(view->denyListDialog(), nullptr);

    // Reopened, the dialog reads the saved setting and starts checked.
    dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    check = dialog->findChild<QCheckBox *>(QStringLiteral("autoProfileCheck"));
    EXPECT_TRUE(check->isChecked());
    // Unchecking is remembered too, also when the dialog ends by Escape.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(dialog->autoProfile());
    // Escape on the list ends the dialog without the close button being pressed.
    QTest::keyClick(dialog->listCtrl(), Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    // The default here is 1, again the opposite, so only a written 0 passes.
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseAutoProfile"), 1), 0);
}

TEST_F(DenyListDialogTest, ProfileUpdatesReachTheOpenDialog)
{
    ThreeEntries();
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const qint64 old = LocalSeconds(1995, 3, 4, 5, 6, 7);
    // Only the first update matches: "cz1" differs in case and "Unknown" is not listed, so both
    // are ignored and the third row shows "새이름".
    frame->stores().UpdateDeniedProfile(QStringLiteral("Cz1"), QStringLiteral("새이름"), old);
    frame->stores().UpdateDeniedProfile(QStringLiteral("cz1"), QStringLiteral("틀림"), old);
    frame->stores().UpdateDeniedProfile(QStringLiteral("Unknown"), QStringLiteral("틀림"), old);
    const CDenyListCtrl *list = dialog->listCtrl();
    EXPECT_EQ(Column(list, 2), (QStringList{QStringLiteral("첫째"), QStringLiteral("둘째"), QStringLiteral("새이름")}));
    // Here the time shows whatever its year.
    EXPECT_EQ(Column(list, 3), (QStringList{QString(), QStringLiteral("2008/07/09 14:05:09"), QStringLiteral("1995/03/04 05:06:07")}));

    // The profile page of a listed author, opened from the dialog, refreshes its row.
    Site().setPage(QStringLiteral("/profile/list"),
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>p</title></head><body>"
                   "<div class=\"profile\"><h3>프로필</h3><p><em>새 프로필명</em></p></div></body></html>");
    dialog->listCtrl()->selectRow(1);
    // Taken before the profile is opened, as a lower bound for the check time stored afterwards.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // Row 1 is Bx9, and the profile name from the served page reaches both the store and that row.
    dialog->OnViewProfile();
    EXPECT_TRUE(WaitUntil([&] { return list->GetItemText(1, 2) == QStringLiteral("새 프로필명"); }));
    EXPECT_GE(frame->stores().denyList()[1].profileCheckedAt, before);
    // The cell shows the stored check time, formatted with hiding off.
    EXPECT_EQ(list->GetItemText(1, 3), ProfileTimeText(frame->stores().denyList()[1].profileCheckedAt, false));
    EXPECT_EQ(frame->stores().denyList()[1].profileName, QStringLiteral("새 프로필명"));

    dialog->close();
    EXPECT_TRUE(WaitUntil([&] { return !view->denyListDialog(); }));
    frame->stores().UpdateDeniedProfile(QStringLiteral("Cz1"), QStringLiteral("x"), old); // no dialog: nothing happens
}

// A click on a heading sorts by it, a second click the other way; the search
// box keeps the rows holding its text; the buttons act on the row shown; an
// entry added while the dialog is open shows in it.
TEST_F(DenyListDialogTest, SortsByAHeadingSearchesAndFollowsTheList)
{
    // Stored out of code order as Bx9, Qw7RtPz3LmKa, Cz1, numbered 1, 2, 3.
    SetDenyList({{QStringLiteral("Bx9"), QStringLiteral("둘째"), 0},
                 {QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("첫째"), 0},
                 {QStringLiteral("Cz1"), QStringLiteral("셋째"), 0}});
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CDenyListCtrl *list = dialog->listCtrl();
    QHeaderView *header = list->horizontalHeader();
    // Clicks 5 pixels into the given heading, halfway down the header.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeading(1);
    // Ascending by code gives Bx9, Cz1, Qw7RtPz3LmKa, and the numbers move with their rows: 1, 3,
    // 2.
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Bx9"), QStringLiteral("Cz1"), QStringLiteral("Qw7RtPz3LmKa")}));
    EXPECT_EQ(Column(list, 0), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    clickHeading(1);
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Cz1"), QStringLiteral("Bx9")}));

    // Deleting the row shown second takes its own entry.
    list->selectRow(1);
    // In the descending order the second row shown is Cz1, not the store's second entry, and Cz1
    // is what gets removed.
    dialog->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("Bx9"), QStringLiteral("Qw7RtPz3LmKa")}));
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Bx9")}));

    // The search: code, profile name or note, any case.
    QTest::keyClicks(dialog->searchEdit(), QStringLiteral("qw7"));
    EXPECT_EQ(Column(list, 1), QStringList{QStringLiteral("Qw7RtPz3LmKa")});
    dialog->searchEdit()->setText(QStringLiteral("둘"));
    // Bx9 is kept because its profile name, not its code, contains the search text.
    EXPECT_EQ(Column(list, 1), QStringList{QStringLiteral("Bx9")});
    // Cleared so the search does not hide the entry added next.
    dialog->searchEdit()->clear();

    // Added through the command while the dialog is open: it shows, numbered on.
    frame->stores().AddDenied(DenyListEntry(QStringLiteral("Zz5"), QString(), 0));
    EXPECT_EQ(Column(list, 1), (QStringList{QStringLiteral("Zz5"), QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("Bx9")}));
    // Zz5 sorts first under the descending order and gets number 4, not 3, even though the store
    // holds three entries: number 3 belonged to the deleted Cz1.
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("4"));
    dialog->close();
}

// The note and the expiry columns: the note is edited in place and kept,
// the expiry shows its end or "영구"; the other cells cannot be edited.
TEST_F(DenyListDialogTest, NoteAndExpiryColumns)
{
    SetDenyList({{QStringLiteral("a1"), {}, 0}, {QStringLiteral("b2"), {}, 0}});
    // The note and the expiry are set in the store before the dialog opens, so its first fill
    // already shows them.
    frame->stores().SetDeniedNote(QStringLiteral("a1"), QStringLiteral("도배"));
    frame->stores().SetDeniedExpiry(QStringLiteral("b2"), LocalSeconds(2031, 1, 2, 3, 4, 5));
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CDenyListCtrl *list = dialog->listCtrl();
    EXPECT_EQ(Column(list, CDlgDenyListView::kNoteColumn), (QStringList{QStringLiteral("도배"), QString()}));
    EXPECT_EQ(Column(list, CDlgDenyListView::kExpiryColumn),
              (QStringList{QStringLiteral("영구"), QStringLiteral("2031/01/02 03:04:05")}));
    // Only cells in the note column carry ItemIsEditable.
    for (int column = 0; column < list->model()->columnCount(); ++column)
        EXPECT_EQ(bool(list->model()->flags(list->model()->index(1, column)) & Qt::ItemIsEditable),
                  column == CDlgDenyListView::kNoteColumn)
            << column;

    // Typed into the cell as the reader does: a double click, the text, Enter.
    LoadWatch loads(view);
    const QModelIndex note = list->model()->index(1, CDlgDenyListView::kNoteColumn);
    // Scrolled into view so that the cell's rectangle lies inside the viewport.
    list->scrollTo(note);
    const QRect cell = list->visualRect(note);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, cell.center());
    // A full click and then a double click, the input a reader gives to open the cell's editor.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QLineEdit *editor = nullptr;
    // The editor is a QLineEdit inside the list's viewport, and the wait assigns it once it
    // exists.
    ASSERT_TRUE(WaitUntil([&] { return (editor = list->viewport()->findChild<QLineEdit *>()) != nullptr; }));
    // The reader's keys go to the editor: it has the focus of the active dialog.
    dialog->activateWindow();
    // Focus can land only in an active window, hence this wait before the focus wait.
    ASSERT_TRUE(WaitUntil([&] { return dialog->isActiveWindow(); }));
    editor->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == editor; }));
    editor->insert(QStringLiteral("광고 계정")); // typed (key clicks carry ASCII only)
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return frame->stores().denyList()[1].note == QStringLiteral("광고 계정"); }));
    EXPECT_EQ(frame->stores().denyList()[0].note, QStringLiteral("도배"));
    // That Enter ended the edit only: the tab started no load for the row's
    // profile. An Enter on the list itself does open it.
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 0) << loads.loads();
    // Return on the list itself opens the selected row's profile, b2, which is one load.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(ProfileRequested(QStringLiteral("/profile/list?key=b2&group_id=1")));
    EXPECT_EQ(loads.loadsAfterRoundTrip(), 1) << loads.loads();
    dialog->close();
}

// "단어 차단 · 태그" opens the window of the word filters and tags: its two
// tabs list them, a filter is changed through its dialog and removed, a tag
// removed, and the stores follow.
TEST_F(DenyListDialogTest, TheWordsAndTagsWindowListsChangesAndRemoves)
{
    // Two word filters and one tag are set through the store, so the window lists them when it
    // opens.
    frame->stores().SetWordFilter({QStringLiteral("재택근무"), kAllWordPlaces, false, 0, WordAction::Grey});
    frame->stores().SetWordFilter({QStringLiteral("세금"), WordPlace::Comments, true, 0, WordAction::Fold});
    frame->stores().SetAuthorTag({QStringLiteral("a1"), QStringLiteral("요주의"), QStringLiteral("#CC0000")});
    CDlgDenyListView *dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("wordsTagsButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    // The list dialog keeps a pointer to the words and tags window it opened.
    auto *window = qobject_cast<WordsTagsWindow *>(dialog->wordsTagsWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->tabs()->tabText(0), QStringLiteral("단어 차단"));
    EXPECT_EQ(window->tabs()->tabText(1), QStringLiteral("태그"));
    EXPECT_EQ(window->wordModel()->rowCount(), 2);
    EXPECT_EQ(window->tagModel()->rowCount(), 1);

    // The second filter changed to fold in titles too.
    SetWordFilterAnswerer([](const WordFilter &initial) {
        WordFilter f = initial;
        f.places |= WordPlace::ListTitles;
        return std::optional<WordFilter>(f);
    });
    window->wordView()->setCurrentIndex(window->wordModel()->index(1, 0));
    window->OnEditWord();
    SetWordFilterAnswerer({});
    const WordFilter *changed = frame->stores().FindWordFilter(QStringLiteral("세금"));
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->places, WordPlaces(WordPlace::Comments) | WordPlace::ListTitles);
    EXPECT_EQ(window->wordModel()->index(1, WordFilterModel::PlacesColumn).data().toString(),
              QStringLiteral("목록 제목, 댓글"));

    window->wordView()->setCurrentIndex(window->wordModel()->index(0, 0));
    // Row 0 is the first filter set; removing it drops it from both the store and the model.
    window->OnRemoveWord();
    EXPECT_EQ(frame->stores().FindWordFilter(QStringLiteral("재택근무")), nullptr);
    EXPECT_EQ(window->wordModel()->rowCount(), 1);
    window->tagView()->setCurrentIndex(window->tagModel()->index(0, 0));
    // The only tag, a1's, is removed the same way.
    window->OnRemoveTag();
    EXPECT_EQ(frame->stores().FindAuthorTag(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(window->tagModel()->rowCount(), 0);
    dialog->close();
}

} // namespace
} // namespace kestrova::test
