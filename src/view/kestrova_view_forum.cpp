// Forum pages in the tab view: each completed page goes to the page dispatch
// (page_dispatch.h), and the tab does what the page asks of it.
#include "view/kestrova_view.h"

#include "denylist/ui/deny_list_alert_wnd.h"
#include "denylist/ui/deny_list_import.h"
#include "view/view_host.h"
#include "side_windows/broadcast_offer.h"

namespace kestrova {

void CKestrovaView::ActOnPage(const PageFindings &findings, const QString &url)
{
    if (findings.authorCode)
        m_authorCode = *findings.authorCode;
    if (findings.carriesDenyListBlock) {
        if (!m_pAlertWnd)
            RaiseDenyListAlert();
        else if (m_host)
            ImportFromArticle(this, m_host->stores(), findings.articleHtml, url);
        return;
    }
    if (findings.playerUrl)
        OfferBroadcast(this, *findings.playerUrl);
}

void CKestrovaView::ShowDenyCount()
{
    if (m_host && m_host->activeView() == this)
        m_host->SetDenyCountText(filter::DenyCountText(m_pages.count()));
}

void CKestrovaView::RaiseDenyListAlert()
{
    m_pAlertWnd = ShowDenyListAlert(this, [this](QWidget *alert) {
        if (m_pAlertWnd.data() == alert)
            m_pAlertWnd = nullptr;
    });
}

void CKestrovaView::MarkDeniedTitles(const QString &boardId)
{
    m_pages.markDeniedTitles(m_pHtmlDoc, boardId);
    ShowDenyCount();
}

} // namespace kestrova
