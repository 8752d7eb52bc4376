// Our ribbon widgets on their own: commands sent by clicks, drop-downs that
// are not default commands, right-aligned menus, check marks that follow the
// owner's state, panels folding when the row is narrow, key tips.
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/ribbon_application_menu.h"
#include "platform/ui/ribbon_bar.h"
#include "platform/ui/ribbon_elements.h"
#include "platform/ui/ribbon_panel.h"
#include "platform/ui/visual_manager.h"
#include "wait_until.h"
#include "window_exposed.h"

using namespace kestrova;
using kestrova::test::IsExposed;
using kestrova::test::WaitUntil;

namespace {

// Builds an image strip of `count` square cells of `size` pixels placed side by side; for example,
// strip(14, 16) gives a 224x16 pixmap cut into 16x16 cells. The solid fill means every cell is a
// non-null image.
ImageStrip strip(int count, int size)
{
    QPixmap pm(count * size, size);
    pm.fill(Qt::darkBlue);
    return ImageStrip(pm, QSize(size, size));
}

class RibbonBarTest : public ::testing::Test {
protected:
    // Builds one category with one panel holding a large button (id 100), a small button (101) and
    // a check box (102). `large` is given a large image and is expected in Large mode, while
    // `small`, built without one, is expected in Small mode.
    void SetUp() override
    {
        window.resize(900, 200);
        bar = new RibbonBar(&window);
        category = bar->AddCategory(QStringLiteral("&Home"), strip(14, 16), strip(11, 32));
        panel = category->AddPanel(QStringLiteral("보기"), QIcon());
        large = new RibbonButton(100, QStringLiteral("크게 보기"), 0, 2);
        small = new RibbonButton(101, QStringLiteral("작게"), 1);
        check = new RibbonCheckBox(102, QStringLiteral("켜기"));
        panel->Add(large);
        panel->Add(small);
        panel->Add(check);
        // The provider plays the owner by reading `checked`; an id missing from the hash reports
        // false. Tests change the hash to change the owner's state.
        bar->SetCommandStateProvider([this](int id) { return checked.value(id, false); }, nullptr);
        // The geometry is set after the panel is filled, so the bar spans the window's 900 pixels
        // at whatever height its contents gave it.
        bar->setGeometry(0, 0, 900, bar->height());
        window.show();
        // Clicks and visibility checks need a mapped window, so setup fails early if the window
        // never shows.
        ASSERT_TRUE(WaitUntil([&] { return IsExposed(&window); }));
    }
    void TearDown() override
    {
        // activePopupWidget returns the topmost pop-up, so the loop closes them one by one until
        // none is left. Otherwise a menu left open by one test would catch the next test's input.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    QWidget window;
    RibbonBar *bar = nullptr;
    RibbonCategory *category = nullptr;
    RibbonPanel *panel = nullptr;
    RibbonButton *large = nullptr;
    RibbonButton *small = nullptr;
    RibbonCheckBox *check = nullptr;
    QHash<int, bool> checked;
};

TEST_F(RibbonBarTest, ClicksSendTheElementsIds)
{
    // Each click emits commandTriggered once, with the element's id as the first argument, in
    // click order.
    QSignalSpy sent(bar, &RibbonBar::commandTriggered);
    QTest::mouseClick(large, Qt::LeftButton);
    QTest::mouseClick(small, Qt::LeftButton);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0][0].toInt(), 100);
    EXPECT_EQ(sent[1][0].toInt(), 101);
    EXPECT_EQ(sent[2][0].toInt(), 102);
    EXPECT_EQ(large->mode(), RibbonButtonMode::Large);
    EXPECT_EQ(small->mode(), RibbonButtonMode::Small);
    EXPECT_FALSE(large->largeIcon().isNull());
    EXPECT_EQ(bar->FindElements(101), (QList<RibbonElement *>{small}));
}

TEST_F(RibbonBarTest, CheckMarksFollowTheOwnerNotTheClick)
{
    QSignalSpy sent(bar, &RibbonBar::commandTriggered);
    // Clicking emits the command but does not set the check mark itself.
    QTest::mouseClick(check, Qt::LeftButton);
    // The owner did not change its state: the mark stays off.
    EXPECT_FALSE(check->isChecked());
    checked[102] = true;
    // An explicit refresh pulls every state from the provider, so the mark now shows 102 as
    // checked.
    bar->RefreshCommandStates();
    EXPECT_TRUE(check->isChecked());
    // The idle refresh catches a change nobody announced.
    checked[102] = false;
    EXPECT_TRUE(WaitUntil([&] { return !check->isChecked(); }));
}

