/*
 * Implements the captionless bordered pop-up. The client widget is kept filling the frame's
 * contents rectangle after every size change. When dragging is enabled, a left-button press
 * records a grab offset, each move keeps to that offset, and the release clears it.
 */
#include "side_windows/bordered_popup.h"

#include <QMouseEvent>

namespace kestrova {

BorderedPopup::BorderedPopup(QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_client = new QWidget(this);
    // contentsRect excludes the 1-pixel border, so the client starts inside it. SetWindowSize and
    // resizeEvent repeat this step after every size change.
    m_client->setGeometry(contentsRect());
}

void BorderedPopup::SetWindowSize(const QSize &size)
{
    resize(size);
    m_client->setGeometry(contentsRect());
}

void BorderedPopup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_client->setGeometry(contentsRect());
}

void BorderedPopup::mousePressEvent(QMouseEvent *event)
{
    if (!m_draggable || event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    // The offset keeps the grabbed point under the cursor. With the window at (100,100) and a
    // press at (130,110), the offset is (30,10), so a move to (200,150) places the window at
    // (170,140).
    m_grabOffset = event->globalPosition().toPoint() - pos();
    event->accept();
}

void BorderedPopup::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grabOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_grabOffset);
        event->accept();
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void BorderedPopup::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_grabOffset && event->button() == Qt::LeftButton) {
        m_grabOffset.reset();
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

} // namespace kestrova
