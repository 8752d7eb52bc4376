/*
 * Builds one tab's recommended-best tag, a white, draggable window that shows without taking
 * focus. It passes hovers and moves to its RecomWindows, which owns the shared list.
 */
#include "side_windows/dlg_new_recom.h"

#include <QLabel>
#include <QMouseEvent>

#include "platform/ui/dialog_units.h"
#include "side_windows/recom_windows.h"

namespace kestrova {

CDlgNewRecom::CDlgNewRecom(RecomWindows *windows)
    : BorderedPopup(windows->owner())
    , m_windows(windows)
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
    // The size is 82 by 15 dialog units, turned into pixels with the dialog font's base units, so
    // the tag scales with that font.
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
    // A move with the left button down is a drag, not a hover, so it does not drop the list.
    if (!(event->buttons() & Qt::LeftButton))
        OnHover();
}

void CDlgNewRecom::OnHover()
{
    if (m_windows)
        m_windows->ShowListUnder(geometry());
}

void CDlgNewRecom::moveEvent(QMoveEvent *event)
{
    BorderedPopup::moveEvent(event);
    if (m_windows)
        m_windows->FollowTag(geometry());
}

} // namespace kestrova
