// The tab view's side of the reader's word filters and author tags: the list
// rewrite greys or folds titles from the first paint, the tab's page dispatch
// greys or folds the items of every completed page (or frame), and here its
// authors' names are tagged.
#include "view/kestrova_view.h"

#include "denylist/kestrova_stores.h"
#include "denylist/word_filters.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/page_kind.h"
#include "filter/page_words.h"
#include "platform/hosts.h"
#include "view/view_host.h"

namespace kestrova {

QString CKestrovaView::RewriteListText(const QString &page, QList<qint32> *greyed)
{
    m_rewriteWordItems = 0;
    std::shared_ptr<const filter::PlaceWords> words;
    QList<qint32> wordGreyed, wordFolded;
    if (m_host) {
        const KestrovaStores &stores = m_host->stores();
        words = filter::CompiledPlaceWords(stores.wordFilters(), WordPlace::ListTitles, stores.now());
    }
    const QString rewritten = filter::RewriteListPageText(page, BoardServerUrl(), m_pages.isDeniedFn(), m_pages.wholeWhite(),
                                                          greyed, {words.get(), &wordGreyed, &wordFolded});
    m_rewriteWordItems = int(wordGreyed.size() + wordFolded.size());
    return rewritten;
}

void CKestrovaView::AfterDispatch(const QString &url)
{
    if (!m_host || !m_pHtmlDoc)
        return;
    if (url == CompletedPageURL())
        m_menuAuthorCode.clear();
    const filter::PageKind kind = filter::ClassifyPage(url, ForumHost());
    if (kind == filter::PageKind::None)
        return;
    // With no tags nothing on the page carries a label (removing the last tag
    // took them off): the page's links are not walked on every completion.
    if (m_host->stores().extras().authorTags.items().empty())
        m_shownTags.clear();
    else
        ShowTags();
    // The page's words were marked by its dispatch; the rewritten list's by the rewrite.
    if (kind == filter::PageKind::TempPage)
        m_pages.count().AddWordItems(m_rewriteWordItems);
}

void CKestrovaView::ShowTags()
{
    if (!m_host)
        return;
    m_shownTags = m_host->stores().extras().authorTags.items();
    ShowAuthorTags(m_pages.tagsCall());
}

QString CKestrovaView::TagTargetCode() const
{
    if (!m_menuAuthorCode.isEmpty())
        return m_menuAuthorCode;
    // The author code is left from the last article or profile shown.
    const filter::PageKind kind = filter::ClassifyPage(CompletedPageURL(), ForumHost());
    return kind == filter::PageKind::Article || kind == filter::PageKind::Profile ? m_authorCode : QString();
}

void CKestrovaView::NoteMenuTarget()
{
    const QString link = ContextLinkUrl();
    m_menuAuthorCode = filter::ClassifyPage(link, ForumHost()) == filter::PageKind::Profile
        ? filter::ReadProfileCode(link) : QString();
}

void CKestrovaView::FollowTagChanges()
{
    if (!m_host)
        return;
    connect(&m_host->stores().notifier(), &StoresNotifier::extrasChanged, this, [this] {
        // Most changes of the extras are not the tags': the page is told only of other tags.
        if (m_pHtmlDoc && m_host->stores().extras().authorTags.items() != m_shownTags)
            ShowTags();
    });
}

void CKestrovaView::FilterNewWord(const WordFilter &filter)
{
    if (!m_host || !m_pHtmlDoc)
        return;
    const filter::PageKind kind = filter::ClassifyPage(CompletedPageURL(), ForumHost());
    // The rewritten list is a list page for the words: its titles are marked
    // on the page now shown.
    WordFilterList single;
    single.set(filter);
    m_pages.markWords(m_pHtmlDoc, kind == filter::PageKind::TempPage ? filter::PageKind::List : kind, single);
    ShowDenyCount();
}

} // namespace kestrova
