#include "frame/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "view/kestrova_doc.h"
#include "frame/caption_bar.h"
#include "frame/child_frame.h"
#include "frame/document_tabs.h"
#include "frame/download_status.h"
#include "frame/page_commands.h"
#include "frame/window_placement.h"
#include "net/list_page_fetch.h"
#include "frame/status_pane.h"
#include "platform/settings_store.h"
#include "platform/workspace.h"
#include "platform/ui/visual_manager.h"
#include "res/resource.h"
#include "res/strings.h"
#include "frame/address_combo.h"
#include "view/kestrova_view.h"
#include "side_windows/recom_windows.h"

namespace kestrova {

CMainFrame::CMainFrame(Workspace &workspace, const CFavoritesManager *favorites)
    : m_workspace(workspace)
    , m_favorites(favorites)
{
    // The settings; the deny list follows in LoadFrame.
    m_workspace.Load();
    m_recom = new RecomWindows(this, [this](const QString &url) { NavigateActiveTab(url); });
    ConnectDenyList();
    CreateCommands();
}

CMainFrame::~CMainFrame()
{
    disconnect(&m_denyList, nullptr, this, nullptr);
    // The application-wide filter calls into the frame: it goes before the
    // widget parts of the frame are torn down (they send events as they go).
    delete m_preTranslate;
    m_preTranslate = nullptr;
}

bool CMainFrame::LoadFrame(const std::function<bool()> &firstDocument)
{
    setWindowTitle(res::LoadString(res::IDS_APP_TITLE));
    RestoreWindowPlacement(this, QSize(1200, 850));
    m_pageCommands = new PageCommands(this);
    m_downloads = new DownloadStatus(this);

    // Apply the stored look exactly as the command does (the value is written back).
    OnApplicationLook(m_workspace.applicationLook());

    // The document area; the caption bar goes above it.
    auto *tabs = new DocumentTabs(this);
    m_tabs = tabs;
    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tabs, 1);
    setCentralWidget(client);
    connect(tabs, &DocumentTabs::windowsManagerRequested, this, [this] { OnCommand(res::ID_WINDOW_MANAGER); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &CMainFrame::ShowActiveTab);

    // The first tab's page loads while the rest is built: nothing of it shows
    // before the window does, and the bars catch up with it below.
    if (firstDocument && !firstDocument())
        return false;
    // The deny list, its profiles and its extras load on a thread of their
    // own while the window is built and the first page loads; whatever uses
    // the list first waits for them (KestrovaStores::LoadInBackground).
    m_denyList.load();

    // The favorites menu comes before the ribbon, which takes its items.
    BuildFavoritesMenu();
    CreateRibbonBar();
    if (!CreateStatusBar())
        return false;
    // Entries whose time ran out leave once the list is loaded, and as their
    // time comes; the status bar says so.
    connect(&m_denyList, &DenyListServices::entriesExpired, this, [this](int count) {
        SetStatusText(QStringLiteral("기한이 지난 차단 %1개를 목록에서 뺐습니다.").arg(count));
    });
    if (!CreateCaptionBar())
        return false;
    m_denyList.startFetchThread(std::chrono::seconds(m_workspace.fetchDeadline()));
    // The frame's keys, and mouse gestures over the whole window, the pages included.
    LoadAccelerators();
    InstallPreTranslate();
    if (activeView())
        ShowActiveTab();
    return true;
}

void CMainFrame::ShowActiveTab()
{
    // The new tab's address replaces whatever the box held.
    CKestrovaView *view = activeView();
    if (view)
        view->ShowAddress(true);
    else
        SetAddressText(QString(), true);
    SetDenyCountText(view ? filter::DenyCountText(view->denyCount()) : QString());
    UpdateCaption();
    emit commandStatesChanged();
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    if (!bar)
        return false;
    // Pane 120 is as wide as a 186-character text needs.
    m_statusPane1 = new StatusPane(res::LoadString(res::IDS_STATUS_PANE1), 186, bar);
    m_statusPane1->setObjectName(QStringLiteral("pane120"));
    m_statusPane2 = new StatusPane(res::LoadString(res::IDS_STATUS_PANE2), 0, bar);
    m_statusPane2->setObjectName(QStringLiteral("pane121"));
    m_denyCountPane = new StatusPane(QString(), 0, bar);
    m_denyCountPane->setObjectName(QStringLiteral("paneDenyCount"));
    m_denyCountPane->hide();
    // Shown while the deny list's files do not hold the list (main_frame_deny_list.cpp).
    m_unsavedPane = new StatusPane(QStringLiteral("차단 리스트 저장 안 됨"), 0, bar);
    m_unsavedPane->setObjectName(QStringLiteral("paneDenyListUnsaved"));
    m_unsavedPane->setVisible(!m_denyList.isSaved());
    connect(this, &CMainFrame::denyListSaved, m_unsavedPane, &QWidget::setHidden);
    if (!m_earlyStatusText.isEmpty())
        m_statusPane1->setText(std::exchange(m_earlyStatusText, QString()));
    bar->addWidget(m_statusPane1);
    bar->addPermanentWidget(m_unsavedPane);
    bar->addPermanentWidget(m_denyCountPane);
    bar->addPermanentWidget(m_statusPane2);
    return true;
}

bool CMainFrame::CreateCaptionBar()
{
    auto *column = centralWidget() ? qobject_cast<QVBoxLayout *>(centralWidget()->layout()) : nullptr;
    if (!column)
        return false;
    m_wndCaptionBar = new CaptionBar(centralWidget());
    column->insertWidget(0, m_wndCaptionBar);
    m_wndAddressCombo = m_wndCaptionBar->addressCombo();
    connect(m_wndAddressCombo, &CAddressCombo::goRequested, this, &CMainFrame::OnAddressGo);
    // The address box's font: 12 pixels high, face "굴림" (substituted where not installed).
    QFont font(QStringLiteral("굴림"));
    font.setPixelSize(12);
    m_wndAddressCombo->setFont(font);
    connect(m_wndCaptionBar, &CaptionBar::goClicked, this, [this] { OnCommand(res::ID_ADDRESS_GO); });
    m_wndCaptionBar->SetAddressWidth(width() - 115);
    return true;
}

void CMainFrame::ToggleCaptionBar()
{
    if (m_wndCaptionBar)
        m_wndCaptionBar->setVisible(m_wndCaptionBar->isHidden());
}

QString CMainFrame::statusPaneText() const
{
    return m_statusPane1 ? m_statusPane1->text() : QString();
}

void CMainFrame::SetStatusText(const QString &text)
{
    if (text.isEmpty())
        return;
    if (!m_statusPane1) {
        m_earlyStatusText = text; // the first tab starts before the bars
        return;
    }
    m_statusPane1->setText(text);
}

QString CMainFrame::denyCountPaneText() const
{
    return m_denyCountPane ? m_denyCountPane->text() : QString();
}

void CMainFrame::SetDenyCountText(const QString &text)
{
    if (!m_denyCountPane)
        return;
    m_denyCountPane->setText(text);
    m_denyCountPane->setVisible(!text.isEmpty());
}

void CMainFrame::SetAddressText(const QString &text, bool replaceTyped)
{
    if (m_wndAddressCombo)
        m_wndAddressCombo->ShowAddress(text, replaceTyped);
}

void CMainFrame::UpdateCaption()
{
    const CChildFrame *child = activeChildFrame();
    const QString title = child && child->GetActiveDocument() ? child->GetActiveDocument()->GetTitle() : QString();
    const QString app = res::LoadString(res::IDS_APP_TITLE);
    setWindowTitle(title.isEmpty() ? app : title + QStringLiteral(" - ") + app);
}

bool CMainFrame::OnFileNew()
{
    auto *child = new CChildFrame(this);
    const int index = m_tabs->addTab(child, QString());
    m_tabs->setCurrentIndex(index);
    AttachTabContextMenu(child);
    child->GetActiveView()->OnInitialUpdate();
    // A new tab starts with the page in front, not the address box.
    child->GetActiveView()->FocusPage();
    return true;
}

QList<CChildFrame *> CMainFrame::childFrames() const
{
    QList<CChildFrame *> frames;
    for (int i = 0; m_tabs && i < m_tabs->count(); ++i)
        if (auto *child = qobject_cast<CChildFrame *>(m_tabs->widget(i)))
            frames << child;
    return frames;
}

CChildFrame *CMainFrame::activeChildFrame() const
{
    return m_tabs ? qobject_cast<CChildFrame *>(m_tabs->currentWidget()) : nullptr;
}

CKestrovaView *CMainFrame::activeView() const
{
    CChildFrame *child = activeChildFrame();
    return child ? child->GetActiveView() : nullptr;
}

void CMainFrame::NavigateActiveTab(const QString &url)
{
    if (CKestrovaView *view = activeView())
        view->Navigate2(url);
}

void CMainFrame::NavigateToTypedAddress()
{
    if (!m_wndAddressCombo)
        return;
    const QString text = m_wndAddressCombo->currentText();
    CKestrovaView *view = activeView();
    // With no tab open there is nothing to navigate, and the text is not kept.
    if (!view)
        return;
    // Confirmed: the page takes the focus, and the box shows where it ends up.
    m_wndAddressCombo->ConfirmEdit();
    view->Navigate2(text);
    m_wndAddressCombo->addItem(text);
    view->FocusPage();
}

void CMainFrame::OnAddressGo()
{
    NavigateToTypedAddress();
}

void CMainFrame::OnApplicationLook(int id)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyVisualLook(id);
    update();
    m_workspace.setApplicationLook(id);
    QGuiApplication::restoreOverrideCursor();
}

void CMainFrame::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_denyList.shutDown();
    // The tabs' list fetches end with the window; none may outlive the program.
    ListPageFetch::AbortAllAndWait(std::chrono::milliseconds(1000));
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // Running downloads end only when the reader agrees.
    if (!m_destroyed && m_downloads && !m_downloads->ConfirmClose()) {
        event->ignore();
        return;
    }
    if (!m_destroyed)
        SaveWindowPlacement(this);
    DestroyWindow();
    QMainWindow::closeEvent(event);
}

} // namespace kestrova
