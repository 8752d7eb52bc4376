#include "windows/dlg_new_recom.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/dialog_units.h"
#include "frame/main_frame.h"
#include "windows/dlg_exp_recom.h"
#include "windows/recom_rules.h"

namespace kestrova {

CDlgNewRecom::CDlgNewRecom(CMainFrame *frame)
    : BorderedPopup(frame)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CDlgNewRecom"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetDraggable(true);
    // Every move over the tag is a hover, as every mouse move is a hit test.
    setMouseTracking(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    const QFont font = DialogFont();
    const DialogBaseUnits units = BaseUnitsOf(font);
    SetWindowSize(MapDialogSize(units, 82, 15));
    m_label = new QLabel(QStringLiteral("최신 추천"), client());
    m_label->setFont(font);
    // The text is part of the tag's draggable, hoverable area.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceControl(m_label, units, 3, 3, 35, 8);
}

void CDlgNewRecom::enterEvent(QEnterEvent *event)
{
    BorderedPopup::enterEvent(event);
    OnHover();
}

void CDlgNewRecom::mouseMoveEvent(QMouseEvent *event)
{
    BorderedPopup::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        OnHover();
}

void CDlgNewRecom::OnHover()
{
    CMainFrame *frame = m_pFrame;
    if (!frame || frame->m_bRecomShown == 1)
        return;
    // Without a list window (another tab closed it) the tag only drags.
    auto *list = qobject_cast<CDlgExpRecom *>(frame->m_pRecomWnd.data());
    if (!list)
        return;
    list->RefreshIfDue();
    list->move(RecomListTopLeft(geometry()));
    list->show();
    list->raise();
    frame->m_bRecomShown = 1;
}

void CDlgNewRecom::moveEvent(QMoveEvent *event)
{
    BorderedPopup::moveEvent(event);
    CMainFrame *frame = m_pFrame;
    if (!frame || frame->m_bRecomShown != 1 || !frame->m_pRecomWnd)
        return;
    frame->m_pRecomWnd->move(RecomListTopLeft(geometry()));
    frame->m_pRecomWnd->show();
}

} // namespace kestrova
