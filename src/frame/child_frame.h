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

    // Printing commands; true when handled.
    bool OnCommand(int id);
    bool IsPrintPreviewShown() const { return m_preview != nullptr; }
    PrintPreviewPane *printPreview() const { return m_preview; }

private:
    void PostCommand(int id);
    void OpenPrintPreview();
    void ClosePrintPreview();
    void PrintFromPreview();

    CMainFrame *m_mainFrame = nullptr;
    CKestrovaDoc *m_doc = nullptr;
    CKestrovaView *m_view = nullptr;
    PrintPreviewPane *m_preview = nullptr;
};

} // namespace kestrova
