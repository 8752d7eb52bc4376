/*
 * The frame owns its document and view as children and shows the view in a margin-free layout. It
 * passes the document's title changes to its tab and, for the active tab, to the main caption.
 * Print preview swaps the view for a PrintPreviewPane in the same layout. Closing and printing are
 * posted through Post, which skips them once m_preview is null.
 */
#include "frame/child_frame.h"

#include <QVBoxLayout>

#include "view/kestrova_doc.h"
#include "frame/main_frame.h"
#include "frame/print_preview.h"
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
        // The index is -1 while this frame is not a tab of the widget, and then no tab is touched.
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

void CChildFrame::TogglePrintPreview()
{
    // Closing is posted so that it runs only once the event that asked for it is through; opening
    // runs at once.
    if (m_preview)
        Post(&CChildFrame::ClosePrintPreview);
    else
        OpenPrintPreview();
}

bool CChildFrame::PrintPreviewed()
{
    if (!m_preview)
        return false;
    // True once printing is queued; the printer dialog comes later.
    Post(&CChildFrame::PrintFromPreview);
    return true;
}

void CChildFrame::Post(void (CChildFrame::*step)())
{
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            // The preview may have gone meanwhile (closed twice, or printed after closing).
            if (!m_preview)
                return;
            (this->*step)();
            // Emitted after each step so the main frame's commands follow whether a preview is
            // shown.
            if (m_mainFrame)
                emit m_mainFrame->commandStatesChanged();
        },
        Qt::QueuedConnection);
}

void CChildFrame::OpenPrintPreview()
{
    m_preview = new PrintPreviewPane(this);
    connect(m_preview, &PrintPreviewPane::printRequested, this, [this] { Post(&CChildFrame::PrintFromPreview); });
    connect(m_preview, &PrintPreviewPane::closeRequested, this, [this] { Post(&CChildFrame::ClosePrintPreview); });
    layout()->addWidget(m_preview);
    m_view->hide();
    m_preview->show();
    m_preview->Start(m_view);
}

void CChildFrame::ClosePrintPreview()
{
    m_preview->hide();
    m_preview->deleteLater();
    // m_preview is nulled at once, so IsPrintPreviewShown is false and any steps still queued
    // return without effect. The pane itself is freed later in the event loop.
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
