#include "frame/document_tabs.h"

#include <QMenu>
#include <QTabBar>
#include <QToolButton>

namespace kestrova {

DocumentTabs::DocumentTabs(QWidget *parent)
    : QTabWidget(parent)
{
    setDocumentMode(true);
    setMovable(true);
    setTabsClosable(true);
    setElideMode(Qt::ElideRight);
    tabBar()->setExpanding(false);
    tabBar()->setUsesScrollButtons(true);
    setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 4px 14px; margin-right: -6px; border: 1px solid #8ea4c1;"
        " border-top-left-radius: 6px; border-top-right-radius: 10px; background: #dbe7f5; max-width: 220px; }"
        "QTabBar::tab:selected { background: white; border-bottom-color: white; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"));

    m_menuButton = new QToolButton(this);
    m_menuButton->setArrowType(Qt::DownArrow);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(new QMenu(m_menuButton));
    connect(m_menuButton->menu(), &QMenu::aboutToShow, this, &DocumentTabs::fillDocumentMenu);
    setCornerWidget(m_menuButton, Qt::TopRightCorner);

    connect(this, &QTabWidget::currentChanged, this, &DocumentTabs::updateCloseButtons);
    connect(tabBar(), &QTabBar::tabMoved, this, &DocumentTabs::updateCloseButtons);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        QWidget *page = widget(index);
        removeTab(index);
        if (page) {
            page->close();
            page->deleteLater();
        }
    });
}

void DocumentTabs::updateCloseButtons()
{
    for (int i = 0; i < count(); ++i) {
        for (auto side : {QTabBar::LeftSide, QTabBar::RightSide})
            if (QWidget *button = tabBar()->tabButton(i, side))
                button->setVisible(i == currentIndex());
    }
}

void DocumentTabs::fillDocumentMenu()
{
    QMenu *menu = m_menuButton->menu();
    menu->clear();
    for (int i = 0; i < count(); ++i) {
        QAction *action = menu->addAction(tabText(i).isEmpty() ? QStringLiteral("Kestrova") : tabText(i));
        action->setCheckable(true);
        action->setChecked(i == currentIndex());
        connect(action, &QAction::triggered, this, [this, i] { setCurrentIndex(i); });
    }
}

} // namespace kestrova
