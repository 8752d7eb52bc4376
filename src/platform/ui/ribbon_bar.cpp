/*
 * Lays out the ribbon as three fixed rows: quick access (26 pixels), tabs (24) and the stacked
 * category panels (98), 148 pixels in all, with the application button floated over the first two.
 * Every element placed anywhere goes through Adopt into m_elements, the one list that FindElements
 * and RefreshCommandStates walk. Elements report clicks through SendCommand, which closes pop-ups,
 * emits commandTriggered and then re-reads states from the owner's checked and enabled functions.
 * The same refresh runs on show and on a 300 ms timer while the bar is visible, and a look change
 * repaints every child.
 */
#include "platform/ui/ribbon_bar.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

#include "platform/ui/ribbon_application_menu.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/ribbon_panel.h"
#include "platform/ui/visual_manager.h"

namespace kestrova {

namespace {

// Row heights; the bar's fixed height is their sum. kApplicationButtonRoom indents the first two
// rows so the floating application button does not cover their contents.
constexpr int kQuickAccessHeight = 26;
constexpr int kTabRowHeight = 24;
constexpr int kCategoryHeight = 98;
constexpr int kApplicationButtonRoom = 54;
// The check marks of the ribbon follow the owner's state at this pace while
// the window shows (the command-state signal refreshes them at once).
constexpr int kIdleRefreshMs = 300;

// A category's tab: flat until selected, then drawn joined to the panels.
class RibbonTabButton : public QToolButton {
public:
    explicit RibbonTabButton(const QString &text, QWidget *parent)
        : QToolButton(parent)
    {
        setText(text);
        setCheckable(true);
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(kTabRowHeight);
    }
    QSize sizeHint() const override
    {
        QString shown = text();
        shown.remove(QLatin1Char('&'));
        // Measures the text without its mnemonic ampersand, plus 28 pixels of padding; "&Home" is
        // measured as "Home".
        return QSize(fontMetrics().horizontalAdvance(shown) + 28, kTabRowHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const LookColors &colors = CurrentLookColors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half-pixel insets align the antialiased outline with pixel edges. The bottom is pushed
        // one pixel past the widget, so the outline is clipped there and the tab stays open toward
        // the panels.
        const QRectF r = QRectF(rect()).adjusted(0.5, 2.5, -0.5, 1);
        if (isChecked() || underMouse()) {
            QPainterPath path;
            path.addRoundedRect(r, 3, 3);
            p.fillPath(path, isChecked() ? colors.panel : colors.frameLight);
            p.setPen(colors.border);
            p.drawPath(path);
        }
        QStyleOption opt;
        opt.initFrom(this);
        QPalette pal = palette();
        // A selected tab sits on the panel colour, so its text is black; other tabs use the look's
        // text colour.
        pal.setColor(QPalette::ButtonText, isChecked() ? QColor(Qt::black) : colors.text);
        style()->drawItemText(&p, rect().adjusted(0, 2, 0, 0), Qt::AlignCenter | Qt::TextShowMnemonic, pal, true,
                              text(), QPalette::ButtonText);
    }
};

} // namespace

RibbonBar::RibbonBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbonBar"));
    setFixedHeight(kQuickAccessHeight + kTabRowHeight + kCategoryHeight);
    setAttribute(Qt::WA_StyledBackground, false);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    m_quickAccess = new QWidget(this);
    m_quickAccess->setFixedHeight(kQuickAccessHeight);
    m_quickAccessRow = new QHBoxLayout(m_quickAccess);
    // The left margin leaves room for the application button, and quick access buttons are later
    // inserted before the trailing stretch.
    m_quickAccessRow->setContentsMargins(kApplicationButtonRoom, 2, 4, 2);
    m_quickAccessRow->setSpacing(1);
    m_quickAccessRow->addStretch(1);
    rows->addWidget(m_quickAccess);

    m_tabRow = new QWidget(this);
    m_tabRow->setFixedHeight(kTabRowHeight);
    auto *tabRow = new QHBoxLayout(m_tabRow);
    tabRow->setContentsMargins(kApplicationButtonRoom, 0, 4, 0);
    tabRow->setSpacing(2);
    // Tab buttons go on the left, then a stretch, then the elements from AddToTabs on the right.
    m_tabButtons = new QHBoxLayout;
    m_tabButtons->setSpacing(2);
    tabRow->addLayout(m_tabButtons);
    tabRow->addStretch(1);
    m_tabRight = new QHBoxLayout;
    m_tabRight->setSpacing(1);
    tabRow->addLayout(m_tabRight);
    rows->addWidget(m_tabRow);
    // In an exclusive group, checking one tab unchecks the others; the button ids equal category
    // indices.
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);

    m_categoryStack = new QStackedWidget(this);
    m_categoryStack->setFixedHeight(kCategoryHeight);
    rows->addWidget(m_categoryStack);

