// The main frame's furniture on resize, its keys, and the windows manager.
#include <QKeySequence>
#include <QResizeEvent>
#include <QAction>

#include "frame/caption_bar.h"
#include "frame/document_tabs.h"
#include "frame/main_frame.h"
#include "platform/ui/command_table.h"
#include "frame/windows_manager_dialog.h"
#include "res/resource.h"
#include "frame/address_combo.h"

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

void CMainFrame::LoadAccelerators()
{
    // The frame's key table. The editing keys of the table (Ctrl+Z, Ctrl+X,
    // Ctrl+C, Ctrl+V and their alternatives) have no handler of the program's
    // own; they stay with the page or the box that has the focus, which
    // handles them first anyway.
    const std::pair<const char *, int> keys[] = {
        {"Ctrl+N", res::ID_FILE_NEW},   {"Ctrl+O", res::ID_FILE_OPEN},   {"Ctrl+S", res::ID_FILE_SAVE},
        {"Ctrl+P", res::ID_FILE_PRINT}, {"F6", res::ID_NEXT_PANE},       {"Shift+F6", res::ID_PREV_PANE},
    };
    // Each key is the shortcut of its command's shared action.
    for (const auto &[sequence, id] : keys) {
        QAction *action = m_commands->action(id);
        action->setShortcut(QKeySequence(QString::fromLatin1(sequence)));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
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
