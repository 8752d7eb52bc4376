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

    // True when the command is one of these (handled or not).
    bool OnCommand(int id);
    // False for the commands that have nothing to act on.
    static bool IsPageCommand(int id);
    bool IsEnabled(int id) const;

    void OnFileOpen();
    void OnFileSave();
    void OnFilePrint(bool askPrinter);
    void OnFilePrintSetup();
    // The printer the next print goes to (kept between prints).

private:
    CMainFrame *m_frame;
    std::unique_ptr<QPrinter> m_printer;
    bool m_printing = false;
};

} // namespace kestrova
