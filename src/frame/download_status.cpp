/*
 * Follows the engine's downloads in the main window's status bar. Each download announced by the
 * shared WebDownloads object goes through OnRequested. OnRequested asks for a save path unless the
 * download is a page save, then either reports it at once or tracks it through a guarded pointer
 * while it runs. Progress signals rebuild one status line listing every running download. The
 * finished signal reports the outcome and stops tracking the download. ConfirmClose and CancelAll
 * act only on tracked downloads that are still running.
 */
#include "frame/download_status.h"

#include <QFileInfo>
#include <QLocale>

#include "frame/main_frame.h"
#include "platform/ui/file_prompt.h"
#include "platform/ui/prompt.h"
#include "platform/web/web_downloads.h"

namespace kestrova {

namespace {

QString nameOf(const web::WebDownload *download)
{
    return QFileInfo(download->filePath()).fileName();
}

QString progressOf(const web::WebDownload *download)
{
    const QLocale locale(QLocale::Korean, QLocale::SouthKorea);
    // With a known total, progress is a whole percentage, multiplied before dividing: 512 of 2048
    // bytes gives 25%. Without one, the received size is formatted in the Korean locale.
    if (download->totalBytes() > 0)
        return QStringLiteral("%1%").arg(download->receivedBytes() * 100 / download->totalBytes());
    return locale.formattedDataSize(download->receivedBytes());
}

} // namespace

DownloadStatus::DownloadStatus(CMainFrame *frame)
    : QObject(frame)
    , m_frame(frame)
{
    connect(web::WebDownloads::instance(), &web::WebDownloads::requested, this, &DownloadStatus::OnRequested);
}

void DownloadStatus::OnRequested(web::WebDownload *download)
{
    if (!download->isPageSave()) {
        FilePromptRequest request;
        request.kind = FilePromptKind::Save;
        request.caption = QStringLiteral("다른 이름으로 저장");
        request.proposedPath = download->suggestedPath();
        request.filters = {QStringLiteral("모든 파일 (*)")};
        const FilePromptAnswer answer = AskForFile(m_frame, request);
        // An empty path means the prompt was dismissed: the download is cancelled and never
        // tracked.
        if (answer.path.isEmpty()) {
            download->Cancel();
            return;
        }
        download->Accept(answer.path);
    }
    // A download that is not running after this point is reported at once and not added to the
    // list.
    if (download->state() != web::WebDownload::State::Running) {
        OnFinished(download);
        return;
    }
    // QPointer entries read as null once a download object is deleted, so each loop checks them
    // before use.
    m_downloads.append(download);
    connect(download, &web::WebDownload::progressed, this, &DownloadStatus::ShowProgress);
    connect(download, &web::WebDownload::finished, this, [this, download] { OnFinished(download); });
    ShowProgress();
}

int DownloadStatus::runningCount() const
{
    int running = 0;
    for (const auto &download : m_downloads)
        if (download && download->isRunning())
            ++running;
    return running;
}

void DownloadStatus::ShowProgress()
{
    QStringList parts;
    for (const auto &download : m_downloads)
        if (download && download->isRunning())
            parts << QStringLiteral("%1 %2").arg(nameOf(download), progressOf(download));
    // With nothing running, the status line is left as it was.
    if (parts.isEmpty())
        return;
    // A single download gets a plain prefix; two or more get a prefix that also states their
    // count.
    const QString head = parts.size() == 1 ? QStringLiteral("다운로드 중: ")
                                           : QStringLiteral("다운로드 중 (%1개): ").arg(parts.size());
    m_frame->SetStatusText(head + parts.join(QStringLiteral(", ")));
}

void DownloadStatus::OnFinished(web::WebDownload *download)
{
    // Removing and disconnecting first stops further progress signals from reaching ShowProgress
    // for this download. States other than the three listed leave the status line alone.
    m_downloads.removeAll(QPointer<web::WebDownload>(download));
    disconnect(download, nullptr, this, nullptr);
    const QString name = nameOf(download);
    const bool save = download->isPageSave();
    switch (download->state()) {
    case web::WebDownload::State::Completed:
        m_frame->SetStatusText(save ? QStringLiteral("저장했습니다: %1").arg(name)
                                    : QStringLiteral("다운로드를 마쳤습니다: %1").arg(name));
        break;
    case web::WebDownload::State::Cancelled:
        m_frame->SetStatusText(QStringLiteral("다운로드를 취소했습니다: %1").arg(name));
        break;
    case web::WebDownload::State::Failed:
        m_frame->SetStatusText(save ? QStringLiteral("저장하지 못했습니다: %1").arg(name)
                                    : QStringLiteral("다운로드하지 못했습니다: %1").arg(name));
        break;
    default:
        break;
    }
}

void DownloadStatus::CancelAll()
{
    // A copy is walked, so changes that OnFinished makes to m_downloads during cancelling do not
    // disturb the loop.
    const auto downloads = m_downloads;
    for (const auto &download : downloads)
        if (download && download->isRunning())
            download->Cancel();
}

bool DownloadStatus::ConfirmClose()
{
    const int running = runningCount();
    if (running == 0)
        return true;
    const QString question = QStringLiteral("다운로드 중인 파일이 %1개 있습니다.\n다운로드를 취소하고 끝내시겠습니까?").arg(running);
    // Any answer other than Yes keeps the window open and the downloads running.
    if (MessageBox(m_frame, question, {}, PromptButtons::YesNo) != PromptResult::Yes)
        return false;
    CancelAll();
    return true;
}

} // namespace kestrova
