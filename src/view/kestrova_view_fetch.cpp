// The tab's list-page fetch: started by the navigation take-over, run away
// from the window, and ended by the rewritten page, by a message page, or by
// the tab moving on (a new navigation, reload, back, forward, stop, close).
#include "view/kestrova_view.h"

#include <QEvent>
#include <QKeyEvent>

#include "platform/hosts.h"
#include "filter/list_rewrite.h"
#include "view/kestrova_doc.h"
#include "platform/data_paths.h"
#include "view/list_takeover.h"
#include "res/resource.h"
#include "platform/workspace.h"
#include "view/list_fetch_message.h"
#include "view/view_host.h"

namespace kestrova {

void CKestrovaView::CreateListTakeover()
{
    // The rewrite asks the deny list and the settings as they are when the page arrives.
    auto rewrite = [this](const QString &page, QList<qint32> *greyed) { return RewriteListText(page, greyed); };
    m_listTakeover = new ListTakeover(BoardServerUrl(), TempPagePath(), rewrite, this);
    connect(m_listTakeover, &ListTakeover::finished, this, &CKestrovaView::OnListTakenOver);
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
    FetchLimits limits;
    if (m_host)
        limits.total = std::chrono::seconds(m_host->workspace().fetchDeadline());
    m_listTakeover->setLimits(limits);
    m_listTakeover->start(url);
    if (!wasBusy)
        ShowListFetchBusy(true);
    else if (m_host)
        m_host->SetStatusText(ListFetchBusyText(url));
}

bool CKestrovaView::IsFetchingList() const
{
    return m_listTakeover && m_listTakeover->isRunning();
}

void CKestrovaView::StopListFetch()
{
    if (!IsFetchingList())
        return;
    m_listTakeover->cancel();
    ShowListFetchBusy(false);
}

void CKestrovaView::OnListTakenOver(const ListTakeoverResult &result)
{
    ShowListFetchBusy(false);
    m_listUrl = result.listUrl;
    switch (result.kind) {
    case ListTakeoverResult::Kind::Rewritten:
        m_rewriteGreyed = result.greyed;
        NavigateTempPage(m_listUrl);
        break;
    case ListTakeoverResult::Kind::NotWritten:
        // A temporary page that cannot be written leaves the tab where it was.
        m_rewriteGreyed = result.greyed;
        break;
    case ListTakeoverResult::Kind::Failed:
        // The message stands at the list's address: the address box shows it
        // and a reload fetches again. Only a web address becomes the page's base.
        LoadHtml(result.messagePage, IsWebAddress(m_listUrl) ? m_listUrl : QString());
        break;
    }
}

void CKestrovaView::ShowListFetchBusy(bool busy)
{
    if (busy) {
        setCursor(Qt::BusyCursor);
        if (m_host)
            m_host->SetStatusText(ListFetchBusyText(m_listTakeover->pendingListUrl()));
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
