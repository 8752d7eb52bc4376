#pragma once
// The browser control: one Qt WebEngine view with the events and operations
// the program relies on. Tabs derive their view from it and override the
// On... events; side windows use it as it is.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPageLayout;
class QPoint;
class QPrinter;
class QWebEngineView;
class QWebEnginePage;

namespace kestrova::web {

class DocumentScript;
class HtmlDocument;
struct DocumentSnapshot;
struct PageTag;

class HtmlView : public QWidget {
    Q_OBJECT
public:
    enum { READYSTATE_UNINITIALIZED = 0, READYSTATE_LOADING = 1, READYSTATE_INTERACTIVE = 3, READYSTATE_COMPLETE = 4 };

    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // Loads the URL. "file://C:\Temp.html" is the rewritten list page, shown
    // for the list it was last shown for (NavigateTempPage).
    void Navigate2(const QString &url);
    // Shows the rewritten list page (the temporary page's file as it is now)
    // as the page at `pageUrl`, the list it stands for: it has that page's
    // origin, cookies and relative links, and loads its stylesheets, scripts
    // and images as the forum's own page would. The program is told of it by
    // the temporary page's address, also when the tab comes back to it.
    void NavigateTempPage(const QString &pageUrl);
    void GoBack();
    void GoForward();
    void Refresh();
    // Stops the load in progress.
    void Stop();
    // The tab's history has a page before (after) the one shown.
    bool CanGoBack() const;
    bool CanGoForward() const;
    // The engine is loading a page of this view.
    bool IsLoading() const;
    // Shows `html`, a page the program made, as a new page of the tab;
    // relative links resolve against `baseUrl`.
    void LoadHtml(const QString &html, const QString &baseUrl);
    // Silent: the page's own alert, confirm and prompt boxes are not shown, and
    // certificate errors fail the navigation without asking.
    void SetSilent(bool silent);
    int GetReadyState() const;
    // The current top-level document, as snapshotted at its last completion
    // (null before the first one). It is replaced at each completion; the
    // replaced one stays valid until the completion after that.
    HtmlDocument *GetHtmlDocument() const;
    // The same document, for holders that may outlive the next completion
    // (insertions through a replaced document are dropped by the page).
    std::shared_ptr<HtmlDocument> SharedHtmlDocument() const;
    // A fresh read-only snapshot of the live page (page and frames), delivered
    // asynchronously; an empty one when the page has no document script.
    void TakeSnapshot(std::function<void(const DocumentSnapshot &)> done);
    QString GetLocationURL() const;
    QString GetLocationName() const; // the page title

    // The address of the top-level page at its last completion (never an
    // embedded frame's); empty before the first one.
    QString CompletedPageURL() const;
    // The list the rewritten list page now shown stands for (back and forward
    // can bring back one of an earlier list); empty when another page is shown.
    QString TempPageListUrl() const;

    // The engine's widget (printing, focus, mouse event filters on its focus proxy).
    QWebEngineView *engineView() const;

    // Page operations (html_view_page.cpp).
    enum class SaveFormat { CompletePage, HtmlOnly };
    // Writes the page to the file (with its resources beside it for a complete
    // page). The write runs as a download of the shared profile (web_downloads.h).
    void SavePage(const QString &filePath, SaveFormat format);
    // Prints the page on the printer, which must live until `done` runs with
    // the result. False (and no `done`) while another print of this view runs.
    bool PrintPage(QPrinter *printer, std::function<void(bool ok)> done);
    // Renders the page to PDF with the layout and hands it to `done`. One
    // rendering runs at a time; of the requests made meanwhile only the
    // newest is kept.
    void RenderPdf(const QPageLayout &layout, std::function<void(const QByteArray &pdf)> done);
    // Gives the keyboard focus to the page.
    void FocusPage();
    enum class EditCommand { Cut, Copy, Paste };
    // Acts on the page's selection or the field that has the caret.
    void ExecEdit(EditCommand command);
    bool CanEdit(EditCommand command) const;
    // The engine's own menu for what is under the pointer at the last right
    // click (link, image, selection, field, or the page), with Korean texts;
    // it deletes itself when closed. Null when the engine gave no such request.
    QMenu *CreatePageContextMenu(QWidget *parent);
    // The text selected on the page (empty when none), and the link under
    // the pointer at the last right click (empty when none).
    QString SelectedText() const;
    QString ContextLinkUrl() const;
    // The reader's tags beside the names of tagged authors on the page and
    // its same-origin frames (dom_script_protocol.h, TagsCall); a call with
    // the same tags again adds nothing (html_view_tags.cpp). It reaches the
    // page right behind the marks made in the same turn.
    void ShowAuthorTags(const QString &forumBaseUrl, const std::vector<PageTag> &tags);
    // The same with the call already made (TagsCall): a page's tags are made
    // into a call once, not at every completion.
    void ShowAuthorTags(const QString &tagsCall);
    // A right click on the page asks `handler` (at the global position)
    // instead of showing the engine's own menu.
    void SetContextMenuHandler(std::function<void(const QPoint &globalPos)> handler);

signals:
    // Emitted after OnDocumentComplete has run.
    void documentCompleted(const QString &url);
    // The page asked to close its window (window.close()).
    void windowCloseRequested();

protected:
    // Page and frame navigations; setting *cancel stops the navigation.
    virtual void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel);
    // A top-level navigation that arrives as a redirect of one already under
    // way (a server's 30x answer, a refresh, a script's location change);
    // setting *cancel stops it. Frame redirects are not reported.
    virtual void OnBeforeRedirect(const QString &url, bool *cancel);
    virtual void OnNavigateComplete2(const QString &url);
    // The page completed, or a frame completed after the page had completed
    // (with the frame's URL). The document snapshot is already taken.
    virtual void OnDocumentComplete(const QString &url);
    // A page asks for a new window. Give back a browser to receive it, or
    // leave *target null to let the control open its own window.
    virtual void OnNewWindow2(HtmlView **target, bool *cancel);
    // Hovered links and loading text.
    virtual void OnStatusTextChange(const QString &text);
    virtual void OnTitleChange(const QString &title);
    // The reader chose to open a link in a new tab (the page's context menu).
    // By default the engine opens it as a page's new window.
    virtual void OnOpenLinkInNewTab(const QString &url);

private:
    // Sends the insertions and script calls of one turn as one script.
    DocumentScript *documentScript() const;

    struct Impl;
    Impl *d;
    friend struct Impl;
};

} // namespace kestrova::web
