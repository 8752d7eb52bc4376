// The tab view's side of the deny list: the article whose list can be
// followed, and the import the alert asks for; the commands are in
// tab_commands.cpp, the dialogs and questions are the deny list's own.
#include "view/kestrova_view.h"

#include "denylist/ui/deny_list_commands.h"
#include "denylist/ui/deny_list_import.h"
#include "filter/page_kind.h"
#include "platform/hosts.h"
#include "filter/page_filters.h"
#include "view/view_host.h"

namespace kestrova {

QString CKestrovaView::FollowableArticleUrl() const
{
    const QString page = CompletedPageURL();
    return filter::ClassifyPage(page, ForumHost()) == filter::PageKind::Article ? page : QString();
}

void CKestrovaView::OnDenyListView()
{
    if (m_host)
        m_pDenyListDlg = ShowDenyListDialog(this, *m_host);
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
