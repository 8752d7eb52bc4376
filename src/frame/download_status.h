#pragma once
// The engine's downloads in the main window: each one asks where to save
// (the download directory proposed), shows its progress in the status bar and
// ends with a message there naming the file, or its failure. Page saves are
// reported the same way.
#include <QList>
#include <QObject>
#include <QPointer>

namespace kestrova {

namespace web {
class WebDownload;
}
class CMainFrame;

class DownloadStatus : public QObject {
    Q_OBJECT
public:
    explicit DownloadStatus(CMainFrame *frame);

    int runningCount() const;
    void CancelAll();
    // Asked when the window closes: true when it may close (nothing runs, or
    // the reader agreed to cancel what runs).
    bool ConfirmClose();

private:
    void OnRequested(web::WebDownload *download);
    void ShowProgress();
    void OnFinished(web::WebDownload *download);

    CMainFrame *m_frame;
    QList<QPointer<web::WebDownload>> m_downloads;
};

} // namespace kestrova
