#pragma once
// The browser control's documents: every load of the top document, and every
// frame that completes after it, ends with a snapshot taken by the document
// script; only then is the document complete for the program.
//
// How a load of the top document ends:
//  * the engine reports the load finished (succeeded, failed or stopped);
//  * a snapshot is taken of whatever document the page now shows;
//  * if that is still the document completed last (a cancelled or stopped
//    navigation, a same-document navigation), nothing new happened: the ready
//    state returns to complete and no event runs;
//  * otherwise the snapshot becomes the current document, the ready state is
//    complete and the document completes. A failed load completes too, with
//    the URL that failed and the engine's error page as the document, as the
//    old control completed with its own error page. A load whose renderer
//    died completes with an empty, bodiless document.
// Frames that complete after the page are queued and handled one at a time in
// the same way (snapshot first, then completion with the frame's URL).
// Every load start invalidates snapshots still in flight.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QVariant;
class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace kestrova::web {

class DocumentScript;
class HtmlDocument;
class TempPageMapping;
struct DocumentSnapshot;
struct ScriptSnapshot;

// Two addresses ask for the same page (their fragments aside).
bool SameRequest(const QUrl &a, const QUrl &b);

class DocumentSnapshots {
public:
    struct Events {
        std::function<void(const QString &text)> statusText;
        // The document completed (its snapshot is current); may destroy the owner.
        std::function<void(const QString &url)> documentComplete;
    };
    // `owner` (the control) bounds every callback's life.
    DocumentSnapshots(QObject *owner, QWebEnginePage *page, DocumentScript *script, const TempPageMapping &temp,
                      Events events);

    // The engine started a load of the top document.
    void loadStarted();
    // The engine ended it (succeeded, failed or stopped).
    void loadFinished(const QWebEngineLoadingInfo &info);
    // The renderer is gone, and with it the document: nothing in flight will answer.
    void rendererGone();
    // A frame completed (the document script's report).
    void frameReported(const QString &docToken, const QString &url);
    // The document sent its own snapshot.
    void documentSentSnapshot(const QString &sentDoc);
    // A fresh read-only snapshot of the live page, asked for by the program.
    void takeFresh(std::function<void(const DocumentSnapshot &)> done);

    int readyState() const { return m_readyState; }
    const std::shared_ptr<HtmlDocument> &document() const { return m_document; }
    const QString &completedPageUrl() const { return m_completedPageUrl; }

private:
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
    struct FrameReport {
        QString docToken;
        QString url;
    };

    void install(ScriptSnapshot snapshot);
    void complete(const QString &url);
    void runLater(std::function<void()> action);
    void writeTempPage(Completion c, const QString &token);
    void snapshotLoadedPage(const Completion &c);
    bool takeSentSnapshot(Completion c);
    void completeUnannounced(const QString &sentDoc);
    QString completedAddress(const Completion &c, const QVariant &answer) const;
    void loadedPageSnapshot(const Completion &c, const QVariant &answer);
    void pumpFrames();
    ScriptSnapshot fromScript(const QVariant &answer) const;

    QObject *m_owner;
    QWebEnginePage *m_page;
    DocumentScript *m_script;
    const TempPageMapping &m_temp;
    Events m_events;

    int m_readyState = 0;
    std::shared_ptr<HtmlDocument> m_document;
    // The document replaced last stays alive until the next replacement, so a
    // pointer taken before a completion is still safe to use inside it.
    std::shared_ptr<HtmlDocument> m_previousDocument;
    QString m_docToken;         // the document script of `m_document` (empty: none)
    QString m_completedPageUrl; // the top-level page's address at its last completion
    quint64 m_generation = 0;   // bumped by every top-level load start
    bool m_pageComplete = false;
    bool m_snapshotBusy = false;
    std::optional<Completion> m_awaited;
    std::deque<FrameReport> m_frameReports;
};

} // namespace kestrova::web
