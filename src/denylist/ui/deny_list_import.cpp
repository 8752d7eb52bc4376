/*
 * Runs every deny-list import through one sequence of steps: an optional clear-first question, a
 * plan built from the lines or the file content, the preview, and a second confirmation for large
 * imports. Only then is the plan applied and the counts reported. The article and alert entry
 * points ask their own warning first and differ in how many block lines they take. UndoLastImport
 * shows the undo's counts, and applies the undo only after a Yes.
 */
#include "denylist/ui/deny_list_import.h"

#include <QPointer>
#include <QWidget>

#include "denylist/kestrova_stores.h"
#include "denylist/ui/import_preview_dialog.h"
#include "denylist/ui/profile_time_text.h"
#include "platform/ui/prompt.h"

namespace kestrova {
namespace {

// The QPointer is taken by reference, so a deletion during the modal prompt is seen. An owner that
// is gone counts as No even after a Yes.
bool AskYesNo(QPointer<QWidget> &owner, const QString &text, const QString &caption)
{
    return MessageBox(owner, text, caption, PromptButtons::YesNo) == PromptResult::Yes && owner;
}

} // namespace

// For example, added 12 and skipped 0 gives only the first sentence; skipped 3 adds the sentence
// about 3 skipped lines.
QString DenyListImportMessage(const DenyListImport &result)
{
    QString text = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(result.added);
    if (result.skipped > 0)
        text += QStringLiteral(" 아이디가 아닌 %1줄은 건너뛰었습니다.").arg(result.skipped);
    return text;
}

namespace {

// `planImport` is called once the clear-first answer is known. `imported` runs after the plan is
// applied and before the result message.
bool RunPlannedImport(QWidget *owner, KestrovaStores &stores, bool askClearFirst,
                      const std::function<ImportPlan(bool clearFirst)> &planImport,
                      const std::function<void()> &imported)
{
    QPointer<QWidget> guard(owner);
    bool clearFirst = false;
    if (askClearFirst) {
        // The answer is taken into the plan: nothing is cleared before the preview's OK.
        clearFirst = MessageBox(owner, QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?"),
                                QStringLiteral("확인"), PromptButtons::YesNo)
            == PromptResult::Yes;
        if (!guard)
            return false;
    }
    // Planning happens after the question, so the plan and its preview already reflect the chosen
    // clear-first answer.
    ImportPlan plan = planImport(clearFirst);
    // If the preview is cancelled or the owner has gone, false is returned and the stores are left
    // unchanged.
    if (!ShowImportPreview(owner, plan) || !guard)
        return false;
    // The confirmation shows the number of checked codes against the current list size.
    if (IsLargeImport(stores, plan)
        && !AskYesNo(guard,
                     QStringLiteral("이번 가져오기로 %1개의 아이디가 차단 리스트에 추가됩니다. "
                                    "지금 차단 리스트는 %2개입니다. 그래도 추가하시겠습니까?")
                         .arg(plan.checkedCount())
                         .arg(stores.denyList().size()),
                     QStringLiteral("확인")))
        return false;
    // The stores change only here, after every question has been answered.
    const DenyListImport result = ApplyImportPlan(stores, plan);
    if (imported)
        imported();
    MessageBox(guard, DenyListImportMessage(result));
    return true;
}

} // namespace

bool RunImport(QWidget *owner, KestrovaStores &stores, const QStringList &lines, const DenySource &source,
               bool askClearFirst, const QHash<QString, QString> &notes, const std::function<void()> &imported)
{
    // The lambda captures by reference; RunPlannedImport calls it before returning, while `lines`,
    // `source` and `notes` still exist.
    return RunPlannedImport(owner, stores, askClearFirst, [&](bool clearFirst) {
        return PlanImport(stores, lines, source, clearFirst, notes);
    }, imported);
}

bool RunImport(QWidget *owner, KestrovaStores &stores, const DenyListFileContent &content, const DenySource &source,
               bool askClearFirst)
{
    // File imports pass no `imported` callback.
    return RunPlannedImport(owner, stores, askClearFirst, [&](bool clearFirst) {
        return PlanImport(stores, content, source, clearFirst);
    }, {});
}

bool ImportFromAlert(QWidget *owner, KestrovaStores &stores, const QString &html, const QString &pageUrl,
                     const std::function<void()> &imported)
{
    // A page without a block returns false without asking anything.
    if (!HasDenyListBlock(html))
        return false;
    QPointer<QWidget> guard(owner);
    if (!AskYesNo(guard, QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?"),
                  QStringLiteral("경고")))
        return false;
    // The alert path takes up to kAlertImportLineLimit lines, and the article path up to
    // kArticleImportLineLimit. In both, the page address is recorded as the source.
    return RunImport(owner, stores, DenyListBlockLines(html, kAlertImportLineLimit),
                     {DenySourceKind::Article, pageUrl}, true, {}, imported);
}

bool ImportFromArticle(QWidget *owner, KestrovaStores &stores, const QString &html, const QString &pageUrl)
{
    if (!HasDenyListBlock(html))
        return false;
    QPointer<QWidget> guard(owner);
    if (!AskYesNo(guard,
                  QStringLiteral("이 페이지에는 차단 리스트가 포함되어있습니다. "
                                 "이 페이지에 포함된 차단리스트 모두를 추가하시겠습니까?"),
                  QStringLiteral("경고")))
        return false;
    return RunImport(owner, stores, DenyListBlockLines(html, kArticleImportLineLimit),
                     {DenySourceKind::Article, pageUrl}, true);
}

void UndoLastImport(QWidget *owner, KestrovaStores &stores)
{
    // This is a reference into the stores' extras, and it is read only before UndoLastImport is
    // called.
    const std::optional<ImportUndo> &undo = stores.extras().lastImport;
    if (!undo) {
        MessageBox(owner, QStringLiteral("취소할 가져오기가 없습니다."));
        return;
    }
    // The counts are only computed here, with nothing changed, so the question can state them.
    const ImportUndoCounts counts = stores.PreviewUndoLastImport();
    QPointer<QWidget> guard(owner);
    if (!AskYesNo(guard,
                  QStringLiteral("%1에 한 마지막 가져오기를 취소하시겠습니까? 가져오기로 추가된 %2개를 빼고, "
                                 "가져오기가 지운 %3개를 되살립니다. 그 뒤에 한 변경은 그대로 둡니다.")
                      .arg(ProfileTimeText(undo->takenAt, false))
                      .arg(counts.removing)
                      .arg(counts.restoring),
                  QStringLiteral("마지막 가져오기 취소")))
        return;
    stores.UndoLastImport();
    MessageBox(guard, QStringLiteral("마지막 가져오기를 취소하였습니다."));
}

} // namespace kestrova
