/*
 * Draws a clickable text as a link whose look follows three flags: multiline, underline-on-hover,
 * and the hover state that enter and leave events set. DisplayText and TextFlags are shared by
 * sizeHint and paintEvent, so the size asked for matches what is drawn. Each setter calls
 * update(), and SetMultilineText also calls updateGeometry() because the size hint changes with
 * it.
 */
#include "denylist/ui/link_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kestrova {

LinkButton::LinkButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

LinkButton::~LinkButton() = default;

void LinkButton::SetMultilineText(bool on)
{
    m_multiline = on;
    updateGeometry();
    update();
}

void LinkButton::SetUnderlineOnHover(bool on)
{
    m_underlineOnHover = on;
    update();
}

QString LinkButton::DisplayText() const
{
    QString shown = text();
    // CR LF pairs become LF first, so a single-line button turns each pair into one space, not
    // two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!m_multiline)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

int LinkButton::TextFlags() const
{
    return Qt::AlignLeft | Qt::AlignTop | (m_multiline ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QSize LinkButton::sizeHint() const
{
    // Wrapped text is measured at 400 pixels wide, and a single line at 10000 so it is never
    // broken. The 4 extra pixels match the 2-pixel inset that paintEvent draws inside.
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, m_multiline ? 400 : 10000, 10000),
                                                    TextFlags(), DisplayText());
    return bounds.size() + QSize(4, 4);
}

void LinkButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont linkFont = font();
    // By default the text is underlined only while hovered; with SetUnderlineOnHover(false) it is
    // always underlined.
    linkFont.setUnderline(!m_underlineOnHover || m_hovered);
    painter.setFont(linkFont);
    // While the button is held down, the visited-link colour shows.
    painter.setPen(palette().color(isDown() ? QPalette::LinkVisited : QPalette::Link));
    painter.drawText(rect().adjusted(2, 2, -2, -2), TextFlags(), DisplayText());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace kestrova
