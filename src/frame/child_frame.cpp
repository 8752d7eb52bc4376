#include "frame/child_frame.h"

#include <QVBoxLayout>

#include "view/kestrova_doc.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
#include "res/resource.h"
#include "view/kestrova_view.h"

#include <QPointer>
#include <QPrinter>
#include <QTabWidget>

namespace kestrova {

CChildFrame::CChildFrame(CMainFrame *mainFrame, QWidget *parent)
    : QWidget(parent)
    , m_mainFrame(mainFrame)
{
    m_doc = new CKestrovaDoc(this);
    m_view = new CKestrovaView(mainFrame, m_doc, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The tab shows the document's title.
    connect(m_doc, &CKestrovaDoc::titleChanged, this, [this, mainFrame](const QString &title) {
        QTabWidget *tabs = mainFrame->tabWidget();
        const int index = tabs ? tabs->indexOf(this) : -1;
        if (index >= 0) {
            tabs->setTabText(index, title);
            tabs->setTabToolTip(index, title);
        }
        if (mainFrame->activeChildFrame() == this)
            mainFrame->UpdateCaption();
    });
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::OnCommand(int id)
{
    switch (id) {
    case res::ID_FILE_PRINT:
    case res::ID_FILE_PRINT_DIRECT:
        // Printing from a preview: only while a preview is shown.
        if (!m_preview)
            return false;
        PostCommand(res::AFX_ID_PREVIEW_PRINT);
        return true;
    case res::ID_FILE_PRINT_PREVIEW:
        // A second preview command closes the preview.
        if (m_preview)
            PostCommand(res::AFX_ID_PREVIEW_CLOSE);
        else
            OpenPrintPreview();
        return true;
    case res::AFX_ID_PREVIEW_PRINT:
        if (!m_preview)
            return false;
        PrintFromPreview();
        return true;
    case res::AFX_ID_PREVIEW_CLOSE:
        if (!m_preview)
            return false;
        ClosePrintPreview();
        return true;
    default:
        return false;
    }
}

void CChildFrame::PostCommand(int id)
{
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (m_mainFrame)
                m_mainFrame->OnCommand(id);
            else
                OnCommand(id);
        },
        Qt::QueuedConnection);
}

void CChildFrame::OpenPrintPreview()
{
    m_preview = new PrintPreviewPane(this);
    connect(m_preview, &PrintPreviewPane::printRequested, this, [this] { PostCommand(res::AFX_ID_PREVIEW_PRINT); });
    connect(m_preview, &PrintPreviewPane::closeRequested, this, [this] { PostCommand(res::AFX_ID_PREVIEW_CLOSE); });
    layout()->addWidget(m_preview);
    m_view->hide();
    m_preview->show();
    m_preview->Start(m_view);
}

void CChildFrame::ClosePrintPreview()
{
    m_preview->hide();
    m_preview->deleteLater();
    m_preview = nullptr;
    m_view->show();
}

void CChildFrame::PrintFromPreview()
{
    // The dialog runs its own event loop: the preview may close meanwhile.
    QPointer<PrintPreviewPane> preview = m_preview;
    QPrinter printer(QPrinter::HighResolution);
    if (ChoosePrinter(&printer, this) && preview)
        preview->PrintTo(&printer);
}

} // namespace kestrova
