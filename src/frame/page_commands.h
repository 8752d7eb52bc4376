#pragma once
// The file commands of the active tab's page: open a local file in a new tab,
// save the page, print it (with the print dialog, or at once with the last
// set-up), the printer set-up used by the next print, and the editing
// commands on the page or the field under the pointer.
#include <QObject>
#include <memory>

class QPrinter;

namespace kestrova {

class CMainFrame;

class PageCommands : public QObject {
    Q_OBJECT
public:
    explicit PageCommands(CMainFrame *frame);
    ~PageCommands() override;

    // A print started here has not ended yet.
    bool IsPrinting() const { return m_printing; }
    // The printer of the next print is there (false on a machine without
    // printers until the print dialog chose another, such as a PDF file).
    bool HasPrinter() const;

    void OnFileOpen();
    void OnFileSave();
    void OnFilePrint(bool askPrinter);
    void OnFilePrintSetup();

private:
    CMainFrame *m_frame;
    std::unique_ptr<QPrinter> m_printer; // the printer the next print goes to (kept between prints)
    bool m_printing = false;
};

} // namespace kestrova
