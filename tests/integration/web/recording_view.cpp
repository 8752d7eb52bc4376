/*
 * A test view that records each navigation callback of the HTML view into lists that tests inspect
 * afterwards, and lets a test cancel navigations or new windows through settable hooks and fields.
 * loadAndWait and waitForCompletions spin the event loop until enough document completions have
 * been recorded. FreshSnapshot and RunInPage turn the view's asynchronous snapshot and script
 * calls into blocking calls that wait up to 15 seconds. MarkAll wraps each found occurrence of a
 * text in a font element.
 */
#include "recording_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace kestrova::web;

namespace kestrova::test {

RecordingView::RecordingView(QWidget *parent)
    : HtmlView(parent)
{
    resize(1000, 700);
}

bool RecordingView::loadAndWait(const QString &url, int timeoutMs)
{
    // Counting from the current size means exactly one new completion satisfies the wait, however
    // many earlier loads were already recorded.
    const int before = int(completions.size());
    Navigate2(url);
    return waitForCompletions(before + 1, timeoutMs);
}

bool RecordingView::waitForCompletions(int count, int timeoutMs)
{
    return WaitUntil([&] { return completions.size() >= count; }, timeoutMs);
}

void RecordingView::OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel)
{
    // With no cancelIf hook nothing is cancelled; the decision is recorded with the navigation
    // before the onBeforeNavigate hook runs.
    const bool c = cancelIf && cancelIf(url, isTopLevel);
    navigations.append({url, isTopLevel, c});
    *cancel = c;
    if (onBeforeNavigate)
        onBeforeNavigate(url, this);
}

void RecordingView::OnNavigateComplete2(const QString &url) { navigateCompletes.append(url); }

void RecordingView::OnDocumentComplete(const QString &url)
{
    HtmlDocument *doc = GetHtmlDocument();
    // A missing document is recorded as such with empty inner HTML rather than skipped, so every
    // completion gets one entry.
    completions.append({url, GetReadyState(), doc != nullptr, doc ? doc->RootInnerHtml() : QString(),
                        SharedHtmlDocument()});
}

void RecordingView::OnNewWindow2(HtmlView **target, bool *cancel)
{
    ++newWindowRequests;
    *target = newWindowTarget;
    *cancel = cancelNewWindow;
}

void RecordingView::OnStatusTextChange(const QString &text) { statusTexts.append(text); }

void RecordingView::OnTitleChange(const QString &title) { titles.append(title); }

void Settle(int ms) { Pause(ms); }

// The answers are kept in shared state: a call that times out may still answer later.
DocumentSnapshot FreshSnapshot(HtmlView &view)
{
    auto state = std::make_shared<std::pair<bool, DocumentSnapshot>>();
    view.TakeSnapshot([state](const DocumentSnapshot &s) {
        state->second = s;
        state->first = true;
    });
    WaitUntil([&] { return state->first; }, 15000);
    // On timeout this returns a default-constructed snapshot; a late answer then only writes to
    // the shared state, not to a dead local.
    return state->second;
}

QVariant RunInPage(HtmlView &view, const QString &script)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    view.engineView()->page()->runJavaScript(script, 0, [state](const QVariant &v) {
        state->second = v;
        state->first = true;
    });
    WaitUntil([&] { return state->first; }, 15000);
    // On timeout this returns an empty QVariant.
    return state->second;
}

int MarkAll(HtmlDocument &doc, const QString &text, const QString &attributes)
{
    MarkupPointer start = doc.CreateMarkupPointer(Gravity::Right);
    MarkupPointer end = doc.CreateMarkupPointer(Gravity::Left);
    doc.MoveToContentStart(start);
    doc.MoveToContentEnd(end);
    // Counts only successful insertions; after each match start jumps to the match's end, so the
    // next search begins past the marked text and the loop ends when FindText finds nothing more.
    int marked = 0;
    while (doc.FindText(text, start, end)) {
        if (doc.InsertFontElement(attributes, start, end))
            ++marked;
        start.MoveToPointer(end);
    }
    return marked;
}

} // namespace kestrova::test
