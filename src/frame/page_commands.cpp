/*
 * Carries out the file commands on the frame's active view: opening a local file in a new tab,
 * saving the page, printing and the printer set-up. They share one QPrinter, made at high
 * resolution and kept for the object's life, so a set-up or a printer choice carries over to later
 * prints. A print runs asynchronously: OnFilePrint sets m_printing until the view's callback
 * reports the end, and the frame hears of both ends through commandStatesChanged.
 */
#include "frame/page_commands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "view/kestrova_doc.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "platform/ui/file_prompt.h"
#include "platform/ui/prompt.h"
#include "view/kestrova_view.h"

namespace kestrova {

namespace {

const QString kSaveCaption = QStringLiteral("다른 이름으로 저장");

// A page title as a file name: no path separators or characters the desktop's
// file systems refuse, and never empty.
QString fileNameOf(const QString &title)
{
    // Example: "a/b: c?" becomes "a_b_ c_.html". Control characters become '_' before the trim, so
    // they are never trimmed away; a title of only spaces trims to empty and gets the default
    // name.
    QString name = title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    name = name.trimmed().left(100);
    return (name.isEmpty() ? QStringLiteral("페이지") : name) + QStringLiteral(".html");
}

QString downloadDirectory()
{
    // Falls back to the home folder when no download folder is reported.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return dir.isEmpty() ? QDir::homePath() : dir;
}

} // namespace

PageCommands::PageCommands(CMainFrame *frame)
    : QObject(frame)
    , m_frame(frame)
    , m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

PageCommands::~PageCommands() = default;

bool PageCommands::HasPrinter() const
{
    // A PDF printer counts only once it has a file to write to; any other printer must be valid
    // and the system must list at least one printer.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        return !m_printer->outputFileName().isEmpty();
    return m_printer->isValid() && !QPrinterInfo::availablePrinterNames().isEmpty();
}

void PageCommands::OnFileOpen()
{
    FilePromptRequest request;
    request.kind = FilePromptKind::Open;
    request.caption = QStringLiteral("열기");
    request.proposedPath = QDir::homePath();
    request.filters = {QStringLiteral("HTML 파일 (*.htm *.html)"), QStringLiteral("텍스트 파일 (*.txt)"),
                       QStringLiteral("모든 파일 (*)")};
    const FilePromptAnswer answer = AskForFile(m_frame, request);
    // An empty path means the prompt was cancelled.
    if (answer.path.isEmpty())
        return;
    // As a new document: a new tab, showing the file.
    if (!m_frame->OnFileNew())
        return;
    // The file goes to whatever view is active once OnFileNew has succeeded; its path is made
    // absolute before it becomes a file URL.
    if (CKestrovaView *view = m_frame->activeView())
        view->Navigate2(QUrl::fromLocalFile(QFileInfo(answer.path).absoluteFilePath()).toString());
}

void PageCommands::OnFileSave()
{
    CKestrovaView *view = m_frame->activeView();
    if (!view)
        return;
    // A view without a document is saved under the default name from fileNameOf.
    const QString title = view->GetDocument() ? view->GetDocument()->GetTitle() : QString();
    FilePromptRequest request;
    request.kind = FilePromptKind::Save;
    request.caption = kSaveCaption;
    request.proposedPath = QDir(downloadDirectory()).filePath(fileNameOf(title));
    request.filters = {QStringLiteral("웹 페이지, 전체 (*.htm *.html)"), QStringLiteral("웹 페이지, HTML만 (*.htm *.html)")};
    const FilePromptAnswer answer = AskForFile(m_frame, request);
    if (answer.path.isEmpty())
        return;
    // Filter index 1, the second filter, saves the HTML only; any other index saves the complete
    // page.
    view->SavePage(answer.path, answer.filterIndex == 1 ? web::HtmlView::SaveFormat::HtmlOnly
                                                        : web::HtmlView::SaveFormat::CompletePage);
}

void PageCommands::OnFilePrint(bool askPrinter)
{
    CKestrovaView *view = m_frame->activeView();
    // m_printing blocks a second print until the first one's callback has run.
    if (!view || m_printing)
        return;
    if (askPrinter && !ChoosePrinter(m_printer.get(), m_frame))
        return;
    // The dialog ran its own event loop: the tab may have closed meanwhile.
    view = m_frame->activeView();
    if (!view)
        return;
    // The engine cannot print without a printer (it fails hard).
    if (!HasPrinter()) {
        m_frame->SetStatusText(QStringLiteral("인쇄하지 못했습니다."));
        return;
    }
    QPointer<CMainFrame> frame(m_frame);
    // The callback may run after the frame is gone, so the frame is reached through the QPointer;
    // m_printing is cleared either way.
    const bool started = view->PrintPage(m_printer.get(), [this, frame](bool ok) {
        m_printing = false;
        if (!frame)
            return;
        frame->SetStatusText(ok ? QStringLiteral("인쇄를 마쳤습니다.") : QStringLiteral("인쇄하지 못했습니다."));
        emit frame->commandStatesChanged();
    });
    // When the view does not start the print, no state changes and no status is shown.
    if (!started)
        return;
    m_printing = true;
    m_frame->SetStatusText(QStringLiteral("인쇄하는 중..."));
    emit m_frame->commandStatesChanged();
}

void PageCommands::OnFilePrintSetup()
{
    // The print dialog as the set-up: the printer and its page set-up are
    // kept for the next print, nothing is printed now.
    QPrintDialog dialog(m_printer.get(), m_frame);
    dialog.setWindowTitle(QStringLiteral("인쇄 설정"));
    // Print to file lets a PDF file be chosen as the printer, which HasPrinter accepts once it has
    // a file name.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Relabels OK and Cancel in every button box found inside the dialog; a dialog with no such
    // box keeps its labels.
    for (QDialogButtonBox *buttons : dialog.findChildren<QDialogButtonBox *>()) {
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("확인"));
        if (QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(QStringLiteral("취소"));
    }
    // The result is not checked: QPrintDialog writes the choice into m_printer only on accept, so
    // a cancel leaves the last set-up in place.
    dialog.exec();
}

} // namespace kestrova
