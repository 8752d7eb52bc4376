#pragma once
// An HtmlView that records every event it receives, with knobs for the
// answers a program gives (cancel a navigation, give a pop-up a target), and
// helpers to wait for the engine.
#include <QList>
#include <QString>
#include <functional>

#include "wait_until.h"

#include "html_document.h"
#include "html_view.h"

namespace kestrova::test {

class RecordingView : public kestrova::web::HtmlView {
public:
    struct Navigation {
        QString url;
        bool topLevel;
        bool cancelled;
    };
    struct Completion {
        QString url;
        int readyState;
        bool hadDocument;
        QString innerHtml; // read synchronously inside the event
        std::shared_ptr<kestrova::web::HtmlDocument> document;
    };

    explicit RecordingView(QWidget *parent = nullptr);

    QList<Navigation> navigations;
    QList<Completion> completions;
    QStringList statusTexts;
    QStringList titles;
    QStringList navigateCompletes;
    int newWindowRequests = 0;

    // Answers the program gives.
    std::function<bool(const QString &url, bool topLevel)> cancelIf;
    std::function<void(const QString &url, RecordingView *view)> onBeforeNavigate;
    kestrova::web::HtmlView *newWindowTarget = nullptr;
    bool cancelNewWindow = false;

    // Navigates and waits for the next completion.
    bool loadAndWait(const QString &url);
    // Waits until `count` completions have been recorded.
    bool waitForCompletions(int count);

protected:
    void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel) override;
    void OnNavigateComplete2(const QString &url) override;
    void OnDocumentComplete(const QString &url) override;
    void OnNewWindow2(kestrova::web::HtmlView **target, bool *cancel) override;
    void OnStatusTextChange(const QString &text) override;
    void OnTitleChange(const QString &title) override;
};

// Proves that what the page and the layer had in flight has landed, so that
// an absence can be asserted: a snapshot asked for now is answered after
// every earlier request to the page's isolated world, and a frame the page
// adds now is reported over its channel after every report it sent before.
// The probe frame's completion and navigation are taken off the records
// again. The page must be one of the server's, completed.
bool AllLanded(RecordingView &view);
// A fresh read-only snapshot of the live page.
kestrova::web::DocumentSnapshot FreshSnapshot(kestrova::web::HtmlView &view);
// Runs a script in the page's own (main) world and returns its result.
QVariant RunInPage(kestrova::web::HtmlView &view, const QString &script);
// A real click of the reader's (press and release of the left button) at the
// middle of the first element the selector finds, scrolled into view; false
// when the page has no such element.
bool ClickElement(kestrova::web::HtmlView &view, const QString &selector);
// The same in the document script's isolated world.
QVariant RunInScriptWorld(kestrova::web::HtmlView &view, const QString &script);
// Puts a script of the test's own into the isolated world of every top
// document loaded from now on, where it runs just after the document script.
void AddToScriptWorld(kestrova::web::HtmlView &view, const QString &name, const QString &source);
// Counts, per document, the snapshots the program asks the document script
// for: a script of the test's own in the script's world wraps its entry point
// (as it stands then: requests a script added before answers are counted
// too). The document's own completion snapshot does not go through it.
void CountSnapshotRequests(kestrova::web::HtmlView &view);
// The program's snapshot requests to the document shown; -1 without an answer.
int SnapshotRequests(kestrova::web::HtmlView &view);
// Marks every occurrence of `text` in `doc` the way the program's filters do;
// returns how many ranges were marked.
int MarkAll(kestrova::web::HtmlDocument &doc, const QString &text,
            const QString &attributes = QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\""));

} // namespace kestrova::test
