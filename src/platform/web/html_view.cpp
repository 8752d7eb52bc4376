#include "html_view.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "browser_window.h"
#include "document_script.h"
#include "dom_script_protocol.h"
#include "engine_page.h"
#include "html_document.h"
#include "platform/heap_trim.h"
#include "temp_page_address.h"
#include "temp_page_loads.h"
#include "web_profile.h"

namespace kestrova::web {

// How a load of the top document ends:
//  * the engine reports the load finished (succeeded, failed or stopped);
//  * the layer takes a snapshot of whatever document the page now shows;
//  * if that is still the document completed last (a cancelled or stopped
//    navigation, a same-document navigation), nothing new happened: the ready
//    state returns to complete and no event runs;
//  * otherwise the snapshot becomes the current document, the ready state is
//    complete and OnDocumentComplete runs. A failed load completes too, with
//    the URL that failed and the engine's error page as the document, as the
//    old control completed with its own error page. A load whose renderer
//    died completes with an empty, bodiless document.
// Frames that complete after the page are queued and handled one at a time in
// the same way (snapshot first, then OnDocumentComplete with the frame's URL).
// Every load start invalidates snapshots still in flight.
//
// The engine can let an earlier navigation that was about to commit (an
// about:blank, an error page) win over a load the program asked for after it:
// the later request is dropped and the page ends on the earlier address. The
// old control always showed the address asked for last, so such a dropped
// load is issued once more instead of completing the superseded document.
struct HtmlView::Impl {
    HtmlView *q = nullptr;
    QWebEngineView *view = nullptr;
    EnginePage *page = nullptr;
    DocumentScript *script = nullptr;

    int readyState = READYSTATE_UNINITIALIZED;
    std::shared_ptr<HtmlDocument> document;
    // The document replaced last stays alive until the next replacement, so a
    // pointer taken before a completion is still safe to use inside it.
    std::shared_ptr<HtmlDocument> previousDocument;
    QString docToken;         // the document script of `document` (empty: none)
    QString completedPageUrl; // the top-level page's address at its last completion
    quint64 generation = 0;   // bumped by every top-level load start
    bool pageComplete = false;
    bool snapshotBusy = false;
    // The load whose end is waiting for its snapshot, while one is asked for:
    // the document's own snapshot can overtake the request.
    struct Completion {
        quint64 gen = 0;
        QUrl url;           // as the engine names the page
        QString programUrl; // as the program is told
        bool succeeded = false;
        bool tempPage = false;
        int attempt = 0;
        // A page being written into its shell: the document token it will
        // have; its own completion snapshot ends the load.
        QString writtenDoc;
    };
    std::optional<Completion> awaited;
    struct FrameReport {
        QString docToken;
        QString url;
    };
    std::deque<FrameReport> frameReports;
    int navigationDepth = 0;  // > 0 while the program's navigation handler runs

    // Top-level addresses asked for or accepted since the last load ended,
    // oldest first. A reissued load comes back as an engine navigation, not a
    // program load, so it is never issued a third time.
    struct Accepted {
        QUrl url;
        // Asks for it again; set for the program's own loads (a plain GET, or
        // the temporary page), safe to repeat.
        std::function<void()> reissue;
        // A temporary page brought back by history: it lands at the address
        // of its list, which its request does not name.
        bool landsAnywhere = false;
    };
    QList<Accepted> accepted;

    static bool sameRequest(const QUrl &a, const QUrl &b)
    {
        return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
    }

    void noteAccepted(const QUrl &url, std::function<void()> reissue = {})
    {
        if (!accepted.isEmpty() && sameRequest(accepted.last().url, url)) {
            accepted.last().url = url; // the engine's own spelling of the same request
            return;
        }
        accepted.append({url, std::move(reissue)});
    }

    // A page reloading a frame in a loop must not queue without bound.
    static constexpr size_t kMaxQueuedFrames = 16;

    // The temporary page is shown at the address of the list it stands for
    // (temp_page_address.h); the program keeps calling it by its own address.
    TempPageLoads tempLoads;
    QUrl tempBase; // the list the temporary page was last shown for

