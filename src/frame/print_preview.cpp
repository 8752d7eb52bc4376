/*
 * Holds the replaceable printer chooser and the print preview pane. The pane asks the page's view
 * for a PDF of A4 portrait pages, shows it in a multi-page view, and in PrintTo draws those same
 * pages as images onto a printer, so a print from the preview matches what it shows. Start must
 * have run and its PDF arrived before PrintTo has anything to print; printRequested and
 * closeRequested only relay the bar's buttons.
 */
#include "frame/print_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include "platform/web/html_view.h"

namespace kestrova {

namespace {
// Pages go to the printer at no more than this resolution: enough for text,
// and a bounded image per page.
constexpr int kMaxPrintDpi = 200;

PrinterChooser &printerChooser()
{
    // A function-local static, made on first use and shared by SetPrinterChooser and
    // ChoosePrinter.
    static PrinterChooser chooser;
    return chooser;
}
} // namespace

void SetPrinterChooser(PrinterChooser chooser)
{
    printerChooser() = std::move(chooser);
}

bool ChoosePrinter(QPrinter *printer, QWidget *parent)
{
    // An empty chooser falls back to the print dialog, which yields true only when accepted.
    if (printerChooser())
        return printerChooser()(printer, parent);
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

PrintPreviewPane::PrintPreviewPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("printPreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    auto *print = new QToolButton(bar);
    print->setText(QStringLiteral("인쇄(&P)..."));
    print->setObjectName(QStringLiteral("previewPrint"));
    // The two bar buttons only emit signals; printing and closing are left to whoever owns the
    // pane.
    connect(print, &QToolButton::clicked, this, &PrintPreviewPane::printRequested);
    auto *close = new QToolButton(bar);
    close->setText(QStringLiteral("닫기(&C)"));
    close->setObjectName(QStringLiteral("previewClose"));
    connect(close, &QToolButton::clicked, this, &PrintPreviewPane::closeRequested);
    m_status = new QLabel(QStringLiteral("인쇄 미리 보기를 준비하는 중..."), bar);
    row->addWidget(print);
    row->addWidget(close);
    row->addSpacing(12);
    // Stretch 1 gives the status label the rest of the row.
    row->addWidget(m_status, 1);
    column->addWidget(bar);

    m_document = new QPdfDocument(this);
    m_pdfView = new QPdfView(this);
    m_pdfView->setDocument(m_document);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_pdfView->setBackgroundRole(QPalette::Dark);
    column->addWidget(m_pdfView, 1);
}

PrintPreviewPane::~PrintPreviewPane()
{
    // Detaches the document first, so the view holds no pointer to it while the pane's children
    // are destroyed.
    m_pdfView->setDocument(nullptr);
}

void PrintPreviewPane::Start(web::HtmlView *view)
{
    if (!view)
        return;
    QPointer<PrintPreviewPane> self(this);
    // A4 portrait with 10 mm margins on every side.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    view->RenderPdf(layout, [self](const QByteArray &pdf) {
        // The preview may have been closed while the engine was rendering.
        if (self)
            self->showPdf(pdf);
    });
}

void PrintPreviewPane::showPdf(const QByteArray &pdf)
{
    m_pdf = pdf;
    // QBuffer takes new data only while closed, so it is closed first and reopened read-only;
    // m_pdf and m_buffer are members so the bytes stay readable for the document after this
    // returns.
    m_buffer.close();
    m_buffer.setData(m_pdf);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
    // A PDF that loads with no pages counts as not ready; ready is emitted either way, so
    // listeners read isReady to tell.
    m_ready = m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
    m_status->setText(m_ready ? QStringLiteral("%1쪽").arg(m_document->pageCount())
                              : QStringLiteral("이 페이지는 미리 볼 수 없습니다."));
    emit ready();
}

int PrintPreviewPane::pageCount() const
{
    return m_ready ? m_document->pageCount() : 0;
}

bool PrintPreviewPane::PrintTo(QPrinter *printer) const
{
    if (!m_ready || !printer)
        return false;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Example: a 600 dpi printer is drawn at 200 dpi, so an A4 page of about 595 by 842 points
    // renders to 1653 by 2339 pixels.
    const int dpi = qMin(printer->resolution(), kMaxPrintDpi);
    for (int page = 0; page < m_document->pageCount(); ++page) {
        // Every page after the first starts a new printer page.
        if (page > 0)
            printer->newPage();
        const QSizeF points = m_document->pagePointSize(page);
        const QSize pixels((points * dpi / 72.0).toSize());
        const QImage image = m_document->render(page, pixels);
        const QRect target = painter.viewport();
        // The image is scaled to fit the printable viewport, keeping its shape, and drawn from the
        // viewport's top left corner.
        const QSize fitted = image.size().scaled(target.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(target.topLeft(), fitted), image);
    }
    painter.end();
    return true;
}

} // namespace kestrova
