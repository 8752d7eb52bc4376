#pragma once
// The one main window: owner of the settings' commands, the deny list's
// machinery (DenyListServices), the recommended-best windows, the tabs and
// the bars. Its views reach it through ViewHost.
#include <QIcon>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <functional>

#include "frame/deny_list_services.h"
#include "frame/mouse_gesture.h"
#include "platform/ui/image_strip.h"
#include "view/view_host.h"

class QAction;
class QMenu;
class QTabWidget;
class QLabel;

namespace kestrova {

class CChildFrame;
class CFavoritesManager;
class CKestrovaView;
class CAddressCombo;
class CaptionBar;
class RibbonApplicationButton;
class RibbonBar;
class CHttpThread;
class DownloadStatus;
class PageCommands;
class CommandTable;

class CMainFrame : public QMainWindow, public ViewHost {
    Q_OBJECT
public:
    // `workspace` (the application's settings) is read here and outlives the frame.
    // `favorites`, when given, is the tree the favorites menu and commands use.
    explicit CMainFrame(Workspace &workspace, const CFavoritesManager *favorites = nullptr);
    ~CMainFrame() override;

    // Builds the window in the fixed order. False when the status bar or the
    // caption bar cannot be made. `firstDocument` (the command line's new
    // document) runs as soon as the document tabs exist, so that the first
    // tab's page loads while the bars are built; its false ends the loading.
    bool LoadFrame(const std::function<bool()> &firstDocument = {});

    // Commands (main_frame_commands.cpp): each runs through the command
    // table, and only while it has something to act on.
    void OnCommand(int id);
    bool IsCommandChecked(int id) const;
    bool IsCommandEnabled(int id) const;
    CommandTable *commands() const { return m_commands; }

    // New tab (command 57600): a document, a child frame and a view on the portal's home page.
    bool OnFileNew() override;
    CChildFrame *activeChildFrame() const;
    CKestrovaView *activeView() const override; // null with no tab open
    QList<CChildFrame *> childFrames() const;
    QTabWidget *tabWidget() const { return m_tabs; }

    // ViewHost.
    KestrovaStores &stores() override { return m_denyList.stores(); }
    FetchJobs &fetchJobs() override { return m_denyList.fetchJobs(); }
    Workspace &workspace() override { return m_workspace; }
    RecomWindows &recomWindows() override { return *m_recom; }
    void SetStatusText(const QString &text) override;
    void SetDenyCountText(const QString &text) override;
    void SetAddressText(const QString &text, bool replaceTyped = false) override;
    void NavigateActiveTab(const QString &url) override;
    CHttpThread *fetchThread() const { return m_denyList.fetchThread(); }
    // The caption shows the active tab's title.
    void UpdateCaption();
    void NavigateToTypedAddress();
    void OnAddressGo();

    // Applies the look (210..218) and keeps it in the settings.
    void OnApplicationLook(int id);

    CAddressCombo *addressCombo() const { return m_wndAddressCombo; }
    QString statusPaneText() const;
    QString denyCountPaneText() const;
    RibbonBar *ribbonBar() const { return m_wndRibbonBar; }
    CaptionBar *captionBar() const { return m_wndCaptionBar; }
    QMenu *favoritesMenu() const { return m_favoritesMenu; }

    // The frame's look at every mouse event of its window and children before
    // they get it (gestures, extra buttons, the recommended-best list); true
    // when the event is consumed.
    bool PreTranslateMessage(QObject *watched, QEvent *event);
    // Favorites command (3584..4095): the favorite opens in the current tab.
    void OnFavorite(int id);
    // The picture of a favorites menu item; a null icon draws none.
    QIcon OnDrawMenuImage(const QAction *action) const;
    // Menu 119 at the position, for the tab's view, below the engine's own
    // entries for what is under the pointer when `pageEntries`; the menu
    // deletes itself.
    QMenu *ShowTabContextMenu(CKestrovaView *view, const QPoint &globalPos, bool pageEntries = false);
    DownloadStatus *downloads() const { return m_downloads; }

    // The deny list's files hold the list as it stands (false while a save
    // fails or a file could not be read at start).
    bool isDenyListSaved() const { return m_denyList.isSaved(); }

signals:
    void commandStatesChanged();
    // After every save of the deny list's files (after a change, at exit):
    // whether all of them were written.
    void denyListSaved(bool saved);
    // Command 57664: the application shows its about box.
    void aboutRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Window creation steps.
    void CreateCommands();
    void CloseActiveTab();
    QString FavoriteUrl(int id) const;
    void CreateRibbonBar();
    QMenu *CreateThemeMenu();
    void BuildFavoritesMenu();
    void InstallPreTranslate();
    void StepHistory(HistoryStep step);
    void AttachTabContextMenu(CChildFrame *child);
    void ShowWindowsManager();
    void LoadAccelerators();
    bool CreateStatusBar();
    // The bars show the active tab: its address, its count, the caption, the commands.
    void ShowActiveTab();
    bool CreateCaptionBar();
    void ToggleCaptionBar();
    // What the deny list's machinery tells the reader (main_frame_deny_list.cpp).
    void ConnectDenyList();
    void OnDenyListLoadFailed(const std::vector<DataFileProblem> &problems);
    void OnLargeFollowedListRead(const FollowedListRead &read, int wouldAdd);
    void DestroyWindow();

    Workspace &m_workspace;
    const CFavoritesManager *m_favorites;
    DenyListServices m_denyList;
    RecomWindows *m_recom = nullptr;
    QTabWidget *m_tabs = nullptr;
    RibbonBar *m_wndRibbonBar = nullptr;
    RibbonApplicationButton *m_MainButton = nullptr;
    ImageStrip m_PanelImages;
    QMenu *m_favoritesMenu = nullptr;
    QObject *m_preTranslate = nullptr;
    ContextMenuGate m_menuGate;
    QLabel *m_statusPane1 = nullptr;
    QString m_earlyStatusText; // asked for before the status bar existed
    QLabel *m_statusPane2 = nullptr;
    QLabel *m_denyCountPane = nullptr; // the active tab's count of denied titles and comments
    QLabel *m_unsavedPane = nullptr;   // shown while the deny list is not saved
    CaptionBar *m_wndCaptionBar = nullptr;
    CAddressCombo *m_wndAddressCombo = nullptr;
    bool m_destroyed = false;
    CommandTable *m_commands = nullptr;
    PageCommands *m_pageCommands = nullptr;
    DownloadStatus *m_downloads = nullptr;
    QPoint m_ptGestureStart;
};

} // namespace kestrova
