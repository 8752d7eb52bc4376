// The deny-list commands of the tab view and the import the alert asks for;
// the dialogs and questions themselves are the deny list's own (denylist/ui).
#include "view/kestrova_view.h"

#include "denylist/ui/deny_list_commands.h"
#include "denylist/ui/deny_list_file_commands.h"
#include "denylist/ui/deny_list_import.h"
#include "denylist/ui/followed_lists.h"
#include "filter/page_kind.h"
#include "platform/hosts.h"
#include "filter/page_filters.h"
#include "res/resource.h"
#include "view/site_addresses.h"
#include "view/view_host.h"

namespace kestrova {

bool CKestrovaView::OnDenyListCommand(int id)
{
    switch (id) {
    case res::ID_DENY_ADD_CODE:
    case res::ID_DENY_VIEW_LIST:
    case res::ID_DENY_TOGGLE_CURRENT:
    case res::ID_DENY_COPY_CLIPBOARD:
    case res::ID_DENY_DELETE_ALL:
    case res::ID_DENY_FIND_SHARED:
    case res::ID_DENY_UNDO_IMPORT:
    case res::ID_DENY_EXPORT_FILE:
    case res::ID_DENY_IMPORT_FILE:
    case res::ID_DENY_TOGGLE_1DAY:
    case res::ID_DENY_TOGGLE_7DAYS:
    case res::ID_DENY_TOGGLE_30DAYS:
    case res::ID_DENY_FOLLOW_LIST:
        break;
    default:
        return false;
    }
    if (!m_host)
        return true;
    KestrovaStores &stores = m_host->stores();
    switch (id) {
    case res::ID_DENY_ADD_CODE: AddDenyCodeByDialog(this, stores); break;
    case res::ID_DENY_VIEW_LIST: m_pDenyListDlg = ShowDenyListDialog(this, *m_host); break;
    case res::ID_DENY_TOGGLE_CURRENT: ToggleAuthor(this, stores, m_currentUrl, m_authorCode); break;
    case res::ID_DENY_COPY_CLIPBOARD: CopyDenyList(stores); break;
    case res::ID_DENY_DELETE_ALL: DeleteAllDenied(this, stores); break;
    case res::ID_DENY_FIND_SHARED: Navigate2(ForumSubjectSearchUrl(QStringLiteral("Kestrova 차단 리스트"))); break;
    case res::ID_DENY_UNDO_IMPORT: UndoLastImport(this, stores); break;
    case res::ID_DENY_EXPORT_FILE: ExportDenyListToFile(this, stores); break;
    case res::ID_DENY_IMPORT_FILE: ImportDenyListFromFile(this, stores); break;
    case res::ID_DENY_TOGGLE_1DAY: ToggleAuthor(this, stores, m_currentUrl, m_authorCode, 1); break;
    case res::ID_DENY_TOGGLE_7DAYS: ToggleAuthor(this, stores, m_currentUrl, m_authorCode, 7); break;
    case res::ID_DENY_TOGGLE_30DAYS: ToggleAuthor(this, stores, m_currentUrl, m_authorCode, 30); break;
    // The article itself, not a frame of it that completed later.
    case res::ID_DENY_FOLLOW_LIST:
        ToggleFollowList(this, stores, FollowableArticleUrl(), filter::GetDocumentHtml(m_pHtmlDoc));
        break;
    }
    return true;
}

QString CKestrovaView::FollowableArticleUrl() const
{
    const QString page = CompletedPageURL();
    return filter::ClassifyPage(page, ForumHost()) == filter::PageKind::Article ? page : QString();
}

void CKestrovaView::OnImportDenyBlock()
{
    if (!m_host)
        return;
    // The page as it is now; a page that completes during the questions does not change it.
    ImportFromAlert(this, m_host->stores(), filter::GetDocumentHtml(m_pHtmlDoc), m_currentUrl, [this] {
        if (m_pAlertWnd) {
            m_pAlertWnd->close();
            m_pAlertWnd = nullptr;
        }
    });
}

} // namespace kestrova
