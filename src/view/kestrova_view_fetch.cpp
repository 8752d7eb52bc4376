// The tab's list-page fetch: started by the navigation take-over, run away
// from the window, and ended by the rewritten page, by a message page, or by
// the tab moving on (a new navigation, reload, back, forward, stop, close).
#include "view/kestrova_view.h"

#include <QEvent>
#include <QKeyEvent>

#include "platform/hosts.h"
#include "view/kestrova_doc.h"
#include "filter/list_rewrite.h"
#include "net/list_page_fetch.h"
#include "platform/code_page.h"
#include "res/resource.h"
#include "platform/workspace.h"
#include "view/list_fetch_message.h"
#include "view/view_host.h"

namespace kestrova {

void CKestrovaView::CreateListFetch()
{
    m_pListFetch = new ListPageFetch(this);
    connect(m_pListFetch, &ListPageFetch::finished, this, &CKestrovaView::OnListPageFetched);
    // A closed tab is deleted only later; its fetch must end at the close.
    if (QWidget *frame = parentWidget())
        frame->installEventFilter(this);
}

bool CKestrovaView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Close)
        StopListFetch();
    return web::HtmlView::eventFilter(watched, event);
}

void CKestrovaView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCommand(res::ID_STOP);
        event->accept();
        return;
    }
    web::HtmlView::keyPressEvent(event);
}

void CKestrovaView::FetchListPage(const QString &url)
{
    const bool wasBusy = IsFetchingList();
    // The engine keeps the cancelled navigation pending for a while; stopping
    // it lets the temporary page's load start at once when the list arrives.
    Stop();
    m_fetchListUrl = url;
    FetchLimits limits;
    if (m_host)
        limits.total = std::chrono::seconds(m_host->workspace().fetchDeadline());
    m_pListFetch->setLimits(limits);
    m_pListFetch->start(ToAnsi(BoardServerUrl()), ToAnsi(filter::ListRequestPath(url)));
    if (!wasBusy)
        ShowListFetchBusy(true);
    else if (m_host)
        m_host->SetStatusText(ListFetchBusyText(url));
}

bool CKestrovaView::IsFetchingList() const
{
    return m_pListFetch && m_pListFetch->isRunning();
}

void CKestrovaView::StopListFetch()
{
    if (!IsFetchingList())
        return;
    m_pListFetch->cancel();
    ShowListFetchBusy(false);
}

void CKestrovaView::OnListPageFetched(const ListPageResult &result)
{
    ShowListFetchBusy(false);
    m_listUrl = m_fetchListUrl;
    if (result.outcome == ListPageResult::Outcome::Page) {
        // A temporary page that cannot be written leaves the tab where it was.
        if (RewriteListPage(result.body))
            NavigateTempPage(m_listUrl);
        return;
    }
    // The message stands at the list's address: the address box shows it and
    // a reload fetches again. Only a web address becomes the page's base.
    LoadHtml(ListFetchMessagePage(m_listUrl, result.outcome, result.status), IsWebAddress(m_listUrl) ? m_listUrl : QString());
}

void CKestrovaView::ShowListFetchBusy(bool busy)
{
    if (busy) {
        setCursor(Qt::BusyCursor);
        if (m_host)
            m_host->SetStatusText(ListFetchBusyText(m_fetchListUrl));
        if (m_pDocument) {
            m_titleBeforeFetch = m_pDocument->GetTitle();
            m_pDocument->SetTitle(QStringLiteral("불러오는 중…"));
        }
        return;
    }
    unsetCursor();
    // The page that completes next names the tab; until then it keeps its title.
    if (m_pDocument)
        m_pDocument->SetTitle(m_titleBeforeFetch);
}

} // namespace kestrova
