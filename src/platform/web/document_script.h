#pragma once
// Puts the document script (kestrova_dom.js, with qwebchannel.js before it)
// into the isolated world of a page and talks to it: snapshots, FONT
// insertions, and reports of frames that complete after the page.
#include <QObject>
#include <QVariant>
#include <functional>

#include "html_document.h"

class QWebEnginePage;
class QWebChannel;

namespace kestrova::web {

// The one object the script can reach over the web channel. Only the
// isolated world holds the channel's transport; page scripts cannot call it.
class DocumentBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void frameLoaded(const QString &docToken, const QString &url);
    void documentLoaded(const QString &docToken, const QString &snapshotText);
signals:
    void frameReported(const QString &docToken, const QString &url);
    // `snapshotText` is empty when it was too long to be read.
    void documentReported(const QString &docToken, const QString &snapshotText);
};

class DocumentScript : public QObject {
    Q_OBJECT
public:
    // Installs the script in `page`, which owns the result.
    explicit DocumentScript(QWebEnginePage *page);

    // The script's answer to a snapshot request (see dom_script_protocol.h).
    // `keepNodes`: the snapshot can receive insertions later. While the page has
    // no renderer (it crashed and nothing has been loaded since), the answer is
    // an empty one at once: a request would never be answered.
    void takeSnapshot(bool keepNodes, std::function<void(const QVariant &answer)> done);
    // The snapshot the document sent by itself when it completed (the answer
    // takeSnapshot(true) would give then), if one came since the last load
    // started; an invalid QVariant otherwise. Each is handed out once.
    QVariant takeLoadedSnapshot();
    // Writes `page` into the document now shown (an empty shell), which then
    // goes by `docToken` and sends its completion snapshot when its load
    // event has run. `done` says whether the page was written.
    void writePage(const QString &page, const QString &docToken, std::function<void(bool written)> done);
    // The page's renderer died and nothing has been loaded since.
    bool rendererGone() const { return m_rendererGone; }
    // Sends one insertion; calls go to the page in the order they are made,
    // before any snapshot asked for after them. The insertions made in one
    // turn of the event loop reach the page as one script.
    void applyInsertion(const QString &snapshotToken, const FontInsertion &insertion);
    // Sends a call of the script's own with the insertions of this turn, in
    // the same script.
    void sendWithInsertions(const QString &call);
    // Sends a call of the script's own (the tags) in a script of its own right
    // behind this turn's insertions: the marks are in the page, and drawn,
    // without waiting for it.
    void sendAfterInsertions(const QString &call);

    // The whole source run in the isolated world.
    static QString source();

signals:
    void frameLoaded(const QString &docToken, const QString &url);
    // The document `docToken` sent its completion snapshot (takeLoadedSnapshot
    // gives it).
    void documentSentSnapshot(const QString &docToken);

private:
    void queue(QString &pending, const QString &call);
    void flushInsertions();

    QWebEnginePage *m_page;
    bool m_rendererGone = false;
    QString m_pendingInsertions; // script text not yet sent
    QString m_pendingAfter;      // sent behind it
    QString m_loadedSnapshot;    // sent by the document at its completion, not yet taken
};

} // namespace kestrova::web
