#pragma once
// One tab: the frame around a browser view and its document.
#include <QWidget>

namespace kestrova {

class CKestrovaDoc;
class CKestrovaView;
class CMainFrame;
class PrintPreviewPane;

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    explicit CChildFrame(CMainFrame *mainFrame, QWidget *parent = nullptr);
    ~CChildFrame() override;

    CKestrovaView *GetActiveView() const { return m_view; }
    CKestrovaDoc *GetActiveDocument() const { return m_doc; }

    // Command 57609: shows the print preview, or closes the one shown.
    void TogglePrintPreview();
    // Prints what the preview shows (asking for the printer); false, and
    // nothing done, without a preview.
    bool PrintPreviewed();
    bool IsPrintPreviewShown() const { return m_preview != nullptr; }
    PrintPreviewPane *printPreview() const { return m_preview; }

private:
    // Runs `step` once the event that asked for it is through, as the
    // preview's own buttons do.
    void Post(void (CChildFrame::*step)());
    void OpenPrintPreview();
    void ClosePrintPreview();
    void PrintFromPreview();

    CMainFrame *m_mainFrame = nullptr;
    CKestrovaDoc *m_doc = nullptr;
    CKestrovaView *m_view = nullptr;
    PrintPreviewPane *m_preview = nullptr;
};

} // namespace kestrova
