#include "html_view_snapshot.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <algorithm>
#include <utility>

#include "document_script.h"
#include "dom_script_protocol.h"
#include "html_document.h"
#include "html_view.h"
#include "html_view_temp_pages.h"
#include "temp_page_address.h"

namespace kestrova::web {
namespace {

// A page reloading a frame in a loop must not queue without bound.
constexpr size_t kMaxQueuedFrames = 16;

// The engine's end of a load is not always the document's: right after a
// load that swapped renderers (from an error page or about:blank, say) a
// request can still reach the document that is going away and come back
// without an answer, and after a dropped navigation the engine can report
// success while the new document is still being parsed. Such a snapshot is
// taken again a little later, for a bounded time, before the page counts
// as what it shows then.
constexpr int kUnansweredAttempts = 5;
constexpr int kParsingAttempts = 25; // about ten seconds in all

int RetryDelayMs(int attempt) { return std::min(20 << std::min(attempt, 5), 500); }

} // namespace

bool SameRequest(const QUrl &a, const QUrl &b)
{
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

DocumentSnapshots::DocumentSnapshots(QObject *owner, QWebEnginePage *page, DocumentScript *script,
                                     const TempPageMapping &temp, Events events)
    : m_owner(owner)
    , m_page(page)
    , m_script(script)
    , m_temp(temp)
    , m_events(std::move(events))
    , m_readyState(HtmlView::READYSTATE_UNINITIALIZED)
{
}

ScriptSnapshot DocumentSnapshots::fromScript(const QVariant &answer) const
{
    return SnapshotFromScript(answer, [this](const QString &u) { return m_temp.programUrl(u); });
}

void DocumentSnapshots::runLater(std::function<void()> action)
{
    QPointer<QObject> guard(m_owner);
    QMetaObject::invokeMethod(
        m_owner, [guard, action = std::move(action)] { if (guard) action(); }, Qt::QueuedConnection);
}

void DocumentSnapshots::install(ScriptSnapshot snapshot)
{
    QPointer<DocumentScript> target(m_script);
    const QString token = snapshot.token;
    auto sink = [target, token](const FontInsertion &insertion) {
        if (target)
            target->applyInsertion(token, insertion);
    };
    m_previousDocument = std::move(m_document);
    m_document = std::make_shared<HtmlDocument>(std::move(snapshot.document), std::move(sink));
    m_docToken = snapshot.docToken;
}

void DocumentSnapshots::complete(const QString &url)
{
    QPointer<QObject> guard(m_owner);
    m_events.documentComplete(url);
    if (!guard)
        return;
    pumpFrames();
}

void DocumentSnapshots::loadStarted()
{
    ++m_generation;
    m_readyState = HtmlView::READYSTATE_LOADING;
    m_pageComplete = false;
    m_snapshotBusy = false;
    m_awaited.reset();
    m_frameReports.clear();
}

void DocumentSnapshots::loadFinished(const QWebEngineLoadingInfo &info)
{
    Completion c;
    c.succeeded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    c.url = c.succeeded ? m_page->url() : info.url();
    c.programUrl = c.succeeded ? m_temp.pageProgramUrl() : m_temp.programUrl(info.url());
    c.tempPage = c.succeeded ? m_temp.showsTempPage() : TempPageMapping::isTempPage(info.url());
    c.gen = ++m_generation; // a second end of the same load supersedes the first
    m_snapshotBusy = true;
    const TempPageMark mark = ReadTempPageMark(m_page->requestedUrl());
    if (c.succeeded && mark.form == TempPageForm::Written)
        writeTempPage(c, mark.token);
    else
        snapshotLoadedPage(c);
}

void DocumentSnapshots::rendererGone()
{
    ++m_generation;
    m_snapshotBusy = false;
    m_frameReports.clear();
    m_readyState = HtmlView::READYSTATE_COMPLETE;
    m_pageComplete = true;
}

// The shell of a page too large for a content address has loaded: the page
// goes into it now, and its own completion ends the load.
void DocumentSnapshots::writeTempPage(Completion c, const QString &token)
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    c.writtenDoc = QString::number(words[0], 16) + QString::number(words[1], 16);
    m_awaited = c;
    const QString text = QString::fromUtf8(m_temp.writtenText(token));
    QPointer<QObject> guard(m_owner);
    m_script->writePage(text, c.writtenDoc, [this, guard, c](bool written) {
        if (!guard || c.gen != m_generation || written)
            return;
        // Nothing could be written: the page is the empty shell.
        Completion shell = c;
        shell.writtenDoc.clear();
        snapshotLoadedPage(shell);
    });
}

void DocumentSnapshots::snapshotLoadedPage(const Completion &c)
{
    if (takeSentSnapshot(c))
        return;
    m_awaited = c;
    QPointer<QObject> guard(m_owner);
    m_script->takeSnapshot(true, [this, guard, c](const QVariant &answer) {
        if (!guard || c.gen != m_generation || !m_awaited || m_awaited->attempt != c.attempt
            || !m_awaited->writtenDoc.isEmpty())
            return; // superseded, or the document's own snapshot came first
        m_awaited.reset();
        loadedPageSnapshot(c, answer);
    });
}

// Completes with the snapshot the document sent by itself, when one has come
// and is of the address that finished loading (one of a document being left
// could come late). `c` is a copy: it may be the one `m_awaited` held, which
// this resets.
bool DocumentSnapshots::takeSentSnapshot(Completion c)
{
    const QVariant sent = m_script->takeLoadedSnapshot();
    if (!IsScriptAnswer(sent) || !SameRequest(SnapshotAddress(sent), c.url))
        return false;
    m_awaited.reset();
    runLater([this, c, sent] {
        if (c.gen == m_generation)
            loadedPageSnapshot(c, sent);
    });
    return true;
}

void DocumentSnapshots::documentSentSnapshot(const QString &sentDoc)
{
    if (!m_awaited) {
        completeUnannounced(sentDoc);
        return;
    }
    if (m_awaited->gen != m_generation)
        return;
    if (m_awaited->writtenDoc.isEmpty()) {
        takeSentSnapshot(*m_awaited);
        return;
    }
    if (sentDoc != m_awaited->writtenDoc)
        return; // the shell's own, sent before the page was written into it
    // The written page has completed: from here on its end is an ordinary
    // one (its own snapshot, or one asked for when that was refused).
    Completion c = *m_awaited;
    c.writtenDoc.clear();
    snapshotLoadedPage(c);
}

// With navigations overlapping (a history step and a page asked for
// meanwhile) the engine can end the load it reports before the page it shows
// at last has come: a document that arrives after the page completed, with no
// load announced, completes as the page. What it sent may be late news of a
// page left; a fresh snapshot tells, and one of the current document
// completes nothing.
void DocumentSnapshots::completeUnannounced(const QString &sentDoc)
{
    if (!m_pageComplete || m_snapshotBusy || sentDoc == m_docToken || m_page->isLoading())
        return;
    Completion c;
    c.gen = ++m_generation;
    c.succeeded = true;
    c.url = m_page->url();
    c.programUrl = m_temp.pageProgramUrl();
    c.tempPage = m_temp.showsTempPage();
    m_snapshotBusy = true;
    m_awaited = c;
    QPointer<QObject> guard(m_owner);
    m_script->takeSnapshot(true, [this, guard, c](const QVariant &answer) {
        if (!guard || c.gen != m_generation || !m_awaited)
            return;
        m_awaited.reset();
        loadedPageSnapshot(c, answer);
    });
}

// With navigations overlapping, the engine can report a load's end while the
// page's address still names the page before it: the document, of the
// address asked for, tells.
QString DocumentSnapshots::completedAddress(const Completion &c, const QVariant &answer) const
{
    if (c.tempPage || !IsScriptAnswer(answer))
        return c.programUrl;
    const QUrl shown = SnapshotAddress(answer);
    if (!SameRequest(shown, c.url) && SameRequest(shown, m_page->requestedUrl()))
        return m_temp.programUrl(shown);
    return c.programUrl;
}

void DocumentSnapshots::loadedPageSnapshot(const Completion &c, const QVariant &answer)
{
    QPointer<QObject> guard(m_owner);
    const bool unanswered = !IsScriptAnswer(answer) && !m_script->rendererGone();
    const bool parsing = c.succeeded && IsStillParsing(answer);
    if ((unanswered && c.attempt < kUnansweredAttempts) || (parsing && c.attempt < kParsingAttempts)) {
        QTimer::singleShot(RetryDelayMs(c.attempt), m_owner, [this, c] {
            if (c.gen == m_generation) {
                Completion again = c;
                ++again.attempt;
                snapshotLoadedPage(again);
            }
        });
        return;
    }
    m_snapshotBusy = false;
    ScriptSnapshot snapshot = fromScript(answer);
    if (c.tempPage)
        snapshot.document.url = c.programUrl;
    const bool sameDocument = m_document && !snapshot.docToken.isEmpty() && snapshot.docToken == m_docToken;
    m_readyState = HtmlView::READYSTATE_COMPLETE;
    m_pageComplete = true;
    if (sameDocument) {
        pumpFrames();
        return;
    }
    install(std::move(snapshot));
    m_completedPageUrl = completedAddress(c, answer);
    m_events.statusText(QStringLiteral("완료"));
    if (!guard)
        return;
    complete(m_completedPageUrl);
}

void DocumentSnapshots::frameReported(const QString &token, const QString &url)
{
    if (token.isEmpty() || m_frameReports.size() >= kMaxQueuedFrames)
        return;
    m_frameReports.push_back({token, m_temp.programUrl(url)});
    pumpFrames();
}

void DocumentSnapshots::pumpFrames()
{
    if (!m_pageComplete || m_snapshotBusy)
        return;
    while (!m_frameReports.empty()) {
        FrameReport report = m_frameReports.front();
        m_frameReports.pop_front();
        if (report.docToken != m_docToken)
            continue; // from a document that is gone
        m_snapshotBusy = true;
        const quint64 gen = m_generation;
        QPointer<QObject> guard(m_owner);
        m_script->takeSnapshot(true, [this, guard, gen, report](const QVariant &answer) {
            if (!guard || gen != m_generation)
                return;
            m_snapshotBusy = false;
            ScriptSnapshot snapshot = fromScript(answer);
            if (snapshot.docToken != m_docToken) {
                pumpFrames(); // the page was replaced meanwhile; its own load completes it
                return;
            }
            install(std::move(snapshot));
            complete(report.url);
        });
        return;
    }
}

void DocumentSnapshots::takeFresh(std::function<void(const DocumentSnapshot &)> done)
{
    QPointer<QObject> guard(m_owner);
    m_script->takeSnapshot(false, [this, guard, done = std::move(done)](const QVariant &answer) {
        if (!guard)
            return;
        done(fromScript(answer).document);
    });
}

} // namespace kestrova::web
