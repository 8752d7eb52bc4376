/*
 * Test double for HtmlView whose event overrides append each event to a public list (navigations,
 * completions, status texts, titles, new-window requests) and apply hooks set by the test
 * (cancelIf, onBeforeNavigate, newWindowTarget, cancelNewWindow). loadAndWait and
 * waitForCompletions spin through WaitUntil until enough completions have been recorded. The free
 * helpers run script in the page's main world or the application world and block for the answer,
 * take a fresh snapshot, click by selector, mark every match of a text, and append a hidden probe
 * frame to show that earlier navigations have settled. CountSnapshotRequests wraps kestrovaDom in
 * a script that runs at document creation, so it counts only in documents created after the call.
 */
#include "recording_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVariantList>

#include <algorithm>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

using namespace kestrova::web;

namespace kestrova::test {

RecordingView::RecordingView(QWidget *parent)
    : HtmlView(parent)
{
    // A fixed size gives the page a layout area; hover and click tests send mouse events at page
    // coordinates such as (100, 100).
    resize(1000, 700);
}

bool RecordingView::loadAndWait(const QString &url)
{
    // Counted before navigating, so the wait is for one more completion, whatever earlier loads
    // recorded.
    const int before = int(completions.size());
    Navigate2(url);
    return waitForCompletions(before + 1);
}

bool RecordingView::waitForCompletions(int count)
{
    return WaitUntil([&] { return completions.size() >= count; });
}

void RecordingView::OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel)
{
    // With no cancelIf set, nothing is cancelled.
    const bool c = cancelIf && cancelIf(url, isTopLevel);
    navigations.append({url, isTopLevel, c});
    *cancel = c;
    // The hook runs after this navigation has been recorded and its cancel flag set, so a
    // Navigate2 from inside it replaces a navigation that is already cancelled.
    if (onBeforeNavigate)
        onBeforeNavigate(url, this);
}

void RecordingView::OnNavigateComplete2(const QString &url) { navigateCompletes.append(url); }

void RecordingView::OnDocumentComplete(const QString &url)
{
    HtmlDocument *doc = GetHtmlDocument();
    // The markup is read inside the event, so it shows the document as it was at completion. The
    // shared document pointer keeps that document object usable for later marks.
    completions.append({url, GetReadyState(), doc != nullptr, doc ? doc->RootInnerHtml() : QString(),
                        SharedHtmlDocument()});
}

void RecordingView::OnNewWindow2(HtmlView **target, bool *cancel)
{
    // Counted even when cancelled. With no target set, a null target is handed back.
    ++newWindowRequests;
    *target = newWindowTarget;
    *cancel = cancelNewWindow;
}

void RecordingView::OnStatusTextChange(const QString &text) { statusTexts.append(text); }

void RecordingView::OnTitleChange(const QString &title) { titles.append(title); }

bool AllLanded(RecordingView &view)
{
    // Each probe gets its own path, so a completion left over from an earlier probe cannot match.
    static int probes = 0;
    const QString probe = QStringLiteral("/landed-probe-%1").arg(++probes);
    FreshSnapshot(view);
    RunInPage(view, QStringLiteral("const f = document.createElement('iframe'); f.src = '%1';"
                                   "f.style.display = 'none'; document.body.appendChild(f); true")
                        .arg(probe));
    const auto isProbe = [&](const QString &url) { return url.endsWith(probe); };
    const bool landed = WaitUntil([&] {
        return std::any_of(view.completions.cbegin(), view.completions.cend(),
                           [&](const RecordingView::Completion &c) { return isProbe(c.url); });
    });
    // Probe entries are removed so tests that count completions or navigations see only their own.
    view.completions.removeIf([&](const RecordingView::Completion &c) { return isProbe(c.url); });
    view.navigations.removeIf([&](const RecordingView::Navigation &n) { return isProbe(n.url); });
    return landed;
}