    // The timer runs only between showEvent and hideEvent.
    m_idleRefresh.setInterval(kIdleRefreshMs);
    connect(&m_idleRefresh, &QTimer::timeout, this, &RibbonBar::RefreshCommandStates);
    connect(VisualLookNotifier::instance(), &VisualLookNotifier::lookChanged, this, &RibbonBar::onLookChanged);
}

RibbonBar::~RibbonBar()
{
    // Stops the refresh and drops the element list before the child widgets are destroyed by the
    // QWidget destructor.
    m_idleRefresh.stop();
    m_elements.clear();
}

RibbonApplicationButton *RibbonBar::SetApplicationButton(const QPixmap &picture, const QString &text,
                                                         const QString &toolTip, const QSize &size)
{
    // Replacing the button deletes the previous one; deleting a null pointer does nothing.
    delete m_appButton;
    m_appButton = new RibbonApplicationButton(picture, this);
    m_appButton->setObjectName(QStringLiteral("ribbonApplicationButton"));
    m_appButton->SetRibbonText(text);
    m_appButton->SetToolTipText(toolTip);
    m_appButton->setFixedSize(size);
    connect(m_appButton, &QToolButton::clicked, this, &RibbonBar::ShowApplicationMenu);
    const QString keys = m_appButton->keys();
    if (!keys.isEmpty()) {
        // A key tip of "F" becomes Alt+F, which opens the application menu the same way a click
        // does.
        auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + keys.toUpper()), this);
        connect(shortcut, &QShortcut::activated, this, &RibbonBar::ShowApplicationMenu);
    }
    placeApplicationButton();
    m_appButton->show();
    m_appButton->raise();
    return m_appButton;
}

void RibbonBar::placeApplicationButton()
{
    if (m_appButton)
        m_appButton->move(4, qMax(0, (kQuickAccessHeight + kTabRowHeight - m_appButton->height()) / 2));
}

RibbonApplicationMenu *RibbonBar::AddMainCategory(const QString &name, const ImageStrip &small,
                                                  const ImageStrip &large)
{
    // Only the first call creates the menu; later calls return it and ignore their arguments.
    if (!m_appMenu)
        m_appMenu = new RibbonApplicationMenu(name, small, large, this);
    return m_appMenu;
}

void RibbonBar::ShowApplicationMenu()
{
    if (!m_appMenu)
        return;
    // The menu opens 6 pixels above the button's bottom edge, so it overlaps the button; without a
    // button it opens under the tab row.
    const QPoint at = m_appButton ? m_appButton->mapToGlobal(QPoint(0, m_appButton->height() - 6))
                                  : mapToGlobal(QPoint(0, kQuickAccessHeight + kTabRowHeight));
    m_appMenu->Popup(at);
}

RibbonCategory *RibbonBar::AddCategory(const QString &name, const ImageStrip &small, const ImageStrip &large)
{
    auto *category = new RibbonCategory(name, small, large, this);
    m_categories.append(category);
    m_categoryStack->addWidget(category);
    auto *tab = new RibbonTabButton(name, m_tabRow);
    tab->setObjectName(QStringLiteral("ribbonCategoryTab"));
    // The tab's id is the category's index, which matches its page in the stack.
    m_tabGroup->addButton(tab, int(m_categories.size()) - 1);
    m_tabButtons->addWidget(tab);
    connect(tab, &QToolButton::clicked, this, [this, category] { SetActiveCategory(category); });
    // The first category added becomes the active one.
    if (m_categories.size() == 1)
        SetActiveCategory(category);
    return category;
}

RibbonCategory *RibbonBar::activeCategory() const
{
    return qobject_cast<RibbonCategory *>(m_categoryStack->currentWidget());
}

void RibbonBar::SetActiveCategory(RibbonCategory *category)
{
    // Unknown or null categories are ignored; otherwise the stack page and the tab with the same
    // index are selected together.
    const int index = int(m_categories.indexOf(category));
    if (index < 0)
        return;
    m_categoryStack->setCurrentIndex(index);
    if (QAbstractButton *tab = m_tabGroup->button(index))
        tab->setChecked(true);
}

void RibbonBar::AddToTabs(RibbonElement *element)
{
    m_tabElements.append(element);
    Adopt(element);
    if (auto *button = dynamic_cast<RibbonButton *>(element))
        button->SetMode(button->label().isEmpty() ? RibbonButtonMode::IconOnly : RibbonButtonMode::TextOnly);
    // Adopt may already have parked a parentless widget on the bar, hidden; this moves it into the
    // tab row and shows it.
    element->widget()->setParent(m_tabRow);
    m_tabRight->addWidget(element->widget());
    element->widget()->show();
    const QString keys = element->keys();
    if (!keys.isEmpty()) {
        auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + keys.toUpper()), this);
        QWidget *target = element->widget();
        // The shortcut clicks the element's widget only when it is a button, and the connection
        // ends when that widget is destroyed.
        connect(shortcut, &QShortcut::activated, target, [target] {
            if (auto *button = qobject_cast<QAbstractButton *>(target))
                button->click();
        });
    }
}

