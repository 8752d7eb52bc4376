// Forum page handling of the tab view: the list-page take-over, the page-kind
// dispatch, the article-page work and the board list scan.
#include "view/kestrova_view.h"

#include <QDateTime>

#include "platform/hosts.h"
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/page_kind.h"
#include "platform/data_paths.h"
#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"
#include "denylist/ui/deny_list_alert_wnd.h"
#include "denylist/ui/deny_list_import.h"
#include "platform/workspace.h"
#include "view/view_host.h"
#include "windows/broadcast_offer.h"

namespace kestrova {

bool CKestrovaView::wholeWhite() const
{
    // False when the view has no host; otherwise the workspace setting as it is at this call.
    return m_host && m_host->workspace().wholeWhite();
}

bool CKestrovaView::useWebFilter() const
{
    return m_host && m_host->workspace().useWebFilter();
}

filter::IsDeniedFn CKestrovaView::isDeniedFn() const
{
    // Captures the host pointer, not the view, and asks the stores on every call: each title is
    // judged by the deny list at that moment; with no host nobody is denied.
    ViewHost *host = m_host;
    return [host](const QString &code) { return host && host->stores().IsDenied(code); };
}

void CKestrovaView::DispatchPage(const QString &url)
{
    using filter::PageKind;
    // An article also has its comment frame filtered before its author is read; None leaves the
    // page untouched.
    switch (filter::ClassifyPage(url, ForumHost())) {
    case PageKind::Article:
        FilterComments();
        HandleArticlePage(url);
        break;
    case PageKind::CommentList:
        FilterComments();
        break;
    case PageKind::List:
        // The list is filtered in the document only with the web filter on, each greyed article
        // counted; the board scan below runs either way.
        if (useWebFilter()) {
            for (qint32 articleId : filter::FilterListPage(m_pHtmlDoc, isDeniedFn(), wholeWhite()))
                m_denyCount.AddArticle(articleId);
        }
        ScanBoardList(filter::GetDocumentInnerHtml(m_pHtmlDoc), url);
        break;
    case PageKind::BestContent:
        if (useWebFilter()) {
            for (const QString &title : filter::FilterBestPage(m_pHtmlDoc, isDeniedFn(), wholeWhite()))
                m_denyCount.AddTitle(title);
        }
        break;
    case PageKind::Profile: {
        // Only the page itself is a profile: a profile loaded in a frame of
        // another page would have that page's text read as the name.
        if (url != CompletedPageURL())
            break;
        const QString name = filter::ReadProfileName(m_pHtmlDoc);
        const QString code = filter::ReadProfileCode(url);
        // Stored even when empty, so a profile URL without a code leaves no earlier author for the
        // deny command.
        m_authorCode = code;
        // The denied-profile record is updated only when both the code and the name were read,
        // stamped with the current time in seconds.
        if (!code.isEmpty() && !name.isEmpty() && m_host) {
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            m_host->stores().UpdateDeniedProfile(code, name, now);
        }
        break;
    }
    case PageKind::TempPage:
        // The rewrite of the list page at m_listUrl (also when the tab comes
        // back to it: the file still holds the last rewrite).
        for (qint32 articleId : m_rewriteGreyed)
            m_denyCount.AddArticle(articleId);
        // The board id is read from m_listUrl, the list the rewrite stands for, not from the url
        // just completed.
        ScanBoardList(filter::GetDocumentInnerHtml(m_pHtmlDoc), m_listUrl);
        break;
    case PageKind::None:
        break;
    }
}

void CKestrovaView::FilterComments()
{
    const std::optional<int> marked =
        filter::FilterCommentFrame(m_pHtmlDoc, isDeniedFn(), wholeWhite(), ForumBaseUrl());
    // No value means no comment frame was found: the earlier comment count is kept rather than set
    // to zero.
    if (marked)
        m_denyCount.SetComments(*marked);
}

void CKestrovaView::ShowDenyCount()
{
    // Only the active tab writes the host's shared count text.
    if (m_host && m_host->activeView() == this)
        m_host->SetDenyCountText(filter::DenyCountText(m_denyCount));
}

void CKestrovaView::HandleArticlePage(const QString &url)
{
    const QString html = filter::GetDocumentInnerHtml(m_pHtmlDoc);
    const std::optional<QString> code = filter::FindArticleAuthorCode(html, ForumBaseUrl());
    if (!code) {
        // The deny command must not act on the author of an earlier page.
        m_authorCode.clear();
        return;
    }
    m_authorCode = *code;
    ScanBoardList(html, url);

    // A deny-list article first raises the alert; while that alert is open a further one is
    // imported at once. Either way no broadcast is offered for it.
    if (filter::CarriesDenyListBlock(html)) {
        if (!m_pAlertWnd)
            RaiseDenyListAlert();
        else if (m_host)
            ImportFromArticle(this, m_host->stores(), html, url);
        return;
    }
    if (const std::optional<QString> player = filter::FindPlayerUrl(html, PlayerPopupPrefix()))
        OfferBroadcast(this, *player);
}

void CKestrovaView::RaiseDenyListAlert()
{
    // The close callback clears the member only if it still points at this alert, so an alert
    // raised later is not forgotten.
    m_pAlertWnd = ShowDenyListAlert(this, [this](QWidget *alert) {
        if (m_pAlertWnd.data() == alert)
            m_pAlertWnd = nullptr;
    });
}

bool CKestrovaView::RewriteListPage(const QByteArray &body)
{
    // Returns false when the temporary page could not be written.
    return filter::WriteTempPage(TempPagePath(), RewriteListText(QString::fromUtf8(body)));
}

void CKestrovaView::ScanBoardList(const QString &pageHtml, const QString &boardUrl)
{
    const std::optional<QString> boardId = filter::BoardIdFromUrl(boardUrl);
    if (!boardId || !m_host)
        return;
    const filter::BoardScan scan = filter::ScanBoardRows(pageHtml, ForumHost());
    // Rows are remembered with no author code; an incomplete scan stores its rows but starts no
    // follow-up.
    for (const filter::ScannedArticle &row : scan.articles)
        m_host->stores().RememberBoardArticle(*boardId, BoardArticle{row.articleId, QString(), row.title});
    if (!scan.complete)
        return;
    // The number of the board's articles still without a known author picks the follow-up: fetch
    // the best list, fetch the author codes, or mark the denied titles at once.
    switch (filter::DecideBoardFollowUp(m_host->stores().CountUnknownAuthors(*boardId))) {
    case filter::BoardFollowUp::FetchBestList:
        m_host->fetchJobs().PostBestListJob(*boardId);
        break;
    case filter::BoardFollowUp::FetchAuthorCodes:
        m_host->fetchJobs().BuildAuthorJob(*boardId);
        m_host->fetchJobs().PostAuthorJob();
        break;
    case filter::BoardFollowUp::MarkNow:
        MarkDeniedTitles(*boardId);
        break;
    }
}

void CKestrovaView::MarkDeniedTitles(const QString &boardId)
{
    if (!m_host)
        return;
    // The board's remembered articles reach beyond this page; only titles
    // found here count.
    for (const BoardArticle &article : filter::CollectDeniedArticles(m_host->stores(), boardId)) {
        if (MarkTitle(article.articleId, article.title))
            m_denyCount.AddArticle(article.articleId);
    }
    ShowDenyCount();
}

bool CKestrovaView::MarkTitle(qint32 articleId, const QString &title)
{
    return filter::MarkTitle(m_pHtmlDoc, articleId, title, wholeWhite());
}

} // namespace kestrova
