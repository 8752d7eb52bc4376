// What the running program adds to the imports: the preview before anything
// changes, the undo of the last import (also after a restart), the list as a
// file, and entries that expire.
#include <QDateTime>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "denylist/deny_extras.h"
#include "denylist/ui/import_preview_dialog.h"
#include "deny_list_ui_fixture.h"
#include "res/resource.h"
#include "stores_setup.h"
#include "test_environment.h"

namespace kestrova::test {
namespace {

using DenyListPreviewTest = DenyListUiTest;

TEST_F(DenyListPreviewTest, ThePreviewComesFirstAndItsTicksAreHonoured)
{
    SetDenyList({{QStringLiteral("old1"), QStringLiteral("이름"), 1215579909}, {QStringLiteral("gone1"), {}, 0},
                 {QStringLiteral("old2"), {}, 0}});
    // With gone1 removed by hand, the list holds old1 and old2, and the plan files gone1 under
    // `RemovedByHand`.
    frame->stores().RemoveDeniedByHand(QStringLiteral("gone1"));
    const QString article = Site().url(QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=7"));
    const QStringList block{QStringLiteral("n1"), QStringLiteral("gone1"), QStringLiteral("old1"),
                            QStringLiteral("목록 끝"), QStringLiteral("n2")};
    ASSERT_NO_FATAL_FAILURE(ShowPage(view, article, ArticleHtml(PostedBlock(block))));
    const std::deque<DenyListEntry> before = frame->stores().denyList();

    // Cancelled: nothing changes, nothing is reported.
    answers = {PromptResult::Yes, PromptResult::Yes};
    // The callback runs after both questions were answered Yes, yet the list still equals
    // `before`. Returning false cancels the import.
    previewAnswers = {[&](ImportPlan &) {
        EXPECT_EQ(CodesOf(frame->stores().denyList()), CodesOf(before)) << "not even cleared yet";
        return false;
    }};
    view->OnImportDenyBlock();
    EXPECT_EQ(CodesOf(frame->stores().denyList()), CodesOf(before));
    // Only the warning and the clear-first question; a cancelled import shows no report.
    EXPECT_EQ(prompts.size(), 2u);
    // A cancelled import leaves no undo record.
    EXPECT_FALSE(frame->stores().extras().lastImport.has_value());

    // n2 unticked, gone1 ticked back.
    prompts.clear();
    // No to clearing first, so the ticked codes go behind old1 and old2.
    answers = {PromptResult::Yes, PromptResult::No};
    previewAnswers = {[](ImportPlan &plan) {
        // `setChecked` replaces the default ticks: n2 is dropped and gone1 is taken although it
        // was removed by hand.
        plan.setChecked({QStringLiteral("n1"), QStringLiteral("gone1")});
        return true;
    }};
    view->OnImportDenyBlock();
    ASSERT_EQ(previews.size(), 2u);
    // The recorded plan still shows the defaults n1 and n2, not the callback's ticks, so each
    // entry in `previews` holds the plan as it was offered. There are two entries, one for each
    // import.
    const ImportPlan &shown = previews.back();
    EXPECT_EQ(shown.checkedCodes(), (QStringList{QStringLiteral("n1"), QStringLiteral("n2")})) << "the defaults";
    // One line falls in each of these groups: gone1 under `RemovedByHand`, old1 under
    // `AlreadyDenied`, and "목록 끝" under `NotACode`.
    EXPECT_EQ(shown.count(ImportLineKind::RemovedByHand), 1);
    EXPECT_EQ(shown.count(ImportLineKind::AlreadyDenied), 1);
    EXPECT_EQ(shown.count(ImportLineKind::NotACode), 1);
    EXPECT_EQ(CodesOf(frame->stores().denyList()),
              (QStringList{QStringLiteral("old1"), QStringLiteral("old2"), QStringLiteral("n1"), QStringLiteral("gone1")}));
    // Index 2 is n1, the first added entry; its source names the article kind and the page's URL.
    EXPECT_EQ(frame->stores().denyList()[2].source, (DenySource{DenySourceKind::Article, article}));
    // Two added (n1, gone1) and one line skipped, matching the `NotACode` count.
    EXPECT_EQ(prompts.back().text, QStringLiteral("중복을 제외한 총 2개의 차단리스트가 추가되었습니다. 아이디가 아닌 1줄은 건너뛰었습니다."));
}

// The preview itself, answered by hand: groups, default ticks, OK.
TEST_F(DenyListPreviewTest, ThePreviewDialogShowsTheGroupsAndTakesTheTicks)
{
    // With the automatic answerer cleared, the real modal dialog opens and the callback below
    // answers it.
    SetImportPreviewAnswerer({});
    SetDenyList({{QStringLiteral("old1"), QStringLiteral("이름"), 1215579909}, {QStringLiteral("x1"), {}, 0},
                 {QStringLiteral("x2"), {}, 0}});
    ShowDocument(view, ArticleHtml(PostedBlock({QStringLiteral("n1"), QStringLiteral("old1"), QStringLiteral("n2")})));
    QStringList groups;
    QStringList alreadyDenied;
    // The callback runs inside the dialog's modal loop while `OnImportDenyBlock` is still blocked.
    WhenModalShown<ImportPreviewDialog>([&](ImportPreviewDialog *dialog) {
        const QAbstractItemModel *rows = dialog->tree()->model();
        for (int i = 0; i < rows->rowCount(); ++i)
            groups << rows->index(i, 0).data().toString();
        // Row 0 under the `AlreadyDenied` group: column 0 holds the code, column 1 the kept
        // profile name.
        const QModelIndex known = rows->index(0, 0, dialog->group(ImportLineKind::AlreadyDenied));
        alreadyDenied << known.data().toString() << known.siblingAtColumn(1).data().toString();
        const QModelIndex fresh = dialog->group(ImportLineKind::New);
        ASSERT_EQ(rows->rowCount(fresh), 2);
        // New codes start ticked.
        EXPECT_EQ(rows->index(0, 0, fresh).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        // Unticked as the reader does it with the keyboard: the row, then Space.
        QTreeView *tree = dialog->tree();
        const QModelIndex second = rows->index(1, 0, fresh);
        tree->setCurrentIndex(second);
        // Space on the current row toggles its tick. With one child ticked and one not, the group
        // shows partly checked.
        QTest::keyClick(tree, Qt::Key_Space);
        EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(fresh.data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
        // The summary counts only the ticked codes: n1 gives 1.
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("summary"))->text(), QStringLiteral("추가할 아이디: 1개"));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    answers = {PromptResult::Yes, PromptResult::No};
    view->OnImportDenyBlock();
    // Each title carries its row count. The `RemovedByHand` and `NotACode` groups had no lines
    // here and are not shown.
    EXPECT_EQ(groups, (QStringList{QStringLiteral("새로 추가할 코드 (2)"), QStringLiteral("이미 차단된 코드 (1)")}));
    EXPECT_EQ(alreadyDenied, (QStringList{QStringLiteral("old1"), QStringLiteral("이름")}));
    // Only the ticked n1 is added, behind x1 and x2, because the list was not cleared.
    EXPECT_EQ(CodesOf(frame->stores().denyList()),
              (QStringList{QStringLiteral("old1"), QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("n1")}));
}

// "마지막 가져오기 취소" names what it will do, then takes back the import
// alone: its code leaves, the codes it cleared come back with their profiles
// and notes, a code typed after it stays. The same after a restart.
TEST_F(DenyListPreviewTest, UndoOfTheLastImportKeepsLaterWorkAlsoAfterARestart)
{
    // Before any import, the undo command only reports that there is nothing to undo.
    answers = {PromptResult::Yes};
    view->OnCommand(res::ID_DENY_UNDO_IMPORT);
    EXPECT_EQ(promptTexts(), QStringList{QStringLiteral("취소할 가져오기가 없습니다.")});

    // The second pass restarts the program between import and undo, so the undo record must
    // survive on disk.
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after a restart" : "same run");
        SetDenyList({{QStringLiteral("keep1"), QStringLiteral("가나다"), 1215579909}, {QStringLiteral("k2"), {}, 0}});
        // The note checks that undo restores notes as well as profile fields.
        frame->stores().SetDeniedNote(QStringLiteral("keep1"), QStringLiteral("메모"));
        ShowDocument(view, ArticleHtml(PostedBlock({QStringLiteral("new1")})));
        // Clearing first removes keep1 and k2, leaving new1 alone.
        answers = {PromptResult::Yes, PromptResult::Yes}; // clear first
        view->OnImportDenyBlock();
        ASSERT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("new1")});
        DenyListEntry typed{QStringLiteral("later1"), {}, 0};
        typed.source = {DenySourceKind::Typed, {}};
        // later1 is added after the import and must stay through the undo.
        frame->stores().AddDenied(typed);
        if (restart) {
            CloseProgram();
            ASSERT_NO_FATAL_FAILURE(LaunchProgram(false));
            ASSERT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("new1"), QStringLiteral("later1")}));
        }
        prompts.clear();
        answers = {PromptResult::Yes};
        view->OnCommand(res::ID_DENY_UNDO_IMPORT);
        ASSERT_EQ(prompts.size(), 2u);
        // Only the ending is fixed; the start of the question varies. The counts are 1 added
        // (new1) and 2 cleared (keep1, k2).
        EXPECT_TRUE(prompts[0].text.endsWith(
            QStringLiteral("에 한 마지막 가져오기를 취소하시겠습니까? 가져오기로 추가된 1개를 빼고, "
                           "가져오기가 지운 2개를 되살립니다. 그 뒤에 한 변경은 그대로 둡니다.")))
            << prompts[0].text.toStdString();
        EXPECT_EQ(prompts[0].caption, QStringLiteral("마지막 가져오기 취소"));
        EXPECT_EQ(prompts[1].text, QStringLiteral("마지막 가져오기를 취소하였습니다."));
        const std::deque<DenyListEntry> &list = frame->stores().denyList();
        // The cleared codes return in their old order ahead of later1, and new1 is gone.
        ASSERT_EQ(CodesOf(list), (QStringList{QStringLiteral("keep1"), QStringLiteral("k2"), QStringLiteral("later1")}));
        EXPECT_EQ(list[0].profileName, QStringLiteral("가나다"));
        EXPECT_EQ(list[0].profileCheckedAt, 1215579909);
        EXPECT_EQ(list[0].note, QStringLiteral("메모"));
    }
}

