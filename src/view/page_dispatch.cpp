#include "view/page_dispatch.h"

#include <QDateTime>

#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/page_filters.h"
#include "filter/page_kind.h"
#include "platform/hosts.h"
#include "platform/web/html_document.h"
#include "platform/workspace.h"

namespace kestrova {

PageDispatch::PageDispatch(KestrovaStores *stores, FetchJobs *fetchJobs, const Workspace *workspace)
    : m_stores(stores)
    , m_fetchJobs(fetchJobs)
    , m_workspace(workspace)
{
}

filter::IsDeniedFn PageDispatch::isDeniedFn() const
{
    KestrovaStores *stores = m_stores;
    return [stores](const QString &code) { return stores && stores->IsDenied(code); };
}

bool PageDispatch::wholeWhite() const
{
    return m_workspace && m_workspace->wholeWhite();
}

bool PageDispatch::useWebFilter() const
{
    return m_workspace && m_workspace->useWebFilter();
}

PageFindings PageDispatch::dispatch(const CompletedPage &page)
{
    using filter::PageKind;
    web::HtmlDocument *document = page.document;
    // A frame completing after its page adds to the page's count.
    if (page.isTopPage)
        m_count.Reset();
    PageFindings findings;
    switch (filter::ClassifyPage(page.url, ForumHost())) {
    case PageKind::Article:
        filterComments(document);
        findings = readArticle(document, page.url);
        break;
    case PageKind::CommentList:
        filterComments(document);
        break;
    case PageKind::List:
        if (useWebFilter()) {
            for (qint32 articleId : filter::FilterListPage(document, isDeniedFn(), wholeWhite()))
                m_count.AddArticle(articleId);
        }
        scanBoardList(document, filter::GetDocumentInnerHtml(document), page.url);
        break;
    case PageKind::BestContent:
        if (useWebFilter()) {
            for (const QString &title : filter::FilterBestPage(document, isDeniedFn(), wholeWhite()))
                m_count.AddTitle(title);
        }
        break;
    case PageKind::Profile:
        findings.authorCode = readProfile(page);
        break;
    case PageKind::TempPage:
        // The rewrite of the list at `listUrl` (also when the tab comes back
        // to it: the page still holds that rewrite).
        for (qint32 articleId : page.rewriteGreyed)
            m_count.AddArticle(articleId);
        scanBoardList(document, filter::GetDocumentInnerHtml(document), page.listUrl);
        break;
    case PageKind::None:
        break;
    }
    return findings;
}

PageFindings PageDispatch::readArticle(web::HtmlDocument *document, const QString &url)
{
    PageFindings findings;
    const QString html = filter::GetDocumentInnerHtml(document);
    const std::optional<QString> code = filter::FindArticleAuthorCode(html, ForumBaseUrl());
    // Without one the deny command must not act on the author of an earlier page.
    findings.authorCode = code.value_or(QString());
    if (!code)
        return findings;
    scanBoardList(document, html, url);
    if (filter::CarriesDenyListBlock(html)) {
        findings.carriesDenyListBlock = true;
        findings.articleHtml = html;
        return findings;
    }
    findings.playerUrl = filter::FindPlayerUrl(html, PlayerPopupPrefix());
    return findings;
}

std::optional<QString> PageDispatch::readProfile(const CompletedPage &page)
{
    // Only the page itself is a profile: a profile loaded in a frame of
    // another page would have that page's text read as the name.
    if (!page.isTopPage)
        return std::nullopt;
    const QString name = filter::ReadProfileName(page.document);
    const QString code = filter::ReadProfileCode(page.url);
    if (!code.isEmpty() && !name.isEmpty() && m_stores)
        m_stores->UpdateDeniedProfile(code, name, QDateTime::currentSecsSinceEpoch());
    return code;
}

void PageDispatch::filterComments(web::HtmlDocument *document)
{
    // The comment frame is filtered whenever it loads; its count replaces the last.
    const std::optional<int> marked =
        filter::FilterCommentFrame(document, isDeniedFn(), wholeWhite(), ForumBaseUrl());
    if (marked)
        m_count.SetComments(*marked);
}

void PageDispatch::scanBoardList(web::HtmlDocument *document, const QString &pageHtml, const QString &boardUrl)
{
    const std::optional<QString> boardId = filter::BoardIdFromUrl(boardUrl);
    if (!boardId || !m_stores)
        return;
    const filter::BoardScan scan = filter::ScanBoardRows(pageHtml, ForumHost());
    for (const filter::ScannedArticle &row : scan.articles)
        m_stores->RememberBoardArticle(*boardId, BoardArticle{row.articleId, QString(), row.title});
    if (!scan.complete)
        return;
    switch (filter::DecideBoardFollowUp(m_stores->CountUnknownAuthors(*boardId))) {
    case filter::BoardFollowUp::FetchBestList:
        if (m_fetchJobs)
            m_fetchJobs->PostBestListJob(*boardId);
        break;
    case filter::BoardFollowUp::FetchAuthorCodes:
        if (m_fetchJobs) {
            m_fetchJobs->BuildAuthorJob(*boardId);
            m_fetchJobs->PostAuthorJob();
        }
        break;
    case filter::BoardFollowUp::MarkNow:
        markDeniedTitles(document, *boardId);
        break;
    }
}

void PageDispatch::markDeniedTitles(web::HtmlDocument *document, const QString &boardId)
{
    if (!m_stores)
        return;
    // The board's remembered articles reach beyond this page; only titles
    // found here count.
    for (const BoardArticle &article : filter::CollectDeniedArticles(*m_stores, boardId)) {
        if (filter::MarkTitle(document, article.articleId, article.title, wholeWhite()))
            m_count.AddArticle(article.articleId);
    }
}

} // namespace kestrova
