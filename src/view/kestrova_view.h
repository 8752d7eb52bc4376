#pragma once
// The browser view of one tab. It catches forum list pages before they load
// and shows what their take-over brings (ListTakeover), hands every completed
// document to the page dispatch (PageDispatch) and acts on what it reports,
// opens pop-ups as tabs, and mirrors the status text and the address into the
// window around it (its ViewHost, the main frame).
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "denylist/author_tags.h"
#include "denylist/ui/deny_list_alert_wnd.h"
#include "filter/deny_count.h"
#include "filter/page_kind.h"
#include "platform/web/html_view.h"
#include "view/page_dispatch.h"

namespace kestrova {

class ViewHost;
class WordFilterList;
struct WordFilter;
class CKestrovaDoc;
class ListTakeover;
struct ListTakeoverResult;

class CKestrovaView : public web::HtmlView, public DenyBlockImporter {
    Q_OBJECT
public:
    CKestrovaView(ViewHost *host, CKestrovaDoc *document, QWidget *parent = nullptr);
    ~CKestrovaView() override;

    void OnInitialUpdate();
    // Runs the tab command (tab_commands.h) when it has something to act on;
    // true when the id is a tab command.
    bool OnCommand(int id);
    // The tab's commands (tab_commands.h).
    void OnGoBack();
    void OnGoForward();
    void OnStop();
    void OnReload();
    // Command 32826: opens or closes this tab's recommended-best tag.
    void OnRecomBest();
    // The address of the article shown, for following its list; empty on other pages.
    QString FollowableArticleUrl() const;
    // Private message 1184, posted by the deny-list alert: import the block
    // of this tab's page.
    void OnImportDenyBlock() override;

    // Shows the page's address in the main frame's address box (`replaceTyped`:
    // even over what the reader is typing there).
    void ShowAddress(bool replaceTyped = false);
    ViewHost *host() const { return m_host; }
    CKestrovaDoc *GetDocument() const { return m_pDocument; }

    // A list page is being taken over (the stop command acts on it).
    bool IsFetchingList() const;
    // Marks the titles of the board's denied authors on the page shown, once
    // the fetch thread has learnt them, and shows the count.
    void MarkDeniedTitles(const QString &boardId);
    // The titles and comments of denied authors marked on the current page.
    const filter::PageDenyCount &denyCount() const { return m_pages.count(); }
    // Command 32781: shows the deny-list dialog, owned by this tab.
    void OnDenyListView();
    // Word filters and author tags (kestrova_view_words.cpp): the items of
    // the page shown that hold a new filter's word greyed or folded now.
    void FilterNewWord(const WordFilter &filter);
    // The author the tag command names: the one whose profile link was
    // under the pointer when the page's menu opened (NoteMenuTarget), else
    // the author of the article or profile shown; empty when none.
    QString TagTargetCode() const;
    void NoteMenuTarget();

    // What the tab shows, as the last completed document left it.
    web::HtmlDocument *htmlDocument() const { return m_pHtmlDoc; }
    const QString &currentUrl() const { return m_currentUrl; }
    // The author of the article or profile shown; empty on other pages.
    const QString &authorCode() const { return m_authorCode; }
    // The list whose rewrite the tab shows, or showed last.
    const QString &listUrl() const { return m_listUrl; }
    // The tab's windows; null when closed.
    QWidget *alertWindow() const { return m_pAlertWnd; }
    QWidget *denyListDialog() const { return m_pDenyListDlg; }
    QWidget *recomTag() const { return m_pRecomTag; }

protected:
    void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel) override;
    void OnBeforeRedirect(const QString &url, bool *cancel) override;
    void OnDocumentComplete(const QString &url) override;
    void OnNewWindow2(web::HtmlView **target, bool *cancel) override;
    void OnStatusTextChange(const QString &text) override;
    void OnOpenLinkInNewTab(const QString &url) override;
    void focusInEvent(QFocusEvent *event) override;
    // The tab's frame closing: a list fetch in flight ends with it.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Keys the page left unhandled: Esc stops loading.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // True when a navigation to this address is a list page the program
    // fetches itself (UseWebFilter off).
    bool TakesOverList(const QString &url) const;
    // Starts taking over the list page at `url` (ListTakeover); the rewrite,
    // or a message page, follows when it has arrived.
    void FetchListPage(const QString &url);
    // Cancels the list fetch in flight, if any; its answer never lands.
    void StopListFetch();
    void CreateListTakeover();
    // Shows the take-over's page at its list's address.
    void OnListTakenOver(const ListTakeoverResult &result);
    void ShowListFetchBusy(bool busy);
    // Does what the completed page asks of the tab: its author, the
    // deny-list alert or import, a broadcast offer.
    void ActOnPage(const PageFindings &findings, const QString &url);
    // Tells the window the page's count, when this is the active tab.
    void ShowDenyCount();
    // Raises the deny-list alert of this tab's page (m_pAlertWnd, cleared when
    // it closes).
    void RaiseDenyListAlert();
    // The list page rewritten (the take-over's rewrite), its titles greyed or
    // folded by the word filters too.
    QString RewriteListText(const QString &page, QList<qint32> *greyed);
    // After the page's (or a frame's) dispatch, which marked its words: its
    // tags, and the rewritten list's words in the page's count.
    void AfterDispatch(const QString &url);
    // The stores' tags shown on the page.
    void ShowTags();
    // Tags changed anywhere (the page's command, the words and tags window,
    // an import) are shown again on the page.
    void FollowTagChanges();

    ViewHost *m_host;
    CKestrovaDoc *m_pDocument;
    web::HtmlDocument *m_pHtmlDoc = nullptr; // the current top-level document
    ListTakeover *m_listTakeover = nullptr;  // list pages of this tab, from the click to the page
    QString m_authorCode;
    QString m_currentUrl;
    QString m_listUrl;
    QPointer<QWidget> m_pDenyListDlg;
    QPointer<QWidget> m_pRecomTag;
    QPointer<QWidget> m_pAlertWnd;
    QString m_titleBeforeFetch;
    PageDispatch m_pages; // the completed pages' filters and marks, and their count
    QList<qint32> m_rewriteGreyed; // greyed by the last rewrite, counted when the page completes
    int m_rewriteWordItems = 0;    // titles the last rewrite greyed or folded by a word
    QString m_menuAuthorCode;      // the profile link's author at the page menu's opening
    std::vector<AuthorTag> m_shownTags; // the tags last handed to the page
};

} // namespace kestrova
