#pragma once
// The one main window: owner of the settings' commands, the three stores, the
// tabs, the bars and the fetch thread.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include "denylist/kestrova_stores.h"
#include "net/fetch_results.h"

class QTabWidget;
class QLabel;

namespace kestrova {

class CChildFrame;
class CKestrovaView;
class CAddressCombo;
class CaptionBar;
class CHttpThread;

class CMainFrame : public QMainWindow, public KestrovaStores, public FetchJobs {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window in the fixed order. False when the status bar or the
    // caption bar cannot be made.
    bool LoadFrame();

    // Commands: every command goes to the active tab's view first, then to the frame.
    void OnCommand(int id);
    bool IsCommandChecked(int id) const;
    bool IsCommandEnabled(int id) const;

    // New tab (command 57600): a document, a child frame and a view on the portal's home page.
    bool OnFileNew();
    CChildFrame *activeChildFrame() const;
    CKestrovaView *activeView() const; // null with no tab open
    QList<CChildFrame *> childFrames() const;
    QTabWidget *tabWidget() const { return m_tabs; }

    // Frame operations used by the views and windows.
    void SetStatusText(const QString &text);
    void SetAddressText(const QString &text);
    void NavigateActiveTab(const QString &url);
    void NavigateToTypedAddress();
    void OnAddressGo();

    // Settings commands.
    void OnApplicationLook(int id);
    void OnToggleUseNewTab();
    void OnToggleUseWebFilter();
    void OnToggleWholeWhite();

    CAddressCombo *addressCombo() const { return m_wndAddressCombo; }
    QString statusPaneText() const;

signals:
    void commandStatesChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Window creation steps.
    void CreateRibbonBar();
    bool CreateStatusBar();
    bool CreateCaptionBar();
    void ToggleCaptionBar();
    void StartFetchThread();
    void StopFetchThread();
    void ScheduleSave();
    void SaveNow();
    void DestroyWindow();

    QTabWidget *m_tabs = nullptr;
    QLabel *m_statusPane1 = nullptr;
    QLabel *m_statusPane2 = nullptr;
    CaptionBar *m_wndCaptionBar = nullptr;
    CAddressCombo *m_wndAddressCombo = nullptr;
    QTimer m_saveTimer;
    bool m_destroyed = false;

public:
    CHttpThread *m_pFetchThread = nullptr;
    QPoint m_ptGestureStart;
    int m_bRecomShown = 0;
};

} // namespace kestrova
