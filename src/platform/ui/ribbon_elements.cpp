/*
 * Implements the ribbon's elements. RibbonElement holds a command id, a text of the form
 * "label\nkeys", image indices into the strips and the tooltip parts, and forwards commands to its
 * RibbonBar, which Adopt sets. RibbonButton is a QToolButton whose mode, set by whoever places it,
 * chooses both its size hint and its drawing. It can carry sub-items for the application menu and
 * a drop-down copied from a QMenu, whose items are re-decorated from the bar each time they open.
 * The bar pushes checked and enabled states in through UpdateCommandState, and RibbonCheckBox and
 * RibbonLabel cover the other kinds of element.
 */
#include "platform/ui/ribbon_elements.h"

#include <QActionGroup>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <utility>

#include "platform/ui/image_strip.h"
#include "platform/ui/ribbon_bar.h"

namespace kestrova {

namespace {

// Heights of small and large buttons. kArrowWidth is the drop-down arrow's strip, widened by 2 in
// size hints and paint.
constexpr int kSmallHeight = 22;
constexpr int kLargeHeight = 66;
constexpr int kArrowWidth = 9;
constexpr int kLargeLabelTop = 37; // a large button's label, under its 32-pixel icon

QString withoutMnemonics(QString text)
{
    // Doubled ampersands are swapped for a placeholder and single ones removed, then the
    // placeholder becomes one ampersand: "Save && &Close" gives "Save & Close".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A large button's text goes on two lines, broken at the blank nearest the
// middle, so the button stays narrow.
QStringList largeLines(const QString &label)
{
    // Example: "Paste Special Text" has 18 characters, so the middle is 9, with blanks at 5 and
    // 13. Both are 4 away and a tie keeps the first, so the lines are "Paste" and "Special Text".
    // With no blank, the label stays on one line.
    const int middle = int(label.size()) / 2;
    int best = -1;
    for (int i = 0; i < label.size(); ++i)
        if (label.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    if (best < 0)
        return {label};
    return {label.left(best), label.mid(best + 1)};
}

void drawArrow(QPainter &p, const QPointF &center, const QColor &color)
{
    QPolygonF tri;
    // A downward triangle 6 pixels wide and 3 high around the centre.
    tri << center + QPointF(-3, -1.5) << center + QPointF(3, -1.5) << center + QPointF(0, 1.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tri);
    p.restore();
}

} // namespace

QString RibbonToolTipHtml(const QString &title, const QString &description)
{
    auto html = [](QString text) {
        // Line endings are normalised and the text is escaped; white-space:pre keeps line breaks
        // and spacing. The title is bold only when a description follows.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text.toHtmlEscaped();
    };
    if (description.isEmpty())
        return QStringLiteral("<p style='white-space:pre'>") + html(title) + QStringLiteral("</p>");
    return QStringLiteral("<p style='white-space:pre'><b>") + html(title) + QStringLiteral("</b></p>")
           + QStringLiteral("<p style='white-space:pre'>") + html(description) + QStringLiteral("</p>");
}

// --- RibbonElement ---------------------------------------------------------

RibbonElement::RibbonElement(int id, const QString &text, int smallImage, int largeImage)
    : m_id(id)
    , m_text(text)
    , m_smallImage(smallImage)
    , m_largeImage(largeImage)
{
}

QString RibbonElement::label() const
{
    const int lineBreak = int(m_text.indexOf(QLatin1Char('\n')));
    // The label is the text before the first line break; without a break, the whole text is the
    // label.
    return lineBreak < 0 ? m_text : m_text.left(lineBreak);
}

QString RibbonElement::keys() const
{
    // Keys given through SetKeys take precedence over the part of the text after the line break.
    if (!m_keys.isEmpty())
        return m_keys;
    const int lineBreak = int(m_text.indexOf(QLatin1Char('\n')));
    return lineBreak < 0 ? QString() : m_text.mid(lineBreak + 1);
}

void RibbonElement::SetKeys(const QString &keys, const QString &menuKeys)
{
    m_keys = keys;
    m_menuKeys = menuKeys;
}

void RibbonElement::SetToolTipText(const QString &text)
{
    m_toolTip = text;
    applyToolTip();
}

void RibbonElement::SetDescription(const QString &text)
{
    m_description = text;
    applyToolTip();
}

void RibbonElement::applyToolTip()
{
    // An explicit tooltip title takes precedence; otherwise the label with mnemonics removed is
    // used. When both the title and the description are empty, the tooltip is cleared.
    const QString title = m_toolTip.isEmpty() ? withoutMnemonics(label()) : m_toolTip;
    if (title.isEmpty() && m_description.isEmpty())
        widget()->setToolTip(QString());
    else
        widget()->setToolTip(RibbonToolTipHtml(title, m_description));
}

// Elements without pictures ignore the strips; RibbonButton overrides this.
void RibbonElement::SetImages(const ImageStrip &, const ImageStrip &)
{
}

void RibbonElement::sendCommand(int id)
{
    // Without a bar, that is before Adopt, the command is dropped.
    if (m_bar)
        m_bar->SendCommand(id);
}

// --- RibbonButton ----------------------------------------------------------

RibbonButton::RibbonButton(int id, const QString &text, int smallImage, int largeImage, bool alwaysLarge)
    : RibbonElement(id, text, smallImage, largeImage)
    , m_alwaysLarge(alwaysLarge)
{
    QToolButton::setText(text);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // The mode starts from isLargeButton(); the bar, the application menu or the tabs row may
    // change it when they place the button.
    SetMode(isLargeButton() ? RibbonButtonMode::Large : RibbonButtonMode::Small);
    connect(this, &QToolButton::clicked, this, &RibbonButton::onClicked);
    applyToolTip();
}

RibbonButton::RibbonButton(int id, const QString &text, const QIcon &icon)
    : RibbonButton(id, text)
{
    // A fixed icon serves both sizes and is kept when SetImages is called later.
    m_smallIcon = icon;
    m_largeIcon = icon;
    m_fixedIcon = true;
}

RibbonButton::~RibbonButton() = default;

void RibbonButton::SetMode(RibbonButtonMode mode)
{
    m_mode = mode;
    // updateGeometry makes the layout ask for sizeHint again, since each mode has its own size.
    updateGeometry();
    update();
}

void RibbonButton::SetImages(const ImageStrip &small, const ImageStrip &large)
{
    if (m_fixedIcon)
        return;
    m_smallIcon = small.icon(m_smallImage);
    m_largeIcon = large.icon(m_largeImage);
    // A large button without a large picture shows its small one.
    if (m_largeIcon.isNull())
        m_largeIcon = m_smallIcon;
    update();
}

void RibbonButton::SetMenu(const QMenu *menu, bool defaultCommand, bool rightAlign)
{
    // Any earlier copy is deleted first; a null menu leaves the button without a drop-down.
    delete m_menu;
    m_menu = nullptr;
    m_defaultCommand = defaultCommand;
    m_rightAlign = rightAlign;
    if (!menu)
        return;
    m_menu = new QMenu(this);
    // Copies the items: ids, texts, separators and sub-menus. Items of an
    // exclusive group in the source keep showing radio marks.
    std::function<void(const QMenu *, QMenu *)> copy = [&](const QMenu *from, QMenu *to) {
        // There is one exclusive group per copied menu level, and it collects every item that sat
        // in any exclusive group at that level of the source.
        QActionGroup *group = nullptr;
        for (QAction *source : from->actions()) {
            if (source->isSeparator()) {
                to->addSeparator();
            } else if (source->menu()) {
                QMenu *sub = to->addMenu(source->text());
                // Sub-menu entries get data -1, so decorateMenu's id check passes over them and
                // MenuImage sees -1 for them.
                sub->menuAction()->setData(-1);
                // Each copied sub-menu is decorated when it opens, just like the top menu.
                connect(sub, &QMenu::aboutToShow, this, [this, sub] { decorateMenu(sub); });
                copy(source->menu(), sub);
            } else {
                QAction *action = to->addAction(source->icon(), source->text());
                action->setData(source->data());
                action->setCheckable(source->isCheckable());
                action->setToolTip(source->toolTip());
                if (source->actionGroup() && source->actionGroup()->isExclusive()) {
                    if (!group) {
                        group = new QActionGroup(to);
                        group->setExclusive(true);
                    }
                    group->addAction(action);
                }
                // An item without data converts to 0, which the bar's SendCommand ignores.
                const int commandId = source->data().toInt();
                connect(action, &QAction::triggered, this, [this, commandId] { sendCommand(commandId); });
            }
        }
    };
    copy(menu, m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { decorateMenu(m_menu); });
    // Releases the pressed look set by ShowDropDown when the menu closes.
    connect(m_menu, &QMenu::aboutToHide, this, [this] { setDown(false); });
    updateGeometry();
}

void RibbonButton::decorateMenu(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        // Without a bar, the items keep their copied icons and states.
        if (m_bar) {
            const QIcon icon = m_bar->MenuImage(action);
            if (!icon.isNull())
                action->setIcon(icon);
            const int commandId = action->data().toInt();
            if (!action->menu() && commandId > 0) {
                action->setEnabled(m_bar->IsCommandEnabled(commandId));
                const bool checked = m_bar->IsCommandChecked(commandId);
                // An item the bar reports checked becomes checkable so the mark shows; a checkable
                // item is unchecked when the bar says so.
                if (checked || action->isCheckable()) {
                    action->setCheckable(true);
                    action->setChecked(checked);
                }
            }
        }
    }
}

void RibbonButton::ShowDropDown()
{
    if (!m_menu)
        return;
    decorateMenu(m_menu);
    setDown(true);
    QPoint pos = mapToGlobal(QPoint(0, height()));
    // Right alignment puts the menu's right edge at the button's right edge: a 60-pixel button at
    // global x 100 with a 150-pixel menu opens at x 10.
    if (m_rightAlign)
        pos.rx() = mapToGlobal(QPoint(width(), 0)).x() - m_menu->sizeHint().width();
    m_menu->popup(pos);
}

bool RibbonButton::isMenuPart(const QPoint &pos) const
{
    if (!m_menu)
        return false;
    // Without a default command, the whole button opens the menu.
    if (!m_defaultCommand)
        return true;
    // Large buttons split at the label's top (y 37). Other buttons split at the arrow strip, the
    // last 15 pixels; on a 60-pixel button that is x 45 and beyond.
    if (m_mode == RibbonButtonMode::Large)
        return pos.y() >= kLargeLabelTop;
    return pos.x() >= width() - (kArrowWidth + 6);
}

void RibbonButton::mousePressEvent(QMouseEvent *event)
{
    // Recorded before the base handler, because clicked is emitted later, on release, and
    // onClicked reads this flag.
    m_pressOnMenuPart = isMenuPart(event->position().toPoint());
    QToolButton::mousePressEvent(event);
}

void RibbonButton::onClicked()
{
    // A click by the keyboard or the accessibility bus runs the command.
    const bool menuPart = std::exchange(m_pressOnMenuPart, false);
    // A split button's main part runs the command; its arrow part, or any part of a menu-only
    // button, opens the drop-down.
    if (m_menu && (!m_defaultCommand || menuPart)) {
        ShowDropDown();
        return;
    }
    // An application-menu entry with sub-items and id 0 has no command of its own, so clicking it
    // does nothing.
    if (!m_subItems.isEmpty() && m_id == 0)
        return;
    sendCommand(m_id);
}

void RibbonButton::AddSubItem(RibbonElement *item)
{
    m_subItems.append(item);
}

void RibbonButton::UpdateCommandState(const std::function<bool(int)> &checked,
                                      const std::function<bool(int)> &enabled)
{
    // A button that only opens its menu stays usable whatever its id's state.
    if (m_id > 0 && !(m_menu && !m_defaultCommand) && enabled)
        setEnabled(enabled(m_id));
    // The check state is applied only to checkable buttons, and only for ids above zero.
    if (m_id > 0 && checked && isCheckable())
        setChecked(checked(m_id));
}

QIcon RibbonButton::iconForMode() const
{
    switch (m_mode) {
    case RibbonButtonMode::Large:
    case RibbonButtonMode::MenuEntry:
    case RibbonButtonMode::MenuSubEntry:
        // Large mode and the application-menu modes prefer the large picture and fall back to the
        // small one.
        return m_largeIcon.isNull() ? m_smallIcon : m_largeIcon;
    default:
        return m_smallIcon;
    }
}

QSize RibbonButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString shown = withoutMnemonics(label());
    const int arrow = m_menu ? kArrowWidth + 2 : 0;
    switch (m_mode) {
    case RibbonButtonMode::Large: {
        int w = 34;
        for (const QString &line : largeLines(shown))
            w = qMax(w, fm.horizontalAdvance(line));
        return QSize(qMax(42, w + 10 + (m_menu && largeLines(shown).size() > 1 ? arrow : 0)), kLargeHeight);
    }
    case RibbonButtonMode::Small: {
        const int iconW = m_smallIcon.isNull() ? 0 : 16 + 4;
        const int textW = shown.isEmpty() ? 0 : fm.horizontalAdvance(shown);
        // Small mode: 6 padding, 20 for an icon and its gap, the text, 11 for an arrow and 6
        // padding; a 40-pixel text with an icon and a menu gives 83 by 22.
        return QSize(6 + iconW + textW + arrow + 6, kSmallHeight);
    }
    case RibbonButtonMode::IconOnly:
        return QSize(22 + arrow, kSmallHeight);
    case RibbonButtonMode::TextOnly:
        return QSize(8 + fm.horizontalAdvance(shown) + arrow + 8, kSmallHeight);
    case RibbonButtonMode::MenuEntry:
        return QSize(qMax(180, 48 + fm.horizontalAdvance(shown) + 24), 40);
    case RibbonButtonMode::MenuSubEntry: {
        QFont bold = font();
        bold.setBold(true);
        // A sub-entry's height fits a bold title and each description line: two lines with
        // 16-pixel fonts give 8 + 16 + 32 + 6 = 62, and it is never under 40.
        const int lines = qMax(1, int(m_description.count(QLatin1Char('\n'))) + 1);
        return QSize(300, qMax(40, 8 + QFontMetrics(bold).height() + lines * fm.height() + 6));
    }
    case RibbonButtonMode::BottomButton:
        return QSize(8 + 16 + 4 + fm.horizontalAdvance(shown) + 10, 24);
    }
    return QToolButton::sizeHint();
}

void RibbonButton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    // The application menu listens to this to switch its right pane.
    emit hovered();
}

void RibbonButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // Always drawn in the auto-raise state; hover is added only while the button is enabled, and
    // the sunken state while it is pressed.
    opt.state |= QStyle::State_AutoRaise;
    if (underMouse() && isEnabled())
        opt.state |= QStyle::State_MouseOver;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);

    const QIcon::Mode iconMode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QColor textColor = isEnabled() ? palette().color(QPalette::ButtonText)
                                         : palette().color(QPalette::Disabled, QPalette::ButtonText);
    p.setPen(textColor);
    const QString shown = label();
    const int flags = Qt::TextShowMnemonic | Qt::AlignVCenter;
    const QRect r = rect();
    const int arrow = m_menu ? kArrowWidth + 2 : 0;

    switch (m_mode) {
    case RibbonButtonMode::Large: {
        const QIcon icon = iconForMode();
        if (!icon.isNull())
            icon.paint(&p, QRect((r.width() - 32) / 2, 3, 32, 32), Qt::AlignCenter, iconMode);
        const QStringList lines = largeLines(shown);
        const int lineH = fontMetrics().height();
        int y = kLargeLabelTop;
        for (int i = 0; i < lines.size(); ++i, y += lineH) {
            QRect lineRect(2, y, r.width() - 4, lineH);
            // On a two-line label, the last line gives up the arrow's width and the arrow follows
            // that line's text; a one-line label gets the arrow centred under it.
            if (m_menu && i == lines.size() - 1 && lines.size() > 1)
                lineRect.setRight(lineRect.right() - arrow);
            style()->drawItemText(&p, lineRect, flags | Qt::AlignHCenter, palette(), isEnabled(), lines.at(i),
                                  QPalette::ButtonText);
        }
        if (m_menu) {
            if (lines.size() > 1)
                drawArrow(p, QPointF(r.width() / 2.0 + fontMetrics().horizontalAdvance(lines.last()) / 2.0 + 3,
                                     y - lineH / 2.0),
                          textColor);
            else
                drawArrow(p, QPointF(r.width() / 2.0, y + lineH / 2.0 - 2), textColor);
        }
        break;
    }
    case RibbonButtonMode::Small:
    case RibbonButtonMode::IconOnly:
    case RibbonButtonMode::TextOnly:
    case RibbonButtonMode::BottomButton: {
        // Text-only buttons start at 8 and never draw the icon. Other modes draw a 16-pixel icon
        // at 4 and move the text 20 on, and a small button without an icon shifts its text by 2.
        int x = m_mode == RibbonButtonMode::TextOnly ? 8 : 4;
        const QIcon icon = iconForMode();
        if (m_mode != RibbonButtonMode::TextOnly && !icon.isNull()) {
            icon.paint(&p, QRect(x, (r.height() - 16) / 2, 16, 16), Qt::AlignCenter, iconMode);
            x += 20;
        } else if (m_mode == RibbonButtonMode::Small) {
            x += 2;
        }
        // Icon-only buttons skip the text, and the text area stops before the arrow strip.
        if (m_mode != RibbonButtonMode::IconOnly)
            style()->drawItemText(&p, QRect(x, 0, r.width() - x - arrow, r.height()), flags | Qt::AlignLeft,
                                  palette(), isEnabled(), shown, QPalette::ButtonText);
        if (m_menu)
            drawArrow(p, QPointF(r.width() - 7, r.height() / 2.0 + 1), textColor);
        break;
    }
    case RibbonButtonMode::MenuEntry: {
        const QIcon icon = iconForMode();
        if (!icon.isNull())
            icon.paint(&p, QRect(6, (r.height() - 32) / 2, 32, 32), Qt::AlignCenter, iconMode);
        // The text starts at 46, right of the 32-pixel icon, and leaves 16 pixels at the right for
        // the sub-menu arrow.
        style()->drawItemText(&p, QRect(46, 0, r.width() - 46 - 16, r.height()), flags | Qt::AlignLeft, palette(),
                              isEnabled(), shown, QPalette::ButtonText);
        if (!m_subItems.isEmpty()) {
            // The sub-menu arrow points right, in its own part of the entry.
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(textColor);
            const QPointF c(r.width() - 9, r.height() / 2.0);
            p.drawPolygon(QPolygonF() << c + QPointF(-2, -4) << c + QPointF(-2, 4) << c + QPointF(2, 0));
            p.restore();
        }
        break;
    }
    case RibbonButtonMode::MenuSubEntry: {
        const QIcon icon = iconForMode();
        if (!icon.isNull())
            icon.paint(&p, QRect(6, 6, 32, 32), Qt::AlignCenter, iconMode);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const int titleH = QFontMetrics(bold).height();
        style()->drawItemText(&p, QRect(46, 5, r.width() - 50, titleH), Qt::TextShowMnemonic | Qt::AlignLeft,
                              palette(), isEnabled(), shown, QPalette::ButtonText);
        p.setFont(font());
        QString description = m_description;
        description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The description sits under the bold title, in the normal font restored just above, and
        // wraps to the width.
        p.drawText(QRect(46, 5 + titleH + 2, r.width() - 50, r.height() - titleH - 8),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, description);
        break;
    }
    }
}

// --- RibbonCheckBox --------------------------------------------------------

RibbonCheckBox::RibbonCheckBox(int id, const QString &text)
    : QCheckBox(text)
    , RibbonElement(id, text, -1, -1)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kSmallHeight);
    // A click sends the command. With a bar attached, the refresh in SendCommand then sets the box
    // from the checked provider, so the provider decides the final state.
    connect(this, &QCheckBox::clicked, this, [this] { sendCommand(m_id); });
    applyToolTip();
}

void RibbonCheckBox::UpdateCommandState(const std::function<bool(int)> &checked,
                                        const std::function<bool(int)> &enabled)
{
    // Unlike in RibbonButton, the states are applied for any id, including 0.
    if (checked)
        setChecked(checked(m_id));
    if (enabled)
        setEnabled(enabled(m_id));
}

// --- RibbonLabel -------------------------------------------------------------

RibbonLabel::RibbonLabel(const QString &text)
    : QLabel(text)
    , RibbonElement(0, text, -1, -1)
{
    // A label carries id 0 and no pictures; it only shows its text in bold with 8-by-4 margins.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setContentsMargins(8, 4, 8, 4);
}

} // namespace kestrova
