#include "html_view.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <algorithm>
#include <optional>
#include <utility>

#include "browser_window.h"
#include "document_script.h"
#include "engine_page.h"
#include "html_document.h"
#include "html_view_snapshot.h"
#include "html_view_temp_pages.h"
#include "platform/heap_trim.h"
#include "temp_page_address.h"
#include "web_profile.h"

namespace kestrova::web {

// The engine can let an earlier navigation that was about to commit (an
// about:blank, an error page) win over a load the program asked for after it:
// the later request is dropped and the page ends on the earlier address. The
// old control always showed the address asked for last, so such a dropped
// load is issued once more instead of completing the superseded document.
// The temporary page's addresses are mapped in html_view_temp_pages.*, and
// each load ends with the snapshot of html_view_snapshot.*.
struct HtmlView::Impl {
    HtmlView *q = nullptr;
    QWebEngineView *view = nullptr;
    EnginePage *page = nullptr;
    DocumentScript *script = nullptr;
    std::optional<TempPageMapping> temp;
    std::optional<DocumentSnapshots> snapshots;
    int navigationDepth = 0; // > 0 while the program's navigation handler runs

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

    void noteAccepted(const QUrl &url, std::function<void()> reissue = {})
    {
        if (!accepted.isEmpty() && SameRequest(accepted.last().url, url)) {
            accepted.last().url = url; // the engine's own spelling of the same request
            return;
        }
        accepted.append({url, std::move(reissue)});
    }

    bool showTempPage(const QString &fragment)
    {
        const std::optional<TempPageMapping::Show> show = temp->prepare(fragment);
        if (!show)
            return false;
        if (!show->base.isEmpty())
            noteAccepted(show->base, [this, fragment] { showTempPage(fragment); });
        page->setContent(show->load.content, QString::fromLatin1(show->load.contentType), show->base);
        return true;
    }

    // Document completion: the program's event, then the control's signal.
    void documentComplete(const QString &url)
    {
        QPointer<HtmlView> guard(q);
        q->OnDocumentComplete(url);
        // The snapshot and what the program made of it are garbage now.
        TrimHeapWhenQuiet();
        if (guard)
            emit q->documentCompleted(url);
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

    void onLoadingChanged(const QWebEngineLoadingInfo &info)
    {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            snapshots->loadStarted();
            q->OnStatusTextChange(QStringLiteral("여는 중: ") + temp->programUrl(info.url()));
            return;
        }
        if (reissueDroppedLoad())
            return;
        accepted.clear();
        snapshots->loadFinished(info);
    }

    // True when the page ended on an address superseded by the program's last
    // load, which is then issued again.
    bool reissueDroppedLoad()
    {
        if (accepted.size() < 2 || !accepted.last().reissue)
            return false;
        const QUrl shown = page->url();
        const QUrl wanted = accepted.last().url;
        if (SameRequest(shown, wanted))
            return false;
        const bool onSuperseded = std::any_of(accepted.cbegin(), accepted.cend() - 1, [&](const Accepted &a) {
            return a.landsAnywhere || SameRequest(a.url, shown);
        });
        if (!onSuperseded)
            return false;
        const std::function<void()> reissue = accepted.last().reissue;
        accepted.clear();
        reissue();
        return true;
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
            q->OnBeforeRedirect(temp->programUrl(url), &cancel);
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
        q->OnBeforeNavigate2(temp->programUrl(url), isMainFrame, &cancel);
        if (!guard)
            return false;
        --navigationDepth;
        if (!isMainFrame)
            return !cancel;
        if (cancel) {
            if (!accepted.isEmpty() && SameRequest(accepted.last().url, url))
                accepted.removeLast(); // a refused address is never asked for again
        } else if (!TempPageMapping::isTempPage(url)) {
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
    d->temp.emplace(d->page);
    d->snapshots.emplace(this, d->page, d->script, *d->temp,
                         DocumentSnapshots::Events{[this](const QString &text) { OnStatusTextChange(text); },
                                                   [this](const QString &url) { d->documentComplete(url); }});

    d->page->navigationHandler = [this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return d->onNavigationRequest(url, type, isMainFrame);
    };
    d->page->newWindowHandler = [this](QWebEnginePage::WebWindowType) { return d->onNewWindow(); };

    connect(d->page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) { d->onLoadingChanged(info); });
    connect(d->script, &DocumentScript::frameLoaded, this,
            [this](const QString &token, const QString &url) { d->snapshots->frameReported(token, url); });
    connect(d->script, &DocumentScript::documentSentSnapshot, this,
            [this](const QString &docToken) { d->snapshots->documentSentSnapshot(docToken); });
    connect(d->page, &QWebEnginePage::linkHovered, this,
            [this](const QString &url) { OnStatusTextChange(url.isEmpty() ? url : d->temp->programUrl(url)); });
    connect(d->page, &QWebEnginePage::titleChanged, this,
            [this](const QString &title) { OnTitleChange(d->temp->programTitle(title)); });
    connect(d->page, &QWebEnginePage::urlChanged, this, [this] { OnNavigateComplete2(d->temp->pageProgramUrl()); });
    connect(d->page, &QWebEnginePage::windowCloseRequested, this, &HtmlView::windowCloseRequested);
    connect(d->page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // The document is gone with its renderer; nothing in flight will answer.
        d->snapshots->rendererGone();
        d->accepted.clear();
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
    d->temp->setListUrl(QUrl(pageUrl));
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
        if (d->temp->showsTempPage()) {
            const QUrl shown = d->page->url();
            d->temp->setListUrl(shown.adjusted(QUrl::RemoveFragment));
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

int HtmlView::GetReadyState() const { return d->snapshots->readyState(); }

HtmlDocument *HtmlView::GetHtmlDocument() const { return d->snapshots->document().get(); }

std::shared_ptr<HtmlDocument> HtmlView::SharedHtmlDocument() const { return d->snapshots->document(); }

void HtmlView::TakeSnapshot(std::function<void(const DocumentSnapshot &)> done)
{
    d->snapshots->takeFresh(std::move(done));
}

QString HtmlView::GetLocationURL() const { return d->temp->pageProgramUrl(); }

QString HtmlView::GetLocationName() const { return d->temp->programTitle(d->page->title()); }

QString HtmlView::CompletedPageURL() const { return d->snapshots->completedPageUrl(); }

QString HtmlView::TempPageListUrl() const
{
    return d->temp->shownListUrl();
}

QWebEngineView *HtmlView::engineView() const { return d->view; }

void HtmlView::OnBeforeNavigate2(const QString &, bool, bool *) {}
void HtmlView::OnBeforeRedirect(const QString &, bool *) {}
void HtmlView::OnNavigateComplete2(const QString &) {}
void HtmlView::OnDocumentComplete(const QString &) {}
void HtmlView::OnNewWindow2(HtmlView **, bool *) {}
void HtmlView::OnStatusTextChange(const QString &) {}
void HtmlView::OnTitleChange(const QString &) {}

DocumentScript *HtmlView::documentScript() const
{
    return d->script;
}

} // namespace kestrova::web
