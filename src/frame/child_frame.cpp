#include "frame/child_frame.h"

#include <QVBoxLayout>

#include "app/kestrova_doc.h"
#include "frame/main_frame.h"
#include "res/resource.h"
#include "view/kestrova_view.h"

#include <QTabWidget>

namespace kestrova {

CChildFrame::CChildFrame(CMainFrame *mainFrame, QWidget *parent)
    : QWidget(parent)
{
    m_doc = new CKestrovaDoc(this);
    m_doc->OnNewDocument();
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
            mainFrame->setWindowTitle(title.isEmpty() ? QStringLiteral("Kestrova")
                                                      : title + QStringLiteral(" - Kestrova"));
    });
}

CChildFrame::~CChildFrame() = default;

bool CChildFrame::OnCommand(int id)
{
    switch (id) {
    case res::ID_FILE_PRINT:
    case res::ID_FILE_PRINT_DIRECT:
    case res::ID_FILE_PRINT_PREVIEW:
        // Printing from a preview: only while a preview is shown.
        return m_previewShown;
    default:
        return false;
    }
}

} // namespace kestrova
