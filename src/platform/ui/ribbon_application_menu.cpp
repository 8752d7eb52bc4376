/*
 * Draws the round application button and builds the pop-up menu it opens. The menu is a frameless
 * popup frame with three areas: a left column of entries, a stacked right pane, and a bottom row.
 * The right pane shows either the recent-documents page or a lazily built page of the hovered
 * entry's sub-items. Every element added gets the menu's image strips, is registered with the
 * ribbon bar and has its button mode set for its area. Popup resets the pane and refreshes command
 * states before showing, and typed letters or digits pick entries by key tip or mnemonic.
 */
#include "platform/ui/ribbon_application_menu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/visual_manager.h"

namespace kestrova {

// --- RibbonApplicationButton ---------------------------------------------------

RibbonApplicationButton::RibbonApplicationButton(const QPixmap &picture, QWidget *parent)
    : QToolButton(parent)
    , m_picture(picture)
{
    setFixedSize(45, 45);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
}

QString RibbonApplicationButton::keys() const
{
    // Keys are whatever follows the first line break: "File\nF" gives "F", and text without a
    // break gives none.
    const int lineBreak = int(m_text.indexOf(QLatin1Char('\n')));
    return lineBreak < 0 ? QString() : m_text.mid(lineBreak + 1);
}

void RibbonApplicationButton::SetToolTipText(const QString &text)
{
    m_toolTip = text;
    // The raw text is kept for toolTipText(); the widget's own tooltip gets the HTML form with no
    // description.
    setToolTip(RibbonToolTipHtml(text, {}));
}

void RibbonApplicationButton::paintEvent(QPaintEvent *)
{
    // A round glass button in the look's colours with the picture in its middle.
    const LookColors &colors = CurrentLookColors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // The gradient's centre sits a quarter of the height below the middle, with a radius of 0.6 of
    // the width, so the brightest colour falls below the middle.
    QRadialGradient g(r.center() + QPointF(0, r.height() * 0.25), r.width() * 0.6);
    // Hover or press switches the two inner stops to fixed warm colours; the rim stop and the
    // outline stay in the look's border colour.
    const bool hot = underMouse() || isDown();
    g.setColorAt(0, hot ? QColor(255, 236, 160) : colors.frameLight.lighter(105));
    g.setColorAt(0.7, hot ? QColor(250, 190, 80) : colors.frame);
    g.setColorAt(1, colors.border);
    p.setPen(QPen(colors.border.darker(120), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    QPainterPath shine;
    // A translucent white highlight over roughly the upper half, inset 4 pixels at each side.
    shine.addEllipse(QRectF(r.left() + 4, r.top() + 2, r.width() - 8, r.height() * 0.48));
    p.fillPath(shine, QColor(255, 255, 255, 70));
    if (!m_picture.isNull())
        p.drawPixmap(QPointF(r.center().x() - m_picture.width() / 2.0, r.center().y() - m_picture.height() / 2.0),
                     m_picture);
}

// --- RibbonApplicationMenu -------------------------------------------------------

RibbonApplicationMenu::RibbonApplicationMenu(const QString &name, const ImageStrip &small, const ImageStrip &large,
                                             RibbonBar *bar)
    : QFrame(bar, Qt::Popup)
    , m_name(name)
    , m_small(small)
    , m_large(large)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("ribbonApplicationMenu"));
    setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    auto *body = new QHBoxLayout;
    body->setSpacing(2);
    auto *columnHost = new QFrame(this);
    columnHost->setObjectName(QStringLiteral("applicationMenuColumn"));
    columnHost->setAutoFillBackground(true);
    columnHost->setBackgroundRole(QPalette::Base);
    // The column ends in a stretch, and entries and separators are inserted before it (count() -
    // 1), so they stay packed at the top in the order added.
    m_column = new QVBoxLayout(columnHost);
    m_column->setContentsMargins(2, 2, 2, 2);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    body->addWidget(columnHost);

    m_rightPane = new QStackedWidget(this);
    m_rightPane->setAutoFillBackground(true);
    m_rightPane->setBackgroundRole(QPalette::Base);
    m_recentPage = new QWidget;
    auto *recent = new QVBoxLayout(m_recentPage);
    recent->setContentsMargins(8, 6, 8, 6);
    m_recentTitle = new QLabel(m_recentPage);
    QFont bold = m_recentTitle->font();
    bold.setBold(true);
    m_recentTitle->setFont(bold);
    recent->addWidget(m_recentTitle);
    auto *rule = new QFrame(m_recentPage);
    rule->setFrameShape(QFrame::HLine);
    recent->addWidget(rule);
    recent->addStretch(1);
    m_rightPane->addWidget(m_recentPage);
    // Hidden until a recent list is added or an entry's sub-items are shown.
    m_rightPane->hide();
    body->addWidget(m_rightPane, 1);
    outer->addLayout(body, 1);

    // The bottom row starts with a stretch, so bottom buttons line up at the right end.
    m_bottomRow = new QHBoxLayout;
    m_bottomRow->addStretch(1);
    outer->addLayout(m_bottomRow);
}

void RibbonApplicationMenu::Add(RibbonElement *element)
{
    m_items.append(element);
    element->SetImages(m_small, m_large);
    // Adopt registers the element for command routing, gives it the bar and pushes the current
    // command state into it.
    m_bar->Adopt(element);
    if (auto *button = dynamic_cast<RibbonButton *>(element)) {
        button->SetMode(RibbonButtonMode::MenuEntry);
        // Sub-items present now are registered at once; ones added later are registered when the
        // entry's page is first built.
        adoptSubItems(button);
        connect(button, &RibbonButton::hovered, this, [this, button] {
            // Hovering an entry without sub-items brings back the recent-documents page.
            ShowSubItemsOf(button->subItems().isEmpty() ? nullptr : button);
        });
    }
    m_column->insertWidget(m_column->count() - 1, element->widget());
    element->widget()->show();
}

void RibbonApplicationMenu::adoptSubItems(RibbonButton *entry)
{
    // Adopt ignores elements it already holds, so repeating this for an entry only reapplies the
    // images and the sub-entry mode.
    for (RibbonElement *sub : entry->subItems()) {
        sub->SetImages(m_small, m_large);
        m_bar->Adopt(sub);
        if (auto *subButton = dynamic_cast<RibbonButton *>(sub))
            subButton->SetMode(RibbonButtonMode::MenuSubEntry);
    }
}

void RibbonApplicationMenu::AddSeparator()
{
    // A null item marks the separator, so items() lines up with the column's order.
    m_items.append(nullptr);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_column->insertWidget(m_column->count() - 1, line);
}

void RibbonApplicationMenu::AddRecentFilesList(const QString &label, int width)
{
    m_recentLabel = label;
    m_recentWidth = width;
    m_recentTitle->setText(label);
    // Both the page and the stack get the width as a minimum, so the pane keeps it whichever page
    // is current.
    m_recentPage->setMinimumWidth(width);
    m_rightPane->setMinimumWidth(width);
    m_rightPane->show();
}

void RibbonApplicationMenu::AddToBottom(RibbonElement *element)
{
    m_bottom.append(element);
    element->SetImages(m_small, m_large);
    m_bar->Adopt(element);
    if (auto *button = dynamic_cast<RibbonButton *>(element))
        button->SetMode(RibbonButtonMode::BottomButton);
    m_bottomRow->addWidget(element->widget());
    element->widget()->show();
}

void RibbonApplicationMenu::ShowSubItemsOf(RibbonButton *entry)
{
    m_shownFor = entry;
    if (!entry) {
        // Null selects the recent page without changing whether the pane is shown.
        m_rightPane->setCurrentWidget(m_recentPage);
        return;
    }
    // Each entry has one page, built on first use and cached; sub-items added to the entry after
    // that are not placed on it.
    QWidget *page = m_subPages.value(entry);
    if (!page) {
        adoptSubItems(entry); // items added after the entry itself
        page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        for (RibbonElement *sub : entry->subItems()) {
            // Adding the widget to the layout moves it from the bar, where Adopt parked it hidden,
            // onto the page.
            layout->addWidget(sub->widget());
            sub->widget()->show();
        }
        layout->addStretch(1);
        m_rightPane->addWidget(page);
        m_subPages.insert(entry, page);
    }
    // The pane is shown even when no recent list was added, because the sub-items need it.
    m_rightPane->show();
    m_rightPane->setCurrentWidget(page);
}

void RibbonApplicationMenu::Popup(const QPoint &globalPos)
{
    // Each opening starts on the recent page and with fresh enabled and check states.
    ShowSubItemsOf(nullptr);
    m_bar->RefreshCommandStates();
    adjustSize();
    move(globalPos);
    show();
}

void RibbonApplicationMenu::keyPressEvent(QKeyEvent *event)
{
    // Only the key's text counts, lowercased; keys with no text or a non-alphanumeric first
    // character fall through to QFrame.
    const QString typed = event->text().toLower();
    if (!typed.isEmpty() && typed.at(0).isLetterOrNumber()) {
        QList<RibbonElement *> all = m_items + m_bottom;
        // The sub-items on show are searched first, then the column (separators are null and
        // skipped), then the bottom row.
        if (m_shownFor)
            all = m_shownFor->subItems() + all;
        for (RibbonElement *element : all) {
            auto *button = element ? dynamic_cast<RibbonButton *>(element) : nullptr;
            if (!button || !button->isEnabled())
                continue;
            // The key tip opens the item; the sub-menu key tip shows its sub-items.
            if (!button->menuKeys().isEmpty() && button->menuKeys().toLower() == typed) {
                ShowSubItemsOf(button);
                return;
            }
            const QString label = button->label();
            const int amp = int(label.indexOf(QLatin1Char('&')));
            // The fallback mnemonic is the character after the first ampersand: "&Open" with "o"
            // typed. It is used only when the button has no key tip.
            const QString mnemonic = amp >= 0 && amp + 1 < label.size() ? label.mid(amp + 1, 1).toLower() : QString();
            // The whole typed text is compared with the whole key tip, so a key tip of two
            // characters matches no single key press.
            if (button->keys().toLower() == typed || (button->keys().isEmpty() && mnemonic == typed)) {
                button->click();
                return;
            }
        }
    }
    QFrame::keyPressEvent(event);
}

void RibbonApplicationMenu::paintEvent(QPaintEvent *)
{
    const LookColors &colors = CurrentLookColors();
    QPainter p(this);
    // A vertical gradient runs from the look's light frame colour to its frame colour, with a
    // one-pixel border drawn inside the rectangle.
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, colors.frameLight);
    g.setColorAt(1, colors.frame);
    p.fillRect(rect(), g);
    p.setPen(colors.border);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kestrova
