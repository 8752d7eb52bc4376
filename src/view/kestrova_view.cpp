#include "view/kestrova_view.h"

#include <QFocusEvent>

#include "platform/hosts.h"
#include "view/kestrova_doc.h"
#include "platform/workspace.h"
#include "platform/data_paths.h"
#include "platform/web/html_document.h"
#include "view/tab_commands.h"
#include "view/view_host.h"

namespace kestrova {

CKestrovaView::CKestrovaView(ViewHost *host, CKestrovaDoc *document, QWidget *parent)
    : web::HtmlView(parent)
    , m_host(host)
    , m_pDocument(document)
    , m_pages(host ? &host->stores() : nullptr, host ? &host->fetchJobs() : nullptr,
              host ? &host->workspace() : nullptr)
{
    CreateListTakeover();
    FollowTagChanges();
}

CKestrovaView::~CKestrovaView()
{
    m_pHtmlDoc = nullptr;
    if (m_pAlertWnd)
        m_pAlertWnd->deleteLater();
    // The tab's recommended-best tag goes with the tab (the frame's list
    // window stays, hidden by the next mouse move over the main window).
    if (m_pRecomTag)
        m_pRecomTag->deleteLater();
}

void CKestrovaView::OnInitialUpdate()
{
    SetSilent(true);
    Navigate2(PortalHomeUrl());
}

void CKestrovaView::OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel)
{
    if (TakesOverList(url)) {
        FetchListPage(url);
        *cancel = true;
        return;
    }
    // The tab moves on: a list page still on its way must not land here.
    if (isTopLevel)
        StopListFetch();
    // An alert belongs to the page that raised it.
    if (m_pAlertWnd) {
        m_pAlertWnd->close();
        m_pAlertWnd->deleteLater();
        m_pAlertWnd = nullptr;
    }
}

void CKestrovaView::OnBeforeRedirect(const QString &url, bool *cancel)
{
    // A list page reached by a redirect is taken over like one typed or
    // clicked; the reader never sees it untouched.
    if (TakesOverList(url)) {
        FetchListPage(url);
        *cancel = true;
    }
}

bool CKestrovaView::TakesOverList(const QString &url) const
{
    // Forum list pages are fetched and rewritten by the program itself.
    return url.contains(ForumHost() + kForumListPath) && m_host
        && !m_host->workspace().useWebFilter();
}

void CKestrovaView::OnNewWindow2(web::HtmlView **target, bool *cancel)
{
    if (m_host && m_host->workspace().useNewTab() && m_host->OnFileNew())
        *target = m_host->activeView();
    *cancel = false;
}

void CKestrovaView::OnStatusTextChange(const QString &text)
{
    // While a list page is on its way the status bar says so; the engine's
    // own texts (the cancelled navigation's, hovered links) wait.
    if (IsFetchingList())
        return;
    if (m_host)
        m_host->SetStatusText(text);
    setStatusTip(text);
}

void CKestrovaView::OnDocumentComplete(const QString &url)
{
    // Frames that complete before the page are skipped; a frame completing
    // after the page is handled like a page, with the frame's URL.
    if (GetReadyState() != READYSTATE_COMPLETE)
        return;
    m_currentUrl = url;
    // Back and forward can show the rewrite of an earlier list: the address
    // box and the board scan follow the list shown.
    if (IsTempPageAddress(url)) {
        const QString list = TempPageListUrl();
        if (!list.isEmpty())
            m_listUrl = list;
    }
    m_pHtmlDoc = GetHtmlDocument();
    ActOnPage(m_pages.dispatch({m_pHtmlDoc, url, url == CompletedPageURL(), m_listUrl, m_rewriteGreyed}), url);
    AfterDispatch(url);
    ShowDenyCount();
    if (m_pDocument && m_pHtmlDoc)
        m_pDocument->SetTitle(m_pHtmlDoc->Title());
    ShowAddress();
}

void CKestrovaView::focusInEvent(QFocusEvent *event)
{
    web::HtmlView::focusInEvent(event);
    ShowAddress();
}

void CKestrovaView::ShowAddress(bool replaceTyped)
{
    if (!m_host)
        return;
    // The top-level page's address: a frame that completes later does not show its own.
    const QString page = CompletedPageURL();
    m_host->SetAddressText(IsTempPageAddress(page) ? m_listUrl : page, replaceTyped);
}

void CKestrovaView::OnOpenLinkInNewTab(const QString &url)
{
    if (!m_host || !m_host->OnFileNew())
        return;
    if (CKestrovaView *tab = m_host->activeView())
        tab->Navigate2(url);
}

void CKestrovaView::OnReload()
{
    StopListFetch();
    // A rewritten list page is fetched and rewritten again; so is a list page
    // that could not be fetched (its message page stands at its address).
    if (IsTempPageAddress(m_currentUrl))
        Navigate2(m_listUrl);
    else if (TakesOverList(m_currentUrl))
        Navigate2(m_currentUrl);
    else
        Refresh();
}

void CKestrovaView::OnGoBack()
{
    StopListFetch();
    GoBack();
}

void CKestrovaView::OnGoForward()
{
    StopListFetch();
    GoForward();
}

void CKestrovaView::OnStop()
{
    StopListFetch();
    Stop();
}

bool CKestrovaView::OnCommand(int id)
{
    const TabCommand *command = FindTabCommand(id);
    if (!command)
        return false;
    if (IsTabCommandEnabled(*command, *this))
        command->run(*this, id);
    return true;
}

} // namespace kestrova