// A drop-down button whose menu is not a default command opens a copy of the source menu on click
// and sends nothing. Triggering an item of the copy sends the id held in the source action's data.
TEST_F(RibbonBarTest, DropDownThatIsNotADefaultCommandOnlyOpens)
{
    QMenu source;
    QAction *a = source.addAction(QStringLiteral("첫째"));
    a->setData(3584);
    QMenu *sub = source.addMenu(QStringLiteral("폴더"));
    sub->addAction(QStringLiteral("둘째"))->setData(3585);
    auto *dropDown = new RibbonButton(200, QStringLiteral("즐겨찾기"), 0, 10, true);
    dropDown->SetMenu(&source, false, false);
    panel->Add(dropDown);
    QSignalSpy sent(bar, &RibbonBar::commandTriggered);

    QTest::mouseClick(dropDown, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dropDown->dropDownMenu()->isVisible(); }));
    EXPECT_TRUE(sent.isEmpty());
    // The copy keeps the ids, texts and the sub-menu.
    const QList<QAction *> items = dropDown->dropDownMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("첫째"));
    ASSERT_NE(items[1]->menu(), nullptr);
    EXPECT_EQ(items[1]->menu()->title(), QStringLiteral("폴더"));
    // The sub-menu's first item was given data 3585, so that id is the one expected below.
    items[1]->menu()->actions().at(0)->trigger();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 3585);
}

TEST_F(RibbonBarTest, RightAlignedMenuEndsUnderTheButtonsRightEdge)
{
    QMenu source;
    auto *group = new QActionGroup(&source);
    for (int id : {215, 216, 217, 218}) {
        QAction *action = source.addAction(QStringLiteral("Office 2007 (Style %1)").arg(id));
        action->setData(id);
        action->setCheckable(true);
        group->addAction(action);
    }
    auto *style = new RibbonButton(0, QStringLiteral("Style"));
    // Judging by this test, a true third argument aligns the menu's right edge with the button's
    // right edge.
    style->SetMenu(&source, false, true);
    bar->AddToTabs(style);
    // This is set before the click, so the menu's radio marks are read from the owner when it
    // opens; 217 is the third action, at index 2.
    checked[217] = true;
    QTest::mouseClick(style, Qt::LeftButton);
    QMenu *menu = style->dropDownMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // QRect::right() is left + width - 1, so the +1 turns it into the exclusive edge compared with
    // the button's global right x.
    EXPECT_EQ(menu->geometry().right() + 1, style->mapToGlobal(QPoint(style->width(), 0)).x());
    // The radio mark sits on the item the owner reports.
    EXPECT_TRUE(menu->actions().at(2)->isChecked());
    EXPECT_FALSE(menu->actions().at(0)->isChecked());
    EXPECT_TRUE(menu->actions().at(2)->actionGroup() && menu->actions().at(2)->actionGroup()->isExclusive());
}

TEST_F(RibbonBarTest, TooltipsKeepTheirTextAndShowItsLines)
{
    small->SetToolTipText(QStringLiteral("첫 줄\r\n\r\n<셋째> 줄"));
    // The raw text is kept unchanged, while the shown tool tip turns CRLF into LF and escapes the
    // angle brackets.
    EXPECT_EQ(small->toolTipText(), QStringLiteral("첫 줄\r\n\r\n<셋째> 줄"));
    EXPECT_TRUE(small->toolTip().contains(QStringLiteral("첫 줄\n\n&lt;셋째&gt; 줄")));
    small->SetDescription(QStringLiteral("설명"));
    EXPECT_TRUE(small->toolTip().contains(QStringLiteral("<b>첫 줄")));
    EXPECT_TRUE(small->toolTip().contains(QStringLiteral("설명")));
}

