// The frame's command table: every command of the program with what it acts
// on, its handler and when it is enabled. The ribbon, menu 119, the frame's
// keys and OnCommand all go through it.
#include <QAction>
#include <QStatusBar>

#include "frame/caption_bar.h"
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "frame/page_commands.h"
#include "platform/ui/command_table.h"
#include "platform/workspace.h"
#include "res/resource.h"
#include "view/kestrova_view.h"
#include "view/tab_commands.h"

namespace kestrova {

void CMainFrame::CreateCommands()
{
    m_commands = new CommandTable(this);
    CommandTable &t = *m_commands;
    using S = CommandScope;
    auto always = [](int) { return true; };
    auto withTab = [this](int) { return activeView() != nullptr; };
    auto never = [](int) { return false; };

    // The program.
    t.add({res::ID_APP_EXIT, S::Application, [this](int) { close(); }, always, {}});
    t.add({res::ID_APP_ABOUT, S::Application, [this](int) { emit aboutRequested(); }, always, {}});
    t.add({res::ID_USE_NEW_TAB, S::Application, [this](int) { m_workspace.toggleUseNewTab(); }, always,
           [this](int) { return m_workspace.useNewTab(); }});
    t.add({res::ID_USE_WEB_FILTER, S::Application, [this](int) { m_workspace.toggleUseWebFilter(); }, always,
           [this](int) { return m_workspace.useWebFilter(); }});
    t.add({res::ID_WHOLE_WHITE, S::Application, [this](int) { m_workspace.toggleWholeWhite(); }, always,
           [this](int) { return m_workspace.wholeWhite(); }});
    t.addRange(res::ID_VIEW_APPLOOK_FIRST, res::ID_VIEW_APPLOOK_LAST,
               {0, S::Application, [this](int id) { OnApplicationLook(id); }, always,
                [this](int id) { return id == m_workspace.applicationLook(); }});

    // The window.
    t.add({res::ID_FILE_NEW, S::Frame, [this](int) { OnFileNew(); }, always, {}});
    t.add({res::ID_FILE_CLOSE, S::Frame, [this](int) { CloseActiveTab(); }, withTab, {}});
    t.add({res::ID_VIEW_CAPTION_BAR, S::Frame, [this](int) { ToggleCaptionBar(); }, always,
           [this](int) { return m_wndCaptionBar && !m_wndCaptionBar->isHidden(); }});
    t.add({res::ID_VIEW_STATUS_BAR, S::Frame, [this](int) { statusBar()->setVisible(statusBar()->isHidden()); },
           always, [this](int) { return !statusBar()->isHidden(); }});
    t.add({res::ID_ADDRESS_GO, S::Tab, [this](int) { NavigateToTypedAddress(); }, withTab, {}});
    t.add({res::ID_WINDOW_MANAGER, S::Frame, [this](int) { ShowWindowsManager(); }, always, {}});
    t.add({res::ID_FILE_OPEN, S::Frame, [this](int) { m_pageCommands->OnFileOpen(); }, always, {}});
    t.add({res::ID_FILE_PRINT_SETUP, S::Frame, [this](int) { m_pageCommands->OnFilePrintSetup(); }, always, {}});
    // The favorite opens in the current tab; an id with no favorite behind it does nothing.
    t.addRange(res::FIRST_FAVORITE_ID, res::LAST_FAVORITE_ID,
               {0, S::Tab, [this](int id) { OnFavorite(id); },
                [this](int id) { return activeView() && !FavoriteUrl(id).isEmpty(); }, {}});

    // The active tab's commands, each as the tab defines it.
    for (const TabCommand &command : TabCommands()) {
        const TabCommand *c = &command;
        t.addRange(command.first, command.last,
                   {0, S::Tab,
                    [this, c](int id) {
                        if (CKestrovaView *view = activeView())
                            c->run(*view, id);
                    },
                    [this, c](int) {
                        CKestrovaView *view = activeView();
                        return view && IsTabCommandEnabled(*c, *view);
                    },
                    {}});
    }
    t.add({res::ID_FILE_PRINT_PREVIEW, S::Tab, [this](int) { activeChildFrame()->TogglePrintPreview(); }, withTab,
           [this](int) { return activeChildFrame() && activeChildFrame()->IsPrintPreviewShown(); }});

    // The page shown in the active tab. Printing while a preview shows prints the preview.
    auto print = [this](bool askPrinter) {
        CChildFrame *child = activeChildFrame();
        if (!child || !child->PrintPreviewed())
            m_pageCommands->OnFilePrint(askPrinter);
    };
    // Printing at once needs a printer; the print dialog can choose one.
    auto canPrint = [this](int) { return activeView() && !m_pageCommands->IsPrinting(); };
    auto canPrintNow = [this, canPrint](int id) {
        const CChildFrame *child = activeChildFrame();
        return canPrint(id) && ((child && child->IsPrintPreviewShown()) || m_pageCommands->HasPrinter());
    };
    t.add({res::ID_FILE_PRINT, S::Page, [print](int) { print(true); }, canPrint, {}});
    t.add({res::ID_FILE_PRINT_DIRECT, S::Page, [print](int) { print(false); }, canPrintNow, {}});
    t.add({res::ID_FILE_SAVE, S::Page, [this](int) { m_pageCommands->OnFileSave(); }, withTab, {}});
    t.add({res::ID_FILE_SAVE_AS, S::Page, [this](int) { m_pageCommands->OnFileSave(); }, withTab, {}});
    const std::pair<int, web::HtmlView::EditCommand> edits[] = {{res::ID_EDIT_CUT, web::HtmlView::EditCommand::Cut},
                                                                {res::ID_EDIT_COPY, web::HtmlView::EditCommand::Copy},
                                                                {res::ID_EDIT_PASTE, web::HtmlView::EditCommand::Paste}};
    for (const auto &[id, edit] : edits)
        t.add({id, S::Page, [this, edit = edit](int) { activeView()->ExecEdit(edit); },
               [this, edit = edit](int) { return activeView() && activeView()->CanEdit(edit); }, {}});

    // Ids that menus and keys carry with no handler of the program's own:
    // menu 119's sites 10 to 15, its "새탭" and "Misc" items, and the pane keys.
    t.addRange(res::ID_SITE_10, res::ID_SITE_15, {0, S::Tab, {}, never, {}});
    t.add({res::ID_NEW_TAB_ITEM, S::Tab, {}, never, {}});
    t.add({res::ID_ALERTWND_CLICK, S::Frame, {}, never, {}});
    t.add({res::ID_NEXT_PANE, S::Frame, {}, never, {}});
    t.add({res::ID_PREV_PANE, S::Frame, {}, never, {}});

    connect(m_commands, &CommandTable::ran, this, &CMainFrame::commandStatesChanged);
    connect(this, &CMainFrame::commandStatesChanged, m_commands, &CommandTable::refresh);
}

void CMainFrame::CloseActiveTab()
{
    if (CChildFrame *child = activeChildFrame()) {
        child->close();
        child->deleteLater();
        m_tabs->removeTab(m_tabs->indexOf(child));
    }
}

void CMainFrame::OnCommand(int id)
{
    // A command that ran announces itself; one that did not may have found
    // the state changed under it.
    if (!m_commands->trigger(id))
        emit commandStatesChanged();
}

bool CMainFrame::IsCommandChecked(int id) const
{
    return m_commands && m_commands->isChecked(id);
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    return m_commands && m_commands->isEnabled(id);
}

} // namespace kestrova
