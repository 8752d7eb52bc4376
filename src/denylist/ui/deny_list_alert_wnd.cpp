/*
 * Builds the content of the deny-list alert and ties its link to the tab that raised an alert.
 * ShowDenyListAlert wraps a CDenyListAlertWnd in a DesktopAlertWnd and stores the view's window
 * handle in the workspace setting "KestrovaView". OnAlertClick reads that setting back at click
 * time, finds the window and, when it is a DenyBlockImporter, queues its import. The setting holds
 * one handle, so every alert that is still open starts the import in the view of the newest alert.
 */
#include "denylist/ui/deny_list_alert_wnd.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>

#include "platform/ui/dialog_units.h"
#include "denylist/ui/link_button.h"
#include "platform/settings_store.h"
#include "platform/ui/desktop_alert.h"
#include "platform/ui/window_registry.h"

namespace kestrova {
namespace {

const QString kViewSetting = QStringLiteral("KestrovaView");

const QString kLinkText = QStringLiteral(
    " 이 페이지에는 차단 리스트가 포함되어있습니다.\r\n\r\n"
    " 이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요\r\n\r\n"
    " 차단리스트를 추가시키기전, 반드시 댓글이나 추천수등을 확인하신 다음에 차단리스트 추가를 해주시기 바랍니다.\r\n\r\n"
    " 일부 악의적인 사용자가 정상적인 아이디도 차단리스트에 포함시켜 배포시키는 경우가 있으므로, "
    "반드시 차단리스트를 올리는 사용자의 신용을 확인한 다음 차단리스트를 추가해주시기 바랍니다.\r\n\r\n");

} // namespace

CDenyListAlertWnd::CDenyListAlertWnd(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("denyListAlert"));
    setFont(DialogFont());
    const DialogBaseUnits units = BaseUnitsOf(font());
    // The font is set before BaseUnitsOf reads it, so the size and every PlaceControl use the
    // dialog font's base units.
    setFixedSize(MapDialogSize(units, 293, 118));

    auto *title = new QLabel(QStringLiteral("차단리스트 포함 페이지"), this);
    PlaceControl(title, units, 7, 7, 85, 8);
    m_wndLink = new LinkButton(kLinkText, this);
    m_wndLink->setObjectName(QStringLiteral("alertLink"));
    PlaceControl(m_wndLink, units, 11, 28, 274, 82);
    connect(m_wndLink, &LinkButton::clicked, this, &CDenyListAlertWnd::OnAlertClick);
    OnInitDialog();
}

CDenyListAlertWnd::~CDenyListAlertWnd() = default;

void CDenyListAlertWnd::OnInitDialog()
{
    m_wndLink->SetMultilineText(true);
    m_wndLink->SetUnderlineOnHover(true);
}

void CDenyListAlertWnd::OnAlertClick()
{
    // 0, the default, means no alert has stored a view, so there is nothing to reach.
    const int handle = ReadWorkspaceInt(kViewSetting, 0);
    if (handle == 0)
        return;
    // A handle of a closed tab finds nothing, and nothing happens.
    QWidget *view = WindowFromHandle(handle);
    // A live window that is not an importer is ignored.
    auto *importer = dynamic_cast<DenyBlockImporter *>(view);
    if (!importer)
        return;
    // Posted: the import runs after the click has been handled. A view that
    // goes before then takes the call with it.
    QMetaObject::invokeMethod(view, [importer] { importer->OnImportDenyBlock(); }, Qt::QueuedConnection);
}

QWidget *ShowDenyListAlert(QWidget *view, std::function<void(QWidget *alert)> closed)
{
    // Without a view no alert is raised and the stored handle stays as it was.
    if (!view)
        return nullptr;
    auto *alert = new DesktopAlertWnd(view);
    alert->SetAnimationType(DesktopAlertWnd::Animation::Unfold);
    alert->SetAnimationSpeed(20);
    alert->SetTransparency(250);
    alert->SetAutoCloseTime(0);
    alert->SetSmallCaption(false);
    alert->Create(new CDenyListAlertWnd);
    // The owner learns that its alert has closed.
    if (closed)
        QObject::connect(alert, &DesktopAlertWnd::closed, view, [closed, alert] { closed(alert); });
    // Written on each call, so the setting always names the view of the latest alert.
    WriteWorkspaceInt(kViewSetting, WindowHandle(view));
    return alert;
}

} // namespace kestrova
