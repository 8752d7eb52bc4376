#pragma once
// Downloads of the shared engine profile, as the program sees them: a linked
// file the engine does not show, an image or link saved from the page's menu,
// and the page saves of HtmlView::SavePage. Page saves already know their
// file and start by themselves; every other download waits in the requested
// state until Accept (with the file to write) or Cancel, which must be called
// before the `requested` signal's handlers return.
#include <QObject>
#include <QString>

class QWebEngineDownloadRequest;

namespace kestrova::web {

class WebDownload : public QObject {
    Q_OBJECT
public:
    enum class State { Requested, Running, Completed, Cancelled, Failed };

    explicit WebDownload(QWebEngineDownloadRequest *request);

    State state() const;
    bool isRunning() const { return state() == State::Running; }
    bool isPageSave() const;
    // Where the engine proposes to write it: the download directory and the file's name.
    QString suggestedPath() const;
    // The file it is written to (once accepted).
    QString filePath() const;
    qint64 receivedBytes() const;
    qint64 totalBytes() const; // -1 when unknown
    // Starts the download into the file (the directory must exist).
    void Accept(const QString &filePath);
    void Cancel();

signals:
    void progressed();
    // Completed, cancelled or failed.
    void finished();

private:
    QWebEngineDownloadRequest *m_request;
};

class WebDownloads : public QObject {
    Q_OBJECT
public:
    // The downloads of the shared profile (made on first use).
    static WebDownloads *instance();

signals:
    // A new download; the object lives as long as the profile.
    void requested(kestrova::web::WebDownload *download);

private:
    using QObject::QObject;
};

} // namespace kestrova::web