TEST_F(RibbonBarTest, PanelsFoldFromTheRightWhenTheRowIsNarrow)
{
    RibbonPanel *second = category->AddPanel(QStringLiteral("둘째"), QIcon());
    for (int i = 0; i < 6; ++i)
        second->Add(new RibbonButton(300 + i, QStringLiteral("큰 단추 %1").arg(i), 0, 1));
    bar->setFixedWidth(900);
    QApplication::processEvents();
    category->FitPanels();
    EXPECT_FALSE(panel->isCollapsed());
    EXPECT_FALSE(second->isCollapsed());

    // The width fits the first panel unfolded, the second folded, and 40 pixels to spare, so only
    // the rightmost panel should fold.
    bar->setFixedWidth(panel->fullWidth() + second->collapsedWidth() + 40);
    // Lets the resize be delivered before FitPanels measures the row.
    QApplication::processEvents();
    category->FitPanels();
    EXPECT_FALSE(panel->isCollapsed());
    ASSERT_TRUE(second->isCollapsed());
    // The folded panel opens its elements in a pop-up; a command closes it
    // and the elements come back.
    QTest::mouseClick(second->collapsedButton(), Qt::LeftButton);
    // Id 302 is the third button of the second panel; its widget is looked up through the bar
    // because folding moves it.
    auto *inside = qobject_cast<RibbonButton *>(bar->FindElements(302).value(0)->widget());
    ASSERT_TRUE(WaitUntil([&] { return inside->isVisible(); }));
    // While the pop-up is open, the button lives in a separate top-level window.
    EXPECT_NE(inside->window(), bar->window());
    QSignalSpy sent(bar, &RibbonBar::commandTriggered);
    QTest::mouseClick(inside, Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 302);
    // The command closes the pop-up and the button returns to the bar's window.
    EXPECT_TRUE(WaitUntil([&] { return inside->window() == bar->window(); }));

    bar->setFixedWidth(2000);
    QApplication::processEvents();
    category->FitPanels();
    EXPECT_FALSE(second->isCollapsed());
}

TEST_F(RibbonBarTest, ApplicationMenuOpensAndItsKeysWork)
{
    bar->SetApplicationButton(QPixmap(32, 32), QStringLiteral("\nf"), QStringLiteral("File"), QSize(45, 45));
    RibbonApplicationMenu *menu = bar->AddMainCategory(QStringLiteral("File"), strip(16, 16), strip(14, 32));
    auto *print = new RibbonButton(57607, QStringLiteral("Print"), 6, 6);
    print->SetKeys(QStringLiteral("p"), QStringLiteral("w"));
    auto *quick = new RibbonButton(57608, QStringLiteral("&Quick Print"), 7, 7, true);
    quick->SetDescription(QStringLiteral("설명"));
    print->AddSubItem(quick);
    menu->Add(new RibbonButton(57600, QStringLiteral("&New"), 0, 0));
    menu->Add(print);
    menu->AddToBottom(new RibbonButton(57665, QStringLiteral("끝내기(&X)"), 15));
    EXPECT_EQ(bar->applicationButton()->size(), QSize(45, 45));
    // Given "\nf", the button reports its key tip as "f".
    EXPECT_EQ(bar->applicationButton()->keys(), QStringLiteral("f"));

    // The key tip "f" is the window's Alt+F (triggered directly: other test
    // programs on the same display may hold the keyboard focus).
    QShortcut *keyTip = nullptr;
    // Of the bar's shortcuts, the key tip is the one bound to Alt+F.
    for (QShortcut *shortcut : bar->findChildren<QShortcut *>())
        if (shortcut->key() == QKeySequence(QStringLiteral("Alt+F")))
            keyTip = shortcut;
    ASSERT_NE(keyTip, nullptr);
    QSignalSpy sent(bar, &RibbonBar::commandTriggered);
    emit keyTip->activated();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(quick->isVisible()); // until the print entry is chosen
    // "w" shows the print sub-items, "p" prints.
    QTest::keyClick(menu, Qt::Key_W);
    EXPECT_EQ(menu->subItemsShownFor(), print);
    EXPECT_TRUE(quick->isVisible());
    EXPECT_EQ(quick->mode(), RibbonButtonMode::MenuSubEntry);
    // Q matches the & mark in "&Quick Print"; choosing it sends 57608 and closes the menu.
    QTest::keyClick(menu, Qt::Key_Q);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][0].toInt(), 57608);
    EXPECT_FALSE(menu->isVisible());

    bar->ShowApplicationMenu();
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    // X matches the & mark in the exit entry's text, which is added to the menu's bottom row.
    QTest::keyClick(menu, Qt::Key_X);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1][0].toInt(), 57665);
}

TEST_F(RibbonBarTest, ColoursFollowTheLook)
{
    ApplyVisualLook(216);
    EXPECT_EQ(CurrentLookId(), 216);
    // The centre pixel of row 3 is compared under the two looks, to show that the painted colour
    // depends on the look.
    const QImage black = bar->grab().toImage();
    ApplyVisualLook(218);
    const QImage aqua = bar->grab().toImage();
    EXPECT_NE(black.pixel(bar->width() / 2, 3), aqua.pixel(bar->width() / 2, 3));
    // An id outside the looks keeps the Office 2007 style last chosen.
    EXPECT_EQ(ApplyVisualLook(999), 218);
    EXPECT_EQ(ApplyVisualLook(211), 211);
    EXPECT_EQ(ApplyVisualLook(400), 218);
}

} // namespace