    bool showTempPage(const QString &fragment)
    {
        const std::optional<TempPageLoad> load = tempLoads.prepare(CurrentTempPageAddress());
        if (!load)
            return false;
        QUrl base = tempBase;
        if (!fragment.isEmpty())
            base.setFragment(fragment);
        if (!base.isEmpty())
            noteAccepted(base, [this, fragment] { showTempPage(fragment); });
        page->setContent(load->content, QString::fromLatin1(load->contentType), base);
        return true;
    }

    static bool isTempPage(const QUrl &engineUrl) { return ReadTempPageMark(engineUrl).form != TempPageForm::None; }

    QString programUrl(const QUrl &url) const
    {
        return isTempPage(url) ? CurrentTempPageAddress().programUrl : url.toString(QUrl::FullyEncoded);
    }
    QString programUrl(const QString &url) const
    {
        if (url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return programUrl(QUrl(url));
        return url;
    }

    // The page now shown: a temporary page stands at the list's address, and
    // only the address the engine was asked for tells it apart.
    bool showsTempPage() const { return isTempPage(page->requestedUrl()); }
    QString pageProgramUrl() const
    {
        if (!showsTempPage())
            return programUrl(page->url());
        QString address = CurrentTempPageAddress().programUrl;
        if (page->url().hasFragment())
            address += u'#' + page->url().fragment(QUrl::FullyEncoded);
        return address;
    }

    QString programTitle(const QString &title) const
    {
        if (title.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return programUrl(title);
        return title;
    }

    void runLater(std::function<void()> action)
    {
        QPointer<HtmlView> guard(q);
        QMetaObject::invokeMethod(
            q, [guard, action = std::move(action)] { if (guard) action(); }, Qt::QueuedConnection);
    }

    // Engine calls made from inside the navigation handler wait until it has returned.
    void whenOutsideHandler(std::function<void()> action)
    {
        if (navigationDepth > 0)
            runLater(std::move(action));
        else
            action();
    }

    // Loads started, counted when they reach the engine. A stop asked for
    // inside the handler runs only after it; by then the program may have
    // started another load, which that stop must not cancel.
    quint64 loadsStarted = 0;

    void startLoad(std::function<void()> load)
    {
        whenOutsideHandler([this, load = std::move(load)] {
            ++loadsStarted;
            load();
        });
    }

    void stop()
    {
        const quint64 asked = loadsStarted;
        whenOutsideHandler([this, asked] {
            if (loadsStarted == asked)
                page->triggerAction(QWebEnginePage::Stop);
        });
    }

    void install(ScriptSnapshot snapshot)
    {
        QPointer<DocumentScript> target(script);
        const QString token = snapshot.token;
        auto sink = [target, token](const FontInsertion &insertion) {
            if (target)
                target->applyInsertion(token, insertion);
        };
        previousDocument = std::move(document);
        document = std::make_shared<HtmlDocument>(std::move(snapshot.document), std::move(sink));
        docToken = snapshot.docToken;
    }

    void complete(const QString &url)
    {
        QPointer<HtmlView> guard(q);
        q->OnDocumentComplete(url);
        // The snapshot and what the program made of it are garbage now.
        TrimHeapWhenQuiet();
        if (!guard)
            return;
        emit q->documentCompleted(url);
        if (!guard)
            return;
        pumpFrames();
    }

    void onLoadingChanged(const QWebEngineLoadingInfo &info)
    {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            ++generation;
            readyState = READYSTATE_LOADING;
            pageComplete = false;
            snapshotBusy = false;
            awaited.reset();
            frameReports.clear();
            q->OnStatusTextChange(QStringLiteral("여는 중: ") + programUrl(info.url()));
            return;
        }
        if (reissueDroppedLoad())
            return;
        accepted.clear();
        Completion c;
        c.succeeded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        c.url = c.succeeded ? page->url() : info.url();
        c.programUrl = c.succeeded ? pageProgramUrl() : programUrl(info.url());
        c.tempPage = c.succeeded ? showsTempPage() : isTempPage(info.url());
        c.gen = ++generation; // a second end of the same load supersedes the first
        snapshotBusy = true;
        const TempPageMark mark = ReadTempPageMark(page->requestedUrl());
        if (c.succeeded && mark.form == TempPageForm::Written)
            writeTempPage(c, mark.token);
        else
            snapshotLoadedPage(c);
    }

    // The shell of a page too large for a content address has loaded: the
    // page goes into it now, and its own completion ends the load.
    void writeTempPage(Completion c, const QString &token)
    {
        quint64 words[2];
        QRandomGenerator::system()->fillRange(words);
        c.writtenDoc = QString::number(words[0], 16) + QString::number(words[1], 16);
        awaited = c;
        const QString text = QString::fromUtf8(tempLoads.writtenText(token, CurrentTempPageAddress()));
        QPointer<HtmlView> guard(q);
        script->writePage(text, c.writtenDoc, [this, guard, c](bool written) {
            if (!guard || c.gen != generation || written)
                return;
            // Nothing could be written: the page is the empty shell.
            Completion shell = c;
            shell.writtenDoc.clear();
            snapshotLoadedPage(shell);
        });
    }

    // The engine's end of a load is not always the document's: right after a
    // load that swapped renderers (from an error page or about:blank, say) a
    // request can still reach the document that is going away and come back
    // without an answer, and after a dropped navigation the engine can report
    // success while the new document is still being parsed. Such a snapshot is
    // taken again a little later, for a bounded time, before the page counts
    // as what it shows then.
    static constexpr int kUnansweredAttempts = 5;
    static constexpr int kParsingAttempts = 25; // about ten seconds in all

    static int retryDelayMs(int attempt) { return std::min(20 << std::min(attempt, 5), 500); }

    void snapshotLoadedPage(const Completion &c)
    {
        if (takeSentSnapshot(c))
            return;
        awaited = c;
        QPointer<HtmlView> guard(q);
        script->takeSnapshot(true, [this, guard, c](const QVariant &answer) {
            if (!guard || c.gen != generation || !awaited || awaited->attempt != c.attempt
                || !awaited->writtenDoc.isEmpty())
                return; // superseded, or the document's own snapshot came first
            awaited.reset();
            loadedPageSnapshot(c, answer);
        });
    }

    // Completes with the snapshot the document sent by itself, when one has
    // come and is of the address that finished loading (one of a document
    // being left could come late). `c` is a copy: it may be the one `awaited`
    // held, which this resets.
    bool takeSentSnapshot(Completion c)
    {
        const QVariant sent = script->takeLoadedSnapshot();
        if (!IsScriptAnswer(sent) || !sameRequest(SnapshotAddress(sent), c.url))
            return false;
        awaited.reset();
        runLater([this, c, sent] {
            if (c.gen == generation)
                loadedPageSnapshot(c, sent);
        });
        return true;
    }

    void onDocumentSentSnapshot(const QString &sentDoc)
    {
        if (!awaited) {
            completeUnannounced(sentDoc);
            return;
        }
        if (awaited->gen != generation)
            return;
        if (awaited->writtenDoc.isEmpty()) {
            takeSentSnapshot(*awaited);
            return;
        }
        if (sentDoc != awaited->writtenDoc)
            return; // the shell's own, sent before the page was written into it
        // The written page has completed: from here on its end is an
        // ordinary one (its own snapshot, or one asked for when that was
        // refused).
        Completion c = *awaited;
        c.writtenDoc.clear();
        snapshotLoadedPage(c);
    }

    // With navigations overlapping (a history step and a page asked for
    // meanwhile) the engine can end the load it reports before the page it
    // shows at last has come: a document that arrives after the page
    // completed, with no load announced, completes as the page. What it sent
    // may be late news of a page left; a fresh snapshot tells, and one of the
    // current document completes nothing.
    void completeUnannounced(const QString &sentDoc)
    {
        if (!pageComplete || snapshotBusy || sentDoc == docToken || page->isLoading())
            return;
        Completion c;
        c.gen = ++generation;
        c.succeeded = true;
        c.url = page->url();
        c.programUrl = pageProgramUrl();
        c.tempPage = showsTempPage();
        snapshotBusy = true;
        awaited = c;
        QPointer<HtmlView> guard(q);
        script->takeSnapshot(true, [this, guard, c](const QVariant &answer) {
            if (!guard || c.gen != generation || !awaited)
                return;
            awaited.reset();
            loadedPageSnapshot(c, answer);
        });
    }

    // With navigations overlapping, the engine can report a load's end while
    // the page's address still names the page before it: the document, of
    // the address asked for, tells.
    QString completedAddress(const Completion &c, const QVariant &answer) const
    {
        if (c.tempPage || !IsScriptAnswer(answer))
            return c.programUrl;
        const QUrl shown = SnapshotAddress(answer);
        if (!sameRequest(shown, c.url) && sameRequest(shown, page->requestedUrl()))
            return programUrl(shown);
        return c.programUrl;
    }

    void loadedPageSnapshot(const Completion &c, const QVariant &answer)
    {
        QPointer<HtmlView> guard(q);
        const bool unanswered = !IsScriptAnswer(answer) && !script->rendererGone();
        const bool parsing = c.succeeded && IsStillParsing(answer);
        if ((unanswered && c.attempt < kUnansweredAttempts) || (parsing && c.attempt < kParsingAttempts)) {
            QTimer::singleShot(retryDelayMs(c.attempt), q, [this, c] {
                if (c.gen == generation) {
                    Completion again = c;
                    ++again.attempt;
                    snapshotLoadedPage(again);
                }
            });
            return;
        }
        snapshotBusy = false;
        ScriptSnapshot snapshot = SnapshotFromScript(answer, [this](const QString &u) { return programUrl(u); });
        if (c.tempPage)
            snapshot.document.url = c.programUrl;
        const bool sameDocument = document && !snapshot.docToken.isEmpty() && snapshot.docToken == docToken;
        readyState = READYSTATE_COMPLETE;
        pageComplete = true;
        if (sameDocument) {
            pumpFrames();
            return;
        }
        install(std::move(snapshot));
        completedPageUrl = completedAddress(c, answer);
        q->OnStatusTextChange(QStringLiteral("완료"));
        if (!guard)
            return;
        complete(completedPageUrl);
    }

    // True when the page ended on an address superseded by the program's last
    // load, which is then issued again.
    bool reissueDroppedLoad()
    {
        if (accepted.size() < 2 || !accepted.last().reissue)
            return false;
        const QUrl shown = page->url();
        const QUrl wanted = accepted.last().url;
        if (sameRequest(shown, wanted))
            return false;
        const bool onSuperseded = std::any_of(accepted.cbegin(), accepted.cend() - 1, [&](const Accepted &a) {
            return a.landsAnywhere || sameRequest(a.url, shown);
        });
        if (!onSuperseded)
            return false;
        const std::function<void()> reissue = accepted.last().reissue;
        accepted.clear();
        reissue();
        return true;
    }

    void onFrameReported(const QString &token, const QString &url)
    {
        if (token.isEmpty() || frameReports.size() >= kMaxQueuedFrames)
            return;
        frameReports.push_back({token, programUrl(url)});
        pumpFrames();
    }

    void pumpFrames()
    {
        if (!pageComplete || snapshotBusy)
            return;
        while (!frameReports.empty()) {
            FrameReport report = frameReports.front();
            frameReports.pop_front();
            if (report.docToken != docToken)
                continue; // from a document that is gone
            snapshotBusy = true;
            const quint64 gen = generation;
            QPointer<HtmlView> guard(q);
            script->takeSnapshot(true, [this, guard, gen, report](const QVariant &answer) {
                if (!guard || gen != generation)
                    return;
                snapshotBusy = false;
                ScriptSnapshot snapshot =
                    SnapshotFromScript(answer, [this](const QString &u) { return programUrl(u); });
                if (snapshot.docToken != docToken) {
                    pumpFrames(); // the page was replaced meanwhile; its own load completes it
                    return;
                }
                install(std::move(snapshot));
                complete(report.url);
            });
            return;
        }
    }

    bool onNavigationRequest(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
    {
        bool cancel = false;
        QPointer<HtmlView> guard(q);
        // Redirects are part of the navigation already announced; the program
        // only hears of those of the page itself.
        if (type == QWebEnginePage::NavigationTypeRedirect) {
            if (!isMainFrame)
                return true;
            ++navigationDepth;
            q->OnBeforeRedirect(programUrl(url), &cancel);
            if (!guard)
                return false;
            --navigationDepth;
            if (cancel)
                return false;
            if (!accepted.isEmpty())
                accepted.last().url = url;
            return true;
        }
        ++navigationDepth;
        q->OnBeforeNavigate2(programUrl(url), isMainFrame, &cancel);
        if (!guard)
            return false;
        --navigationDepth;
        if (!isMainFrame)
            return !cancel;
        if (cancel) {
            if (!accepted.isEmpty() && sameRequest(accepted.last().url, url))
                accepted.removeLast(); // a refused address is never asked for again
        } else if (!isTempPage(url)) {
            noteAccepted(url);
        } else if (type == QWebEnginePage::NavigationTypeBackForward) {
            accepted.append({url, {}, true});
        } // the program's own temporary page was noted at the list's address
        return !cancel;
    }

    QWebEnginePage *onNewWindow()
    {
        HtmlView *target = nullptr;
        bool cancel = false;
        QPointer<HtmlView> guard(q);
        q->OnNewWindow2(&target, &cancel);
        if (!guard || cancel)
            return nullptr;
        if (!target || target == q) {
            auto *window = new BrowserWindow;
            window->show();
            target = window->view();
        }
        return target->d->page;
    }
};

HtmlView::HtmlView(QWidget *parent)
    : QWidget(parent)
    , d(new Impl)
{
    d->q = this;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->view = new QWebEngineView(this);
    layout->addWidget(d->view);
    d->page = new EnginePage(SharedProfile(), d->view);
    d->script = new DocumentScript(d->page);
    d->view->setPage(d->page);

    d->page->navigationHandler = [this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return d->onNavigationRequest(url, type, isMainFrame);
    };
    d->page->newWindowHandler = [this](QWebEnginePage::WebWindowType) { return d->onNewWindow(); };

    connect(d->page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { d->onLoadingChanged(info); });
    connect(d->script, &DocumentScript::frameLoaded, this,
            [this](const QString &token, const QString &url) { d->onFrameReported(token, url); });
    connect(d->script, &DocumentScript::documentSentSnapshot, this,
            [this](const QString &docToken) { d->onDocumentSentSnapshot(docToken); });
    connect(d->page, &QWebEnginePage::linkHovered, this,
            [this](const QString &url) { OnStatusTextChange(url.isEmpty() ? url : d->programUrl(url)); });
    connect(d->page, &QWebEnginePage::titleChanged, this,
            [this](const QString &title) { OnTitleChange(d->programTitle(title)); });
    connect(d->page, &QWebEnginePage::urlChanged, this, [this] { OnNavigateComplete2(d->pageProgramUrl()); });
    connect(d->page, &QWebEnginePage::windowCloseRequested, this, &HtmlView::windowCloseRequested);
    connect(d->page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // The document is gone with its renderer; nothing in flight will answer.
        ++d->generation;
        d->snapshotBusy = false;
        d->frameReports.clear();
        d->accepted.clear();
        d->readyState = READYSTATE_COMPLETE;
        d->pageComplete = true;
    });
}

HtmlView::~HtmlView()
{
    // The engine must not call back into a half-destroyed view.
    d->page->navigationHandler = nullptr;
    d->page->newWindowHandler = nullptr;
    disconnect(d->page, nullptr, this, nullptr);
    disconnect(d->script, nullptr, this, nullptr);
    delete d->view; // and with it the page and the document script
    delete d;
}

void HtmlView::Navigate2(const QString &url)
{
    QString fragment;
    if (IsTempPageProgramAddress(url, CurrentTempPageAddress(), &fragment)) {
        d->startLoad([this, fragment] { d->showTempPage(fragment); });
        return;
    }
    const QUrl target = ToEngineUrl(url);
    if (!target.isValid())
        return;
    QPointer<EnginePage> page(d->page);
    d->startLoad([this, page, target] {
        if (!page)
            return;
        d->noteAccepted(target, [page, target] {
            if (page)
                page->load(target);
        });
        page->load(target);
    });
}

void HtmlView::NavigateTempPage(const QString &pageUrl)
{
    d->tempBase = QUrl(pageUrl);
    d->startLoad([this] { d->showTempPage(QString()); });
}

void HtmlView::GoBack()
{
    d->startLoad([this] { d->page->triggerAction(QWebEnginePage::Back); });
}

void HtmlView::GoForward()
{
    d->startLoad([this] { d->page->triggerAction(QWebEnginePage::Forward); });
}

void HtmlView::Refresh()
{
    // The temporary page is read from its file again, as a file reload would.
    d->startLoad([this] {
        if (d->showsTempPage()) {
            const QUrl shown = d->page->url();
            d->tempBase = shown.adjusted(QUrl::RemoveFragment);
            if (d->showTempPage(shown.fragment()))
                return;
        }
        d->page->triggerAction(QWebEnginePage::Reload);
    });
}

void HtmlView::Stop()
{
    d->stop();
}

bool HtmlView::CanGoBack() const { return d->page->history()->canGoBack(); }
bool HtmlView::CanGoForward() const { return d->page->history()->canGoForward(); }
bool HtmlView::IsLoading() const { return d->page->isLoading(); }

void HtmlView::LoadHtml(const QString &html, const QString &baseUrl)
{
    QPointer<EnginePage> page(d->page);
    const QUrl base(baseUrl);
    d->startLoad([page, html, base] {
        if (page)
            page->setHtml(html, base);
    });
}

void HtmlView::SetSilent(bool silent) { d->page->setSilent(silent); }

// Target names ("_blank", named windows) are resolved by the engine itself;
// the flag is kept for callers that ask.

int HtmlView::GetReadyState() const { return d->readyState; }

HtmlDocument *HtmlView::GetHtmlDocument() const { return d->document.get(); }

std::shared_ptr<HtmlDocument> HtmlView::SharedHtmlDocument() const { return d->document; }

void HtmlView::TakeSnapshot(std::function<void(const DocumentSnapshot &)> done)
{
    QPointer<HtmlView> guard(this);
    d->script->takeSnapshot(false, [this, guard, done = std::move(done)](const QVariant &answer) {
        if (!guard)
            return;
        done(SnapshotFromScript(answer, [this](const QString &u) { return d->programUrl(u); }).document);
    });
}

QString HtmlView::GetLocationURL() const { return d->pageProgramUrl(); }

QString HtmlView::GetLocationName() const { return d->programTitle(d->page->title()); }

QString HtmlView::CompletedPageURL() const { return d->completedPageUrl; }

QString HtmlView::TempPageListUrl() const
{
    return d->showsTempPage() ? d->page->url().adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded) : QString();
}

QWebEngineView *HtmlView::engineView() const { return d->view; }

void HtmlView::OnBeforeNavigate2(const QString &, bool, bool *) {}
void HtmlView::OnBeforeRedirect(const QString &, bool *) {}
void HtmlView::OnNavigateComplete2(const QString &) {}
void HtmlView::OnDocumentComplete(const QString &) {}
void HtmlView::OnNewWindow2(HtmlView **, bool *) {}
void HtmlView::OnStatusTextChange(const QString &) {}
void HtmlView::OnTitleChange(const QString &) {}

} // namespace kestrova::web
