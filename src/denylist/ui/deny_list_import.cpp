#include "denylist/ui/deny_list_import.h"

#include <QPointer>
#include <QWidget>

#include "denylist/kestrova_stores.h"
#include "platform/ui/prompt.h"

namespace kestrova {
namespace {

// Asks whether to clear the list first and clears it on Yes. False when the
// owner went while the question was open.
bool AskClearFirst(QPointer<QWidget> &owner, KestrovaStores &stores)
{
    const PromptResult answer = MessageBox(owner, QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?"),
                                           QStringLiteral("확인"), PromptButtons::YesNo);
    if (!owner)
        return false;
    if (answer == PromptResult::Yes)
        stores.ClearDenyList();
    return true;
}

} // namespace

QString DenyListImportMessage(const DenyListImport &result)
{
    QString text = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(result.added);
    if (result.skipped > 0)
        text += QStringLiteral(" 아이디가 아닌 %1줄은 건너뛰었습니다.").arg(result.skipped);
    return text;
}

bool ImportFromAlert(QWidget *owner, KestrovaStores &stores, const QString &html,
                     const std::function<void()> &imported)
{
    if (!HasDenyListBlock(html))
        return false;
    QPointer<QWidget> guard(owner);
    if (MessageBox(owner, QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?"),
                   QStringLiteral("경고"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return false;
    // The profile names and times of the current entries, restored below.
    stores.SaveProfiles();
    if (!AskClearFirst(guard, stores))
        return false;
    const DenyListImport result = ImportDenyListBlock(stores, html, kAlertImportLineLimit);
    if (imported)
        imported();
    // Entries that were in the list before get their profiles back.
    stores.LoadProfiles();
    MessageBox(owner, DenyListImportMessage(result));
    return true;
}

bool ImportFromArticle(QWidget *owner, KestrovaStores &stores, const QString &html)
{
    if (!HasDenyListBlock(html))
        return false;
    QPointer<QWidget> guard(owner);
    if (MessageBox(owner,
                   QStringLiteral("이 페이지에는 차단 리스트가 포함되어있습니다. "
                                  "이 페이지에 포함된 차단리스트 모두를 추가하시겠습니까?"),
                   QStringLiteral("경고"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return false;
    if (!AskClearFirst(guard, stores))
        return false;
    const DenyListImport result = ImportDenyListBlock(stores, html, kArticleImportLineLimit);
    MessageBox(owner, DenyListImportMessage(result));
    return true;
}

} // namespace kestrova
