// The deny-list commands of the tab view.
#include "denylist/ui/deny_list_commands.h"

#include <QPointer>

#include "platform/hosts.h"
#include "denylist/deny_list_block.h"
#include "denylist/ui/dlg_deny_list_add.h"
#include "denylist/ui/dlg_deny_list_view.h"
#include "frame/main_frame.h"
#include "platform/code_page.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/prompt.h"
#include "res/resource.h"
#include "view/kestrova_view.h"
#include "view/site_addresses.h"

namespace kestrova {
namespace {

void OnAddDenyCode(CKestrovaView &view, CMainFrame &frame)
{
    // The tab may go while the dialog is open (it takes the dialog with it).
    QPointer<CKestrovaView> guard(&view);
    QPointer<CDlgDenyListAdd> dialog = new CDlgDenyListAdd(&view);
    const int result = dialog->exec();
    if (!guard || !dialog)
        return;
    const QString code = dialog->m_strCode;
    delete dialog;
    if (result != QDialog::Accepted)
        return;
    // An empty code would stand for every author whose code is unknown.
    if (code.isEmpty() || code.size() >= kTypedCodeLengthLimit)
        return;
    if (frame.IsDenied(code)) {
        MessageBox(&view, QStringLiteral("이미 존재하는 값입니다"));
        return;
    }
    frame.AddDenied({code, QString(), 0});
    MessageBox(&view, QStringLiteral("추가하였습니다."));
}

void OnViewDenyList(CKestrovaView &view, CMainFrame &frame)
{
    auto *dialog = new CDlgDenyListView(&frame, &view);
    dialog->show();
    view.m_pDenyListDlg = dialog;
}

void OnToggleCurrentAuthor(CKestrovaView &view, CMainFrame &frame)
{
    const bool onAuthorPage = view.m_currentUrl.contains(ForumHost() + QStringLiteral("/gaia/do/debate/read"))
        || view.m_currentUrl.contains(ForumHost() + QStringLiteral("/profile/list"));
    if (!onAuthorPage) {
        MessageBox(&view, QStringLiteral("현재 읽고있는 글을 쓴 아이디 또는 프로필을 차단 하는 기능입니다. "
                                         "차단하려면 차단하려는 글 또는 프로필을 보고 있는 상태에서 가능합니다."));
        return;
    }
    // A page without a readable author code has no author to deny.
    if (view.m_authorCode.isEmpty()) {
        MessageBox(&view, QString::fromUtf8(kNoAuthorOnPageText));
        return;
    }
    const QString code = view.m_authorCode;
    if (!frame.IsDenied(code)) {
        frame.AddDenied({code, QString(), 0});
        MessageBox(&view, QStringLiteral("%1 를 차단하였습니다.").arg(code));
        return;
    }
    QPointer<CKestrovaView> guard(&view);
    if (MessageBox(&view, QStringLiteral("이미 존재하는 값입니다. 해당 아이디를 차단리스트에서 삭제하시겠습니까?"),
                   QStringLiteral("차단 리스트"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return;
    frame.RemoveDenied(code);
    MessageBox(guard, QStringLiteral("해당 아이디를 차단리스트에서 삭제하였습니다."));
}

void OnCopyDenyList(CMainFrame &frame)
{
    // A clipboard that cannot be used is not reported.
    CopyTextToClipboard(BuildDenyListBlock(frame.m_denyList));
}

void OnDeleteAllDenied(CKestrovaView &view, CMainFrame &frame)
{
    QPointer<CKestrovaView> guard(&view);
    if (MessageBox(&view, QStringLiteral("정말 모든 차단 리스트를 삭제하시겠습니까?"),
                   QStringLiteral("차단 리스트삭제"), PromptButtons::YesNo)
            != PromptResult::Yes
        || !guard)
        return;
    frame.ClearDenyList();
    MessageBox(guard, QStringLiteral("모든 차단 리스트를 삭제하였습니다."));
}

void OnFindSharedLists(CKestrovaView &view)
{
    view.Navigate2(ForumSubjectSearchUrl(QStringLiteral("Kestrova 차단 리스트")));
}

} // namespace

bool CopyTextToClipboard(const QString &text)
{
    // The bytes go without a terminating zero: the clipboard keeps the length.
    return SetClipboardAnsiText(ToAnsi(text));
}

bool CKestrovaView::OnDenyListCommand(int id)
{
    switch (id) {
    case res::ID_DENY_ADD_CODE:
    case res::ID_DENY_VIEW_LIST:
    case res::ID_DENY_TOGGLE_CURRENT:
    case res::ID_DENY_COPY_CLIPBOARD:
    case res::ID_DENY_DELETE_ALL:
    case res::ID_DENY_FIND_SHARED:
        break;
    default:
        return false;
    }
    CMainFrame *frame = mainFrame();
    if (!frame)
        return true;
    switch (id) {
    case res::ID_DENY_ADD_CODE: OnAddDenyCode(*this, *frame); break;
    case res::ID_DENY_VIEW_LIST: OnViewDenyList(*this, *frame); break;
    case res::ID_DENY_TOGGLE_CURRENT: OnToggleCurrentAuthor(*this, *frame); break;
    case res::ID_DENY_COPY_CLIPBOARD: OnCopyDenyList(*frame); break;
    case res::ID_DENY_DELETE_ALL: OnDeleteAllDenied(*this, *frame); break;
    case res::ID_DENY_FIND_SHARED: OnFindSharedLists(*this); break;
    }
    return true;
}

} // namespace kestrova
