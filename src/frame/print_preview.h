#pragma once
// The print preview of a tab: the page as it would print (A4, rendered by the
// engine to PDF) shown page by page, with "인쇄" (print from the preview) and
// "닫기" (close the preview) on its bar. Printing sends the previewed pages to
// a printer, so what is printed is what was seen.
#include <QByteArray>
#include <QBuffer>
#include <QWidget>
#include <functional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;

namespace kestrova {

namespace web {
class HtmlView;
}

// Asks the user for the printer to print on (the print dialog). Tests put a
// function of their own here that picks a PDF file instead of a printer.
using PrinterChooser = std::function<bool(QPrinter *printer, QWidget *parent)>;
void SetPrinterChooser(PrinterChooser chooser);
bool ChoosePrinter(QPrinter *printer, QWidget *parent);

class PrintPreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreviewPane(QWidget *parent = nullptr);
    ~PrintPreviewPane() override;

    // Renders the view's page and shows it once the engine delivers it.
    void Start(web::HtmlView *view);
    bool isReady() const { return m_ready; }
    int pageCount() const;
    // Prints the previewed pages; false when nothing is ready to print.
    bool PrintTo(QPrinter *printer) const;

signals:
    void ready();
    void printRequested();
    void closeRequested();

private:
    void showPdf(const QByteArray &pdf);

    QPdfDocument *m_document = nullptr;
    QPdfView *m_pdfView = nullptr;
    QLabel *m_status = nullptr;
    QByteArray m_pdf;
    QBuffer m_buffer;
    bool m_ready = false;
};

} // namespace kestrova