TEST_F(DenyListPreviewTest, ExportThenImportThroughTheWindowGivesTheSameList)
{
    // File dialogs are answered from `fileAnswers`, and each request is recorded in
    // `fileRequests`.
    InstallFileAnswers();
    SetDenyList({{QStringLiteral("Qw7RtPz3LmKa"), {}, 0}, {QStringLiteral("abc"), {}, 0}, {QStringLiteral("c3"), {}, 0}});
    frame->stores().SetDeniedNote(QStringLiteral("abc"), QStringLiteral("도배 메모"));
    const QString path = dataDir + QStringLiteral("/내보낸 목록.txt");
    fileAnswers = {{path, 0}};
    // Yes to exporting the notes.
    answers = {PromptResult::Yes}; // with the notes
    view->OnCommand(res::ID_DENY_EXPORT_FILE);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, FilePromptKind::Save);
    EXPECT_EQ(promptTexts(), (QStringList{QStringLiteral("메모도 함께 내보내시겠습니까?"),
                                          QStringLiteral("차단 리스트 3개를 파일로 내보냈습니다.")}));
    // The expected file has the start marker, one code per CRLF line, the note as a `# ` line in
    // UTF-8 after its code, then the end marker.
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\nabc\r\n# ") + QStringLiteral("도배 메모").toUtf8()
                  + QByteArray("\r\nc3\r\nKestrovaDenyListEnd\r\n"));

    SetDenyList({});
    prompts.clear();
    fileAnswers = {{path, 0}};
    // No to clearing first; the list is already empty.
    answers = {PromptResult::No}; // keep the (empty) list
    view->OnCommand(res::ID_DENY_IMPORT_FILE);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].kind, FilePromptKind::Open);
    // A file import also goes through the preview, once.
    ASSERT_EQ(previews.size(), 1u);
    const std::deque<DenyListEntry> &list = frame->stores().denyList();
    EXPECT_EQ(CodesOf(list), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc"), QStringLiteral("c3")}));
    EXPECT_EQ(list[1].note, QStringLiteral("도배 메모"));
    // The note comes back from the `# ` line, and the source records the file path.
    EXPECT_EQ(list[1].source, (DenySource{DenySourceKind::File, path}));
    // Restores the normal file dialogs for later tests.
    RemoveFileAnswers();
}

