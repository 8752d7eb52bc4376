#pragma once
// PageDispatch: what a tab does with a forum page once it has completed. By
// the page's kind it runs the deny filters and the reader's word filters over
// the document and marks what denied authors wrote and the items holding a
// filtered word (a comment list is read once for both), remembers a board's rows and asks the fetch thread
// for their authors, marks the board's denied titles once those are known,
// and reads the author an article or a profile shows. It keeps the page's
// count. No widgets: the tab acts on what it reports (the deny-list alert, a
// broadcast offer) and shows the count.
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "filter/deny_count.h"
#include "filter/deny_predicate.h"
#include "filter/page_kind.h"
#include "filter/page_words.h"
#include "platform/web/dom_script_protocol.h"

namespace kestrova {

class FetchJobs;
class KestrovaStores;
class Workspace;

namespace web {
class HtmlDocument;
}

// A document that completed in a tab.
struct CompletedPage {
    web::HtmlDocument *document = nullptr;
    QString url;                 // the page's, or that of a frame completing after its page
    bool isTopPage = true;       // `url` is the page's own: its count starts anew
    QString listUrl;             // the list the temporary page stands for
    QList<qint32> rewriteGreyed; // the titles that list's rewrite greyed
};

// What the page tells the tab to do.
struct PageFindings {
    // The author the page shows (empty: it shows none, and no earlier page's
    // author may be acted on); no value: the page does not say, and the tab
    // keeps the one it had.
    std::optional<QString> authorCode;
    bool carriesDenyListBlock = false; // an article posting a deny list
    QString articleHtml;               // that article's page, for its import
    std::optional<QString> playerUrl;  // an article offering a broadcast
};

class PageDispatch {
public:
    // Null parts: nobody is denied, nothing is remembered or fetched, the
    // settings are their defaults off.
    PageDispatch(KestrovaStores *stores, FetchJobs *fetchJobs, const Workspace *workspace);

    PageFindings dispatch(const CompletedPage &page);
    // Marks the titles of the board's denied authors on `document` and
    // counts those found there (the fetch thread learnt their authors).
    void markDeniedTitles(web::HtmlDocument *document, const QString &boardId);

    // The titles and comments of denied authors marked on the current page.
    const filter::PageDenyCount &count() const { return m_count; }
    // The tab adds the titles its list rewrite greyed or folded by a word.
    filter::PageDenyCount &count() { return m_count; }
    // Marks the items of these filters on the page shown (of this kind; a
    // filter just added) and adds them to the count.
    void markWords(web::HtmlDocument *document, filter::PageKind kind, const WordFilterList &filters);
    // What the filters and the list rewrite ask: the deny list and the
    // settings as they are at the moment of asking.
    filter::IsDeniedFn isDeniedFn() const;
    // The page's call that shows the reader's author tags (made again only
    // when the tags changed).
    const QString &tagsCall();
    bool wholeWhite() const;
    bool useWebFilter() const;

private:
    // The reader's author tags as the page shows them.
    std::vector<web::PageTag> pageTags() const;
    PageFindings readArticle(web::HtmlDocument *document, const QString &html, const QString &url);
    std::optional<QString> readProfile(const CompletedPage &page);
    // The reader's filters for the place, in force now; empty without stores.
    std::shared_ptr<const filter::PlaceWords> placeWords(WordPlace place) const;
    void markComments(web::HtmlDocument *document, bool commentListPage);
    void addWordMarks(const filter::WordMarks &marks);
    // The page's titles or body greyed or folded by the filters of their
    // place (filter::MarkItemWords), counted.
    void markItemWords(web::HtmlDocument *document, filter::PageKind kind, const QString &html);
    void scanBoardList(web::HtmlDocument *document, const QString &pageHtml, const QString &boardUrl);

    KestrovaStores *m_stores;
    FetchJobs *m_fetchJobs;
    const Workspace *m_workspace;
    filter::PageDenyCount m_count;
    QString m_tagsCall;
    quint64 m_tagsCallVersion = 0;
};

} // namespace kestrova
