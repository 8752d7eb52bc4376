/*
 * Wraps the shared profile's download requests in objects the program can drive. `instance` makes
 * one WebDownloads for the profile and hooks downloadRequested. Each request gets a WebDownload
 * child that relays progress and finish, page saves are accepted at once, and `requested` is
 * emitted. Any request still unanswered after that signal returns is cancelled, so Accept or
 * Cancel must happen inside a handler. WebDownload methods read and steer the request it wraps.
 */
#include "web_downloads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "web_profile.h"

namespace kestrova::web {

// A child of the request, so it is destroyed with the request and never outlives the pointer it
// holds.
WebDownload::WebDownload(QWebEngineDownloadRequest *request)
    : QObject(request)
    , m_request(request)
{
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &WebDownload::progressed);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &WebDownload::progressed);
    // isFinishedChanged also fires on a change to false, so `finished` is emitted only once the
    // request reports finished.
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this] {
        if (m_request->isFinished())
            emit finished();
    });
}

WebDownload::State WebDownload::state() const
{
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
        return State::Requested;
    case QWebEngineDownloadRequest::DownloadInProgress:
        return State::Running;
    case QWebEngineDownloadRequest::DownloadCompleted:
        return State::Completed;
    case QWebEngineDownloadRequest::DownloadCancelled:
        return State::Cancelled;
    // Interrupted, and any state not listed, is reported as Failed.
    case QWebEngineDownloadRequest::DownloadInterrupted:
        break;
    }
    return State::Failed;
}

bool WebDownload::isPageSave() const { return m_request->isSavePageDownload(); }

QString WebDownload::suggestedPath() const
{
    return QDir(m_request->downloadDirectory()).filePath(m_request->downloadFileName());
}

// Accept stores the chosen directory and name on the request, so after it the suggested path is
// the file being written.
QString WebDownload::filePath() const { return suggestedPath(); }

qint64 WebDownload::receivedBytes() const { return m_request->receivedBytes(); }

qint64 WebDownload::totalBytes() const { return m_request->totalBytes(); }

void WebDownload::Accept(const QString &filePath)
{
    // Accepting is only possible once, while the engine still waits. Later calls, and calls after
    // a cancel, change nothing.
    if (m_request->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    const QFileInfo file(filePath);
    m_request->setDownloadDirectory(file.absolutePath());
    m_request->setDownloadFileName(file.fileName());
    m_request->accept();
}

void WebDownload::Cancel()
{
    m_request->cancel();
}

WebDownloads *WebDownloads::instance()
{
    // A QPointer, so a destroyed instance (for example with its profile) is made again on the next
    // call instead of being returned dangling.
    static QPointer<WebDownloads> downloads;
    if (downloads)
        return downloads;
    QWebEngineProfile *profile = SharedProfile();
    // Parented to the profile, so it lives exactly as long as the profile.
    downloads = new WebDownloads(profile);
    connect(profile, &QWebEngineProfile::downloadRequested, downloads.data(),
            [target = downloads.data()](QWebEngineDownloadRequest *request) {
                // The wrapper is made before the signal, so handlers receive an object tied to the
                // request.
                auto *download = new WebDownload(request);
                // A page save was asked for with its file: it goes ahead at once.
                if (request->isSavePageDownload() && request->state() == QWebEngineDownloadRequest::DownloadRequested)
                    request->accept();
                // The state check right after this emit is why handlers must decide before
                // returning. A decision made later would come after the cancel.
                emit target->requested(download);
                // Nobody took it: nothing is written without the reader's say.
                if (request->state() == QWebEngineDownloadRequest::DownloadRequested)
                    request->cancel();
            });
    return downloads;
}

} // namespace kestrova::web
