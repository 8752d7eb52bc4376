#include "frame/caption_bar.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>

#include "res/resource.h"
#include "res/strings.h"
#include "view/address_combo.h"

namespace kestrova {

namespace {
// The 20x20 information picture: a blue disc with a white "i".
QPixmap infoPicture()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 100, 190));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 18, 18);
    p.setPen(QPen(Qt::white, 2.2));
    p.drawLine(QPointF(10, 8.5), QPointF(10, 15));
    p.drawPoint(QPointF(10, 5.5));
    return pm;
}
} // namespace

CaptionBar::CaptionBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("captionBar"));
    setMovable(false);
    setFloatable(false);
    setFixedHeight(28);
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto *picture = new QLabel(this);
    picture->setPixmap(infoPicture());
    picture->setToolTip(res::LoadString(res::IDS_CAPTION_IMAGE_TIP) + QLatin1Char('\n')
                        + res::LoadString(res::IDS_CAPTION_IMAGE_TEXT));
    picture->setContentsMargins(6, 0, 6, 0);
    addWidget(picture);

    m_combo = new CAddressCombo(this);
    m_combo->setObjectName(QStringLiteral("addressCombo"));
    m_combo->setMinimumWidth(365);
    addWidget(m_combo);

    auto *go = new QToolButton(this);
    go->setText(QStringLiteral("이동"));
    go->setToolTip(res::LoadString(res::IDS_CAPTION_BUTTON_TIP));
    go->setObjectName(QStringLiteral("goButton"));
    connect(go, &QToolButton::clicked, this, &CaptionBar::goClicked);
    addWidget(go);
}

void CaptionBar::resizeEvent(QResizeEvent *event)
{
    QToolBar::resizeEvent(event);
    // The address box spans the frame's width less 115 pixels.
    if (m_combo && parentWidget())
        m_combo->setFixedWidth(qMax(100, parentWidget()->width() - 115));
}

} // namespace kestrova