// The answers are kept in shared state: a call cut off by the hang guard may still answer later.
DocumentSnapshot FreshSnapshot(HtmlView &view)
{
    // The first member records whether an answer came; if WaitUntil gives up first, a default
    // snapshot is returned.
    auto state = std::make_shared<std::pair<bool, DocumentSnapshot>>();
    view.TakeSnapshot([state](const DocumentSnapshot &s) {
        state->second = s;
        state->first = true;
    });
    WaitUntil([&] { return state->first; });
    return state->second;
}

static QVariant RunInWorld(HtmlView &view, const QString &script, quint32 worldId)
{
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    view.engineView()->page()->runJavaScript(script, worldId, [state](const QVariant &v) {
        state->second = v;
        state->first = true;
    });
    WaitUntil([&] { return state->first; });
    return state->second;
}

QVariant RunInPage(HtmlView &view, const QString &script) { return RunInWorld(view, script, QWebEngineScript::MainWorld); }

bool ClickElement(HtmlView &view, const QString &selector)
{
    // Scrolls the element to the middle of the view and returns its centre in view coordinates, or
    // an empty list if the selector matches nothing.
    const QVariantList at = RunInPage(view, QStringLiteral("(() => { const e = document.querySelector('%1'); if (!e) return [];"
                                                           " e.scrollIntoView({block: 'center'}); const r = e.getBoundingClientRect();"
                                                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                                .arg(selector))
                                .toList();
    QWidget *input = view.engineView()->focusProxy();
    if (at.size() != 2 || !input)
        return false;
    const QPointF p(at[0].toDouble(), at[1].toDouble());
    // The press carries the left button as held and the release carries no held button, both at
    // the same point.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, p, input->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &e);
    }
    return true;
}

QVariant RunInScriptWorld(HtmlView &view, const QString &script)
{
    return RunInWorld(view, script, QWebEngineScript::ApplicationWorld);
}

void AddToScriptWorld(HtmlView &view, const QString &name, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    // Runs at document creation, in the application world, in the top frame only.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    view.engineView()->page()->scripts().insert(script); // after the document script, which the view put in first
}

void CountSnapshotRequests(HtmlView &view)
{
    // Counts only in a top-level window where kestrovaDom exists, and only once per window. The
    // replacement is frozen like the layer object and passes mark and writePage through unchanged.
    AddToScriptWorld(view, QStringLiteral("test-snapshot-counter"), QStringLiteral(
        "(function () {"
        "  if (window !== window.top || typeof window.kestrovaDom !== 'object' || 'snapshotRequests' in window) return;"
        "  const real = window.kestrovaDom;"
        "  window.snapshotRequests = 0;"
        "  window.kestrovaDom = Object.freeze({"
        "    snapshotText: function (keep) { ++window.snapshotRequests; return real.snapshotText(keep); },"
        "    mark: real.mark, writePage: real.writePage});"
        "})();"));
}

int SnapshotRequests(HtmlView &view)
{
    const QVariant answer = RunInScriptWorld(
        view, QStringLiteral("typeof window.snapshotRequests === 'number' ? window.snapshotRequests : -1"));
    // -1 when the counter is absent or no answer came.
    return answer.isValid() ? answer.toInt() : -1;
}

int MarkAll(HtmlDocument &doc, const QString &text, const QString &attributes)
{
    MarkupPointer start = doc.CreateMarkupPointer(Gravity::Right);
    MarkupPointer end = doc.CreateMarkupPointer(Gravity::Left);
    // The pointers start out spanning the whole content of the document.
    doc.MoveToContentStart(start);
    doc.MoveToContentEnd(end);
    int marked = 0;
    // Each found match sets start and end around it. Moving start to end makes the next search
    // begin after that match, so every occurrence is found once. A match whose insert fails is
    // skipped but not counted.
    while (doc.FindText(text, start, end)) {
        if (doc.InsertFontElement(attributes, start, end))
            ++marked;
        start.MoveToPointer(end);
    }
    return marked;
}

} // namespace kestrova::test
