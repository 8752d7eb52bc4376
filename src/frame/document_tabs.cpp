/*
 * Draws the document tabs as slanted, coloured shapes and keeps a corner menu that lists them.
 * DocumentTabs installs the custom tab bar, which widens each tab to make room for its slant and
 * paints every tab itself. TabColor picks each tab's colour by cycling a fixed table by position,
 * so a tab's colour follows its index, not its page. Close buttons are shown only on the current
 * tab and are set again whenever the current tab changes, a tab moves or a tab closes. The corner
 * menu is rebuilt each time it opens.
 */
#include "frame/document_tabs.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include "platform/ui/visual_manager.h"
#include "res/strings.h"

namespace kestrova {

namespace {

// The tab colours, in turn, of the OneNote style.
const QColor kAutoColors[] = {
    QColor(148, 175, 235), QColor(255, 219, 117), QColor(189, 205, 159), QColor(240, 158, 159),
    QColor(186, 166, 225), QColor(154, 191, 180), QColor(247, 182, 131), QColor(216, 171, 192),
};

// Slanted tabs drawn in their own colours, the active one in front.
class OneNoteTabBar : public QTabBar {
public:
    explicit OneNoteTabBar(QWidget *parent)
        : QTabBar(parent)
    {
        // With no base and no expansion, the bar draws its own bottom border in paintEvent and
        // tabs keep their hinted widths; scroll buttons appear once the tabs no longer fit.
        setDrawBase(false);
        setExpanding(false);
        setElideMode(Qt::ElideRight);
        setUsesScrollButtons(true);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setHeight(qMax(size.height(), 24));
        // The slant is added so the sloping left edge does not cover the text, and the result is
        // capped at 240; e.g. a 24-high tab with a base width of 100 becomes 116.
        size.setWidth(qMin(size.width() + slant(size.height()), 240));
        return size;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const LookColors &colors = CurrentLookColors();
        p.setPen(colors.border);
        p.drawLine(0, height() - 1, width(), height() - 1);
        // Inactive tabs are painted from the highest index down, so each tab's left slope lies
        // over its left neighbour; the current tab is painted last, on top of all.
        for (int i = count() - 1; i >= 0; --i)
            if (i != currentIndex())
                drawTab(p, i, false);
        if (currentIndex() >= 0)
            drawTab(p, currentIndex(), true);
    }

private:
    // Integer arithmetic: a height of 24 or 25 both give 16.
    static int slant(int height) { return height * 2 / 3; }

    void drawTab(QPainter &p, int index, bool active) const
    {
        const QRect r = tabRect(index);
        // Tabs scrolled out of view are skipped.
        if (!r.isValid() || !r.intersects(rect()))
            return;
        const int s = slant(r.height());
        // The active tab starts 2 pixels higher and reaches half a pixel lower than the others, so
        // it stands out from them.
        const qreal top = r.top() + (active ? 1.5 : 3.5);
        const qreal bottom = r.bottom() + (active ? 1.0 : 0.5);
        QPainterPath path;
        // The path starts half a slant left of the rectangle, over the previous tab, then curves
        // up, runs along the top, rounds the top right corner over 3 pixels and drops. It is left
        // open at the bottom, so the outline has no bottom edge.
        path.moveTo(r.left() - s / 2.0, bottom);
        path.cubicTo(r.left() + s * 0.15, bottom, r.left() + s * 0.35, top, r.left() + s * 0.75, top);
        path.lineTo(r.right() - 3, top);
        path.quadTo(r.right(), top, r.right(), top + 3);
        path.lineTo(r.right(), bottom);
        const QColor fill = DocumentTabs::TabColor(index);
        QLinearGradient g(0, top, 0, bottom);
        g.setColorAt(0, fill.lighter(active ? 135 : 120));
        g.setColorAt(1, fill.lighter(active ? 110 : 100));
        p.fillPath(path, g);
        p.setPen(QPen(fill.darker(active ? 170 : 140), 1));
        p.drawPath(path);

        QFont font = p.font();
        font.setBold(active);
        p.setFont(font);
        int right = r.right() - 6;
        // When the close button shows, the text stops 3 pixels before it; otherwise it stops 6
        // pixels before the right edge.
        if (QWidget *close = tabButton(index, QTabBar::RightSide); close && close->isVisible())
            right = close->geometry().left() - 3;
        // The text starts half a slant plus 4 pixels in; e.g. a tab at x 0 with height 24 gives s
        // 16 and text from x 12.
        const QRect textRect(r.left() + s / 2 + 4, r.top(), right - (r.left() + s / 2 + 4), r.height());
        p.setPen(Qt::black);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(tabText(index), Qt::ElideRight, textRect.width()));
    }
};

} // namespace

