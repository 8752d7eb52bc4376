/*
 * The constructor places the picture, the address box and the go button at fixed positions.
 * Afterwards only the go button moves, kept at the right edge on every resize. The address box
 * changes width only through SetAddressWidth, and paintEvent draws the band beneath them all.
 */
#include "frame/caption_bar.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

#include "platform/ui/ribbon_elements.h"
#include "platform/ui/visual_manager.h"
#include "res/bitmaps.h"
#include "res/resource.h"
#include "res/strings.h"
#include "frame/address_combo.h"

namespace kestrova {

namespace {
constexpr int kAddressHeight = 20;
} // namespace

CaptionBar::CaptionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("captionBar"));
    setFixedHeight(kHeight);
    setContextMenuPolicy(Qt::PreventContextMenu);

    // The picture on the left, white counting as transparent, not stretched.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("captionBarPicture"));
    QPixmap picture = res::LoadBitmap(res::IDB_CAPTION_INFO);
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // The image is converted to ARGB32 first so it has an alpha channel. Each fully opaque pure
    // white pixel then becomes transparent, while other pixels keep their colour and alpha.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0x00FFFFFF) == 0x00FFFFFF && qAlpha(image.pixel(x, y)) == 255)
                image.setPixel(x, y, qRgba(255, 255, 255, 0));
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_picture->setToolTip(RibbonToolTipHtml(res::LoadString(res::IDS_CAPTION_IMAGE_TIP),
                                            res::LoadString(res::IDS_CAPTION_IMAGE_TEXT)));
    // Centred vertically: (28 - 20) / 2 = 4.
    m_picture->setGeometry(8, (kHeight - 20) / 2, 20, 20);

    m_combo = new CAddressCombo(this);
    m_combo->setObjectName(QStringLiteral("addressCombo"));
    m_combo->setProperty("controlId", res::ID_ADDRESS_COMBO);
    m_combo->setFixedHeight(kAddressHeight);
    // The list below the box fills the rest of the 400 pixels.
    m_combo->setMaxVisibleItems(qMax(1, (kAddressDropDownHeight - kAddressHeight) / 18));
    // The box spans x 35 to 400 (365 wide) at y 4 until the frame calls SetAddressWidth.
    m_combo->setGeometry(kAddressLeft, kAddressTop, kAddressInitialRight - kAddressLeft, kAddressHeight);

    m_go = new QToolButton(this);
    m_go->setObjectName(QStringLiteral("goButton"));
    m_go->setProperty("commandId", res::ID_ADDRESS_GO);
    m_go->setText(QStringLiteral("이동"));
    m_go->setAutoRaise(true);
    // The button takes no focus, so clicking it leaves keyboard focus where it was.
    m_go->setFocusPolicy(Qt::NoFocus);
    m_go->setToolTip(RibbonToolTipHtml(res::LoadString(res::IDS_CAPTION_BUTTON_TIP), {}));
    m_go->setFixedHeight(kAddressHeight + 2);
    connect(m_go, &QToolButton::clicked, this, &CaptionBar::goClicked);
    // The bar's width is not final yet; resizeEvent places the button again.
    placeGoButton();
}

void CaptionBar::SetAddressWidth(int width)
{
    // A negative width is taken as 0.
    m_combo->setGeometry(m_combo->x(), m_combo->y(), qMax(0, width), m_combo->height());
}

QSize CaptionBar::sizeHint() const
{
    // 480 wide: the address box's initial right edge plus 80 for the button.
    return QSize(kAddressInitialRight + 80, kHeight);
}

QSize CaptionBar::minimumSizeHint() const
{
    return QSize(0, kHeight);
}

void CaptionBar::placeGoButton()
{
    const QSize size = m_go->sizeHint();
    // The button's right edge sits 8 pixels in from the bar's. With its 22-pixel height, y = (28 -
    // 22) / 2 = 3.
    m_go->setGeometry(width() - size.width() - 8, (kHeight - m_go->height()) / 2, size.width(), m_go->height());
}

void CaptionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeGoButton();
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    // A message bar: a light band with a line under it.
    const LookColors &colors = CurrentLookColors();
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, colors.frameLight.lighter(104));
    g.setColorAt(1, colors.panel);
    p.fillRect(rect(), g);
    p.setPen(colors.border);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace kestrova
