// The main frame's furniture on resize, and the windows manager.
#include <QResizeEvent>

#include "frame/caption_bar.h"
#include "frame/document_tabs.h"
#include "frame/main_frame.h"
#include "frame/windows_manager_dialog.h"
#include "view/address_combo.h"

namespace kestrova {

namespace {
// The address box spans the frame's client width less this much.
constexpr int kAddressWidthMargin = 115;
} // namespace

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_wndCaptionBar || !m_wndAddressCombo)
        return;
    m_wndCaptionBar->SetAddressWidth(event->size().width() - kAddressWidthMargin);
    m_wndAddressCombo->show();
    m_wndAddressCombo->raise();
}

void CMainFrame::ShowWindowsManager()
{
    auto *tabs = qobject_cast<DocumentTabs *>(m_tabs);
    if (!tabs)
        return;
    CWindowsManagerDialog dialog(tabs, this);
    dialog.exec();
}

} // namespace kestrova