QColor DocumentTabs::TabColor(int index)
{
    const int n = int(sizeof(kAutoColors) / sizeof(kAutoColors[0]));
    // The double modulo keeps negative indexes in range: with the 8 colours, index 9 gives colour
    // 1 and index -1 gives colour 7.
    return kAutoColors[((index % n) + n) % n];
}

DocumentTabs::DocumentTabs(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("documentTabs"));
    setTabBar(new OneNoteTabBar(this));
    setDocumentMode(true);
    setMovable(true);
    // This gives every tab a close button; updateCloseButtons hides all but the current one.
    setTabsClosable(true);
    setElideMode(Qt::ElideRight);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("documentMenuButton"));
    m_menuButton->setArrowType(Qt::DownArrow);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(new QMenu(m_menuButton));
    // The menu is refilled just before it shows, so it always matches the open tabs.
    connect(m_menuButton->menu(), &QMenu::aboutToShow, this, &DocumentTabs::fillDocumentMenu);
    setCornerWidget(m_menuButton, Qt::TopRightCorner);

    // Button visibility is tied to indexes, so it is applied again when the current tab changes or
    // a tab is moved.
    connect(this, &QTabWidget::currentChanged, this, &DocumentTabs::updateCloseButtons);
    connect(tabBar(), &QTabBar::tabMoved, this, &DocumentTabs::updateCloseButtons);
    connect(this, &QTabWidget::tabCloseRequested, this, &DocumentTabs::CloseTab);
}

void DocumentTabs::CloseTab(int index)
{
    QWidget *page = widget(index);
    if (!page)
        return;
    // The tab goes before its page is closed, and the page is deleted later, from the event loop,
    // not here.
    removeTab(index);
    page->close();
    page->deleteLater();
    // Removing a tab shifts the indexes after it, so visibility is applied again.
    updateCloseButtons();
}

void DocumentTabs::updateCloseButtons()
{
    for (int i = 0; i < count(); ++i) {
        for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
            if (QWidget *button = tabBar()->tabButton(i, side))
                button->setVisible(i == currentIndex());
    }
    // A repaint is needed because where the text ends depends on whether the close button is
    // visible.
    tabBar()->update();
}

void DocumentTabs::fillDocumentMenu()
{
    QMenu *menu = m_menuButton->menu();
    menu->clear();
    for (int i = 0; i < count(); ++i) {
        // Untitled tabs are listed under the program name. The '&' is doubled so it shows as text
        // rather than marking a shortcut key.
        QString title = tabText(i).isEmpty() ? QStringLiteral("Kestrova") : tabText(i);
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = menu->addAction(title);
        action->setCheckable(true);
        action->setChecked(i == currentIndex());
        QWidget *page = widget(i);
        // The page is captured, not the index, and looked up again when the action is chosen. A
        // page no longer in the tabs gives -1 and is ignored.
        connect(action, &QAction::triggered, this, [this, page] {
            const int index = indexOf(page);
            if (index >= 0)
                setCurrentIndex(index);
        });
    }
    // The windows manager is always offered.
    menu->addSeparator();
    QAction *windows = menu->addAction(res::LoadString(res::IDS_WINDOWS_MANAGER));
    windows->setData(131);
    connect(windows, &QAction::triggered, this, &DocumentTabs::windowsManagerRequested);
}

} // namespace kestrova