void RibbonBar::SetQuickAccessCommands(const QList<int> &ids)
{
    // Old quick access buttons are removed from m_elements before deletion, so FindElements and
    // refreshes no longer reach them.
    for (RibbonButton *button : std::as_const(m_quickAccessButtons)) {
        m_elements.removeAll(button);
        delete button;
    }
    m_quickAccessButtons.clear();
    m_quickAccessIds = ids;
    for (int id : ids) {
        QIcon icon;
        QString text;
        // The picture and text come from the first RibbonButton with the id, in adoption order.
        // With none, the button gets no icon and an empty text.
        for (RibbonElement *element : FindElements(id)) {
            auto *source = dynamic_cast<RibbonButton *>(element);
            if (!source)
                continue;
            icon = source->smallIcon();
            text = source->label();
            break;
        }
        // The icon constructor fixes the picture, so later SetImages calls leave it alone.
        auto *button = new RibbonButton(id, text, icon);
        button->setParent(m_quickAccess);
        button->SetMode(RibbonButtonMode::IconOnly);
        text.remove(QLatin1Char('&'));
        button->setToolTip(RibbonToolTipHtml(text, {}));
        Adopt(button);
        // Each button is inserted before the trailing stretch, which keeps the commands in the
        // order of ids.
        m_quickAccessRow->insertWidget(m_quickAccessRow->count() - 1, button);
        m_quickAccessButtons.append(button);
    }
}

QList<RibbonElement *> RibbonBar::FindElements(int id) const
{
    QList<RibbonElement *> found;
    for (RibbonElement *element : m_elements)
        if (element->id() == id)
            found.append(element);
    return found;
}

void RibbonBar::SetCommandStateProvider(std::function<bool(int)> checked, std::function<bool(int)> enabled)
{
    m_checked = std::move(checked);
    m_enabled = std::move(enabled);
    RefreshCommandStates();
}

bool RibbonBar::IsCommandChecked(int id) const
{
    // Without a provider, nothing is checked and everything is enabled.
    return m_checked ? m_checked(id) : false;
}

bool RibbonBar::IsCommandEnabled(int id) const
{
    return m_enabled ? m_enabled(id) : true;
}

void RibbonBar::SetMenuImageHook(std::function<QIcon(const QAction *)> hook)
{
    m_menuImageHook = std::move(hook);
}

QIcon RibbonBar::MenuImage(const QAction *action) const
{
    return m_menuImageHook ? m_menuImageHook(action) : QIcon();
}

void RibbonBar::Adopt(RibbonElement *element)
{
    // Null elements and elements already registered are skipped, so adopting one twice has no
    // effect.
    if (!element || m_elements.contains(element))
        return;
    element->SetBar(this);
    m_elements.append(element);
    // Sub-items wait for their page; until then the bar keeps their widgets.
    if (!element->widget()->parent()) {
        element->widget()->setParent(this);
        element->widget()->hide();
    }
    // The new element takes the current states at once, without waiting for the next refresh.
    element->UpdateCommandState(m_checked, m_enabled);
}

void RibbonBar::SendCommand(int id)
{
    // Ids of zero or below carry no command, as with a drop-down item that has no data.
    if (id <= 0)
        return;
    // The application menu is hidden and each panel is asked to hide its pop-up before the signal
    // is emitted. States are re-read afterwards to show the command's effect.
    if (m_appMenu && m_appMenu->isVisible())
        m_appMenu->hide();
    for (RibbonCategory *category : std::as_const(m_categories))
        for (RibbonPanel *panel : category->panels())
            panel->HidePopup();
    emit commandTriggered(id);
    RefreshCommandStates();
}

void RibbonBar::RefreshCommandStates()
{
    for (RibbonElement *element : std::as_const(m_elements))
        element->UpdateCommandState(m_checked, m_enabled);
}

void RibbonBar::paintEvent(QPaintEvent *)
{
    const LookColors &colors = CurrentLookColors();
    QPainter p(this);
    const int top = kQuickAccessHeight + kTabRowHeight;
    QLinearGradient g(0, 0, 0, top);
    g.setColorAt(0, colors.frameLight);
    g.setColorAt(1, colors.frame);
    p.fillRect(QRect(0, 0, width(), top), g);
    QLinearGradient body(0, top, 0, height());
    body.setColorAt(0, colors.panel.lighter(103));
    body.setColorAt(1, colors.frame);
    p.fillRect(QRect(0, top, width(), height() - top), body);
    p.setPen(colors.border);
    p.drawLine(0, top, width(), top);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void RibbonBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeApplicationButton();
}

void RibbonBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    RefreshCommandStates();
    m_idleRefresh.start();
}

void RibbonBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_idleRefresh.stop();
}

void RibbonBar::onLookChanged()
{
    update();
    // Repaints the bar, every child widget and the application menu, so painting picks up the
    // current look colours.
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
    if (m_appMenu)
        m_appMenu->update();
}

} // namespace kestrova
