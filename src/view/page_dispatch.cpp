#include "view/page_dispatch.h"

#include <QDateTime>

#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/comment_marks.h"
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

std::vector<web::PageTag> PageDispatch::pageTags() const
{
    std::vector<web::PageTag> tags;
    if (!m_stores)
        return tags;
    const AuthorTagList &list = m_stores->extras().authorTags;
    tags.reserve(list.items().size());
    for (const AuthorTag &tag : list.items())
        tags.push_back({tag.code, tag.label, tag.colour});
    return tags;
}

const QString &PageDispatch::tagsCall()
{
    const quint64 version = m_stores ? m_stores->extras().authorTags.version() : 0;
    if (m_tagsCall.isEmpty() || version != m_tagsCallVersion) {
        m_tagsCall = web::TagsCall(ForumBaseUrl(), pageTags());
        m_tagsCallVersion = version;
    }
    return m_tagsCall;
}

bool PageDispatch::wholeWhite() const
{
    return m_workspace && m_workspace->wholeWhite();
}

bool PageDispatch::useWebFilter() const
{
    return m_workspace && m_workspace->useWebFilter();
}

std::shared_ptr<const filter::PlaceWords> PageDispatch::placeWords(WordPlace place) const
{
    if (!m_stores)
        return std::make_shared<const filter::PlaceWords>();
    return filter::CompiledPlaceWords(m_stores->wordFilters(), place, m_stores->now());
}

void PageDispatch::addWordMarks(const filter::WordMarks &marks)
{
    m_count.AddWordItems(marks.greyed + marks.folded - marks.comments);
}

void PageDispatch::markItemWords(web::HtmlDocument *document, filter::PageKind kind, const QString &html)
{
    if (const std::optional<WordPlace> place = filter::ItemPlace(kind))
        addWordMarks(filter::MarkItemWords(document, kind, html, *placeWords(*place), wholeWhite()));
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
    case PageKind::Article: {
        markComments(document, false);
        const QString html = filter::GetDocumentInnerHtml(document);
        markItemWords(document, PageKind::Article, html);
        findings = readArticle(document, html, page.url);
        break;
    }
    case PageKind::CommentList:
        markComments(document, true);
        break;
    case PageKind::List: {
        const QString html = filter::GetDocumentInnerHtml(document);
        // A list the program did not rewrite (in a frame, or with the web
        // filter on) has its titles read here.
        if (useWebFilter()) {
            for (qint32 articleId : filter::MarkListRows(document, filter::FindDeniedListRows(html, isDeniedFn()), wholeWhite()))
                m_count.AddArticle(articleId);
            markItemWords(document, PageKind::List, html);
        }
        scanBoardList(document, html, page.url);
        break;
    }
    case PageKind::BestContent: {
        if (useWebFilter()) {
            for (const QString &title : filter::FilterBestPage(document, isDeniedFn(), wholeWhite()))
                m_count.AddTitle(title);
        }
        // Best pages are never rewritten: their words are marked here either
        // way (the page is serialised only for filters of the place).
        if (!placeWords(WordPlace::BestTitles)->isEmpty())
            markItemWords(document, PageKind::BestContent, filter::GetDocumentHtml(document));
        break;
    }
    case PageKind::Profile:
        findings.authorCode = readProfile(page);
        break;
    case PageKind::TempPage:
        // The rewrite of the list at `listUrl` (also when the tab comes back
        // to it: the page still holds that rewrite, words included).
        for (qint32 articleId : page.rewriteGreyed)
            m_count.AddArticle(articleId);
        scanBoardList(document, filter::GetDocumentInnerHtml(document), page.listUrl);
        break;
    case PageKind::None:
        break;
    }
    return findings;
}

void PageDispatch::markWords(web::HtmlDocument *document, filter::PageKind kind, const WordFilterList &filters)
{
    filter::WordFilterPage words;
    words.filters = &filters;
    words.now = m_stores ? m_stores->now() : 0;
    words.wholeWhite = wholeWhite();
    words.forumBaseUrl = ForumBaseUrl();
    const filter::WordMarks marks = filter::FilterWordsOnPage(document, kind, words);
    addWordMarks(marks);
    if (kind == filter::PageKind::Article || kind == filter::PageKind::CommentList)
        m_count.SetWordComments(m_count.wordComments() + marks.comments);
}

PageFindings PageDispatch::readArticle(web::HtmlDocument *document, const QString &html, const QString &url)
{
    PageFindings findings;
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

void PageDispatch::markComments(web::HtmlDocument *document, bool commentListPage)
{
    // One read of the comments for the deny marks and the words. The comment
    // list is marked whenever it loads; its counts replace the last.
    const std::shared_ptr<const filter::PlaceWords> words = placeWords(WordPlace::Comments);
    const std::optional<filter::CommentMarks> marks = filter::MarkComments(
        filter::CommentListOf(document, commentListPage), {isDeniedFn(), words.get(), wholeWhite(), ForumBaseUrl()});
    if (!marks)
        return;
    m_count.SetComments(marks->denied);
    m_count.SetWordComments(marks->words());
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