// Entries whose time ran out leave at start-up and while the program runs,
// and the status bar says how many.
TEST_F(DenyListPreviewTest, ExpiredEntriesLeaveAtStartAndDuringTheRun)
{
    // %1 is the number of entries removed.
    const QString expiredText = QStringLiteral("기한이 지난 차단 %1개를 목록에서 뺐습니다.");
    SetDenyList({{QStringLiteral("gone1"), {}, 0}, {QStringLiteral("stays"), {}, 0}, {QStringLiteral("gone2"), {}, 0}});
    // The program is closed so a separate store object can edit its files.
    CloseProgram();
    {
        // While the program was away, two entries ran out.
        KestrovaStores files;
        // Loading all three files before saving the extras keeps their other contents; the expiry
        // times are stored with the extras.
        files.setDataDirectory(dataDir);
        files.LoadDenyList();
        files.LoadProfiles();
        files.LoadExtras();
        // Sixty seconds in the past, so both entries have expired by the next launch.
        const qint64 past = QDateTime::currentSecsSinceEpoch() - 60;
        files.SetDeniedExpiry(QStringLiteral("gone1"), past);
        files.SetDeniedExpiry(QStringLiteral("gone2"), past);
        ASSERT_TRUE(files.SaveExtras());
    }
    ASSERT_NO_FATAL_FAILURE(LaunchProgram(false));
    // Start-up drops gone1 and gone2 and reports 2 in the status pane.
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("stays")});
    EXPECT_EQ(frame->statusPaneText(), expiredText.arg(2));

    // During the run, by the stores' clock.
    qint64 clock = QDateTime::currentSecsSinceEpoch();
    // The lambda reads the local `clock` by reference, so the test moves time forward without
    // waiting. It must be reset before `clock` goes out of scope.
    frame->stores().setClock([&clock] { return clock; });
    SetDenyList({{QStringLiteral("stays"), {}, 0}, {QStringLiteral("week1"), {}, 0}});
    // week1 expires 7 × 86400 = 604800 seconds later; stays expires one second from now.
    frame->stores().SetDeniedExpiry(QStringLiteral("week1"), clock + 7 * 86400);
    frame->stores().SetDeniedExpiry(QStringLiteral("stays"), clock + 1);
    // The clock now equals stays' expiry, and the test expects stays to be removed, so an entry
    // expires once the clock reaches its time.
    clock += 1;
    EXPECT_TRUE(WaitUntil([&] { return frame->stores().denyList().size() == 1; }));
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("week1")});
    EXPECT_EQ(frame->statusPaneText(), expiredText.arg(1));
    // Puts back the default clock before the captured local is destroyed.
    frame->stores().setClock({});
}

} // namespace
} // namespace kestrova::test
