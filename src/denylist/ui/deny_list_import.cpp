#include "denylist/ui/deny_list_import.h"

#include <QPointer>

#include "denylist/deny_list_block.h"
#include "filter/page_filters.h"
#include "frame/main_frame.h"
#include "platform/ui/prompt.h"
#include "view/kestrova_view.h"

namespace kestrova {
namespace {

// Asks whether to clear the list first and clears it on Yes. False when the
// view went while the question was open.
bool AskClearFirst(QPointer<CKestrovaView> &view, CMainFrame &frame)
{
    const PromptResult answer = MessageBox(view, QStringLiteral("기존의 차단 리스트 삭제후 추가하시겠습니까?"),
                                           QStringLiteral("확인"), PromptButtons::YesNo);
    if (!view)
        return false;
    if (answer == PromptResult::Yes)
        frame.ClearDenyList();
    return true;
}

void ShowAddedCount(CKestrovaView *view, const DenyListImport &result)
{
    MessageBox(view, DenyListImportMessage(result));
}

} // namespace

QString DenyListImportMessage(const DenyListImport &result)
{
    QString text = QStringLiteral("중복을 제외한 총 %1개의 차단리스트가 추가되었습니다.").arg(result.added);
    if (result.skipped > 0)
        text += QStringLiteral(" 아이디가 아닌 %1줄은 건너뛰었습니다.").arg(result.skipped);
    return text;
}

void CKestrovaView::OnImportDenyBlock()
{
    CMainFrame *frame = mainFrame();
    if (!frame)
        return;
    // The page as it is now; a page that completes during the questions does not change it.
    const QString html = filter::GetDocumentHtml(m_pHtmlDoc);
    if (!HasDenyListBlock(html))
        return;

    QPointer<CKestrovaView> self(this);
    if (MessageBox(this, QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?"),
                   QStringLiteral("경고"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !self)
        return;
    // The profile names and times of the current entries, restored below.
    frame->SaveProfiles();
    if (!AskClearFirst(self, *frame))
        return;
    const DenyListImport result = ImportDenyListBlock(*frame, html, kAlertImportLineLimit);
    if (m_pAlertWnd) {
        m_pAlertWnd->close();
        m_pAlertWnd = nullptr;
    }
    // Entries that were in the list before get their profiles back.
    frame->LoadProfiles();
    ShowAddedCount(this, result);
}

void ImportFromArticleWithAlertOpen(CKestrovaView *view)
{
    if (!view || !view->mainFrame())
        return;
    CMainFrame &frame = *view->mainFrame();
    const QString html = filter::GetDocumentInnerHtml(view->m_pHtmlDoc);
    if (!HasDenyListBlock(html))
        return;

    QPointer<CKestrovaView> guard(view);
    if (MessageBox(view,
                   QStringLiteral("이 페이지에는 차단 리스트가 포함되어있습니다. "
                                  "이 페이지에 포함된 차단리스트 모두를 추가하시겠습니까?"),
                   QStringLiteral("경고"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return;
    if (!AskClearFirst(guard, frame))
        return;
    const DenyListImport result = ImportDenyListBlock(frame, html, kArticleImportLineLimit);
    ShowAddedCount(view, result);
}

} // namespace kestrova
