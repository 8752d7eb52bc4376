// The frame's mouse handling over real pages in a real engine: right-button
// gestures, the extra buttons, the tab's context menu (menu 119) and hiding
// the recommended-best list on mouse moves.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "demo_forum.h"
#include "frame/main_frame.h"
#include "main_window_fixture.h"
#include "res/resource.h"
#include "view/kestrova_view.h"
#include "side_windows/dlg_exp_recom.h"
#include "side_windows/recom_windows.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Counts the mouse events the page itself receives.
const QString kCountPageMouse = QStringLiteral(
    "window.__seen = {down: 0, up: 0, aux: 0, menu: 0};"
    "document.addEventListener('mousedown', () => window.__seen.down++, true);"
    "document.addEventListener('mouseup', () => window.__seen.up++, true);"
    "document.addEventListener('auxclick', () => window.__seen.aux++, true);"
    "document.addEventListener('contextmenu', () => window.__seen.menu++, true);"
    "true");

class MainWindowMouseTest : public MainWindowTest {
protected:
    // Two pages in the tab's history: the portal, then the forum's front page.
    void OpenTwoPages()
    {
        StartProgram();
        ASSERT_TRUE(NavigateAndWait(view, s_forum->forumBaseUrl() + QStringLiteral("/"), QStringLiteral("tolva.localhost")));
        ASSERT_NE(page(), nullptr);
        ASSERT_EQ(page()->window(), frame);
        ASSERT_TRUE(RunScript(view, kCountPageMouse).toBool());
    }
    // The engine replaces the widget that takes the page's mouse when a page
    // of another site loads: look it up for every use.
    QWidget *page() const { return PageWidget(view); }
    int seen(const char *what) { return RunScript(view, QStringLiteral("window.__seen.%1").arg(QLatin1String(what))).toInt(); }

    const QPoint at{300, 200};
};

TEST_F(MainWindowMouseTest, RightDragOf31PixelsGoesBackAndForward)
{
    OpenTwoPages();
    RightDrag(page(), at, -31, 0);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("portal.localhost")));
    RightDrag(page(), at, 31, 0);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("tolva.localhost")));
    // Far below the start still counts: only the horizontal distance matters.
    RightDrag(page(), at, -40, 250);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("portal.localhost")));
    // The release that navigated brought no context menu: a menu would have
    // opened at the release, long before the navigation it started completed.
    EXPECT_EQ(OpenTabMenu(), nullptr);
}

TEST_F(MainWindowMouseTest, RightDragOf30PixelsShowsTheTabMenuAndStays)
{
    OpenTwoPages();
    RightDrag(page(), at, -30, 0);
    ASSERT_TRUE(WaitUntil([] { return OpenTabMenu() != nullptr; }));
    EXPECT_TRUE(view->GetLocationURL().contains(QStringLiteral("tolva.localhost")));
    // The engine's own entries for the page, in Korean, then menu 119.
    auto *menu = qobject_cast<QMenu *>(OpenTabMenu());
    ASSERT_NE(menu, nullptr);
    QList<int> ids;
    for (QAction *action : menu->actions())
        ids << action->data().toInt();
    EXPECT_GT(ids.indexOf(res::ID_EDIT_CUT), 0);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("뒤로(&B)"));
    CloseMenus();
    RightDrag(page(), at, 30, 0);
    EXPECT_TRUE(WaitUntil([] { return OpenTabMenu() != nullptr; }));
    EXPECT_TRUE(view->GetLocationURL().contains(QStringLiteral("tolva.localhost")));
}

TEST_F(MainWindowMouseTest, ExtraButtonsMoveOnlyWithoutKeysAndNeverReachThePage)
{
    OpenTwoPages();
    // A left click reaches the page: the counters work.
    SendMouse(page(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    ASSERT_TRUE(WaitUntil([&] { return seen("up") == 1; }));

    // With Ctrl held the first extra button goes nowhere, and the page sees nothing of it.
    SendMouse(page(), QEvent::MouseButtonPress, Qt::XButton1, Qt::XButton1, at, Qt::ControlModifier);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::XButton1, Qt::NoButton, at, Qt::ControlModifier);
    // With another button held neither.
    SendMouse(page(), QEvent::MouseButtonPress, Qt::XButton1, Qt::XButton1 | Qt::MiddleButton, at);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::XButton1, Qt::MiddleButton, at);
    // A left click after them is counted, so the page has had its events by now.
    SendMouse(page(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    ASSERT_TRUE(WaitUntil([&] { return seen("up") == 2; }));
    EXPECT_EQ(seen("down"), 2);
    EXPECT_EQ(seen("aux"), 0);
    EXPECT_TRUE(view->GetLocationURL().contains(QStringLiteral("tolva.localhost")));

    // The bare first button goes back, the second forward.
    SendMouse(page(), QEvent::MouseButtonPress, Qt::XButton1, Qt::XButton1, at);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::XButton1, Qt::NoButton, at);
    ASSERT_TRUE(WaitForAddress(view, QStringLiteral("portal.localhost")));
    ASSERT_TRUE(RunScript(view, kCountPageMouse).toBool());
    SendMouse(page(), QEvent::MouseButtonPress, Qt::XButton2, Qt::XButton2, at);
    SendMouse(page(), QEvent::MouseButtonRelease, Qt::XButton2, Qt::NoButton, at);
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("tolva.localhost")));
}

TEST_F(MainWindowMouseTest, TabMenuHoldsMenu119AndSendsItsCommands)
{
    StartProgram();
    QMenu *menu = frame->ShowTabContextMenu(view, frame->mapToGlobal(QPoint(200, 300)));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }));
    QList<int> ids;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        ids << (action->isSeparator() ? 0 : action->menu() ? -1 : action->data().toInt());
        texts << action->text();
    }
    EXPECT_EQ(ids, (QList<int>{57635, 57634, 57637, 0, 32772, 32805, 32806, 32810, 32812, 0, 32780, 32781, 32782,
                               32783, 32785, 32787, 32840, 32784, 32786, 32836, 0, 32808, 32814, 32816, 32818, 32826,
                               0, -1, -1}));
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"잘라내기(&T)\tCtrl+X", "복사(&C)\tCtrl+C", "붙여넣기(&P)\tCtrl+V"}));
    EXPECT_EQ(texts.mid(16, 4),
              (QStringList{"이 리스트 구독", "마지막 가져오기 취소", "파일로 내보내기", "파일에서 가져오기"}));
    EXPECT_EQ(texts.mid(21, 5), (QStringList{"새창시새탭", "웹필터사용", "차단 글씨 흰색", "아프리카 방송보기", "최신추천베스트"}));
    EXPECT_EQ(texts.mid(27), (QStringList{"웹 페이지", "기타"}));
    ASSERT_EQ(menu->actions().size(), 29);
    QMenu *webPage = menu->actions()[27]->menu();
    ASSERT_EQ(webPage->actions().size(), 15);
    EXPECT_EQ(webPage->actions()[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(webPage->actions()[8]->data().toInt(), 32796);
    EXPECT_TRUE(webPage->actions()[8]->isEnabled());
    // Sites 10 to 15 have no handler and are unavailable.
    for (int i = 9; i < 15; ++i)
        EXPECT_FALSE(webPage->actions()[i]->isEnabled()) << i;
    EXPECT_EQ(menu->actions()[28]->menu()->actions()[0]->data().toInt(), 32820);

    // The toggles show the settings and change them.
    QAction *newTab = menu->actions()[21];
    EXPECT_TRUE(newTab->isCheckable());
    EXPECT_TRUE(newTab->isChecked());
    newTab->trigger();
    EXPECT_FALSE(app->workspace().useNewTab());
    CloseMenus();
    menu = frame->ShowTabContextMenu(view, frame->mapToGlobal(QPoint(200, 300)));
    EXPECT_FALSE(menu->actions()[21]->isChecked());
    // A site item navigates the tab.
    webPage = menu->actions()[27]->menu();
    webPage->actions()[1]->trigger();
    EXPECT_TRUE(WaitForAddress(view, QStringLiteral("tolva.localhost")));
}

TEST_F(MainWindowMouseTest, MouseMoveOverThePageHidesTheRecommendedList)
{
    OpenTwoPages();
    RecomWindows &recom = frame->recomWindows();
    recom.EnsureList();
    ASSERT_NE(recom.list(), nullptr);
    recom.ShowListUnder(QRect(frame->mapToGlobal(QPoint(20, 20)), QSize(80, 20)));
    QWidget *list = recom.list();
    ASSERT_TRUE(list->isVisible());
    ASSERT_TRUE(recom.isListShown());
    // Moves over the list itself do not hide it.
    SendMouse(list, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(10, 10));
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(recom.isListShown());
    SendMouse(page(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(recom.isListShown());
    recom.DestroyList();
}

TEST_F(MainWindowMouseTest, GesturesAndFavoritesWithNoTabOpenDoNothing)
{
    AddFavorite(QStringLiteral("Forum.url"), QStringLiteral("http://tolva.localhost:%1/").arg(s_forum->port()));
    StartProgram();
    frame->OnCommand(res::ID_FILE_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return frame->childFrames().isEmpty(); }));
    EXPECT_EQ(frame->activeView(), nullptr);
    QWidget *ribbon = frame->menuWidget();
    RightDrag(ribbon, QPoint(600, 60), -100, 0);
    RightDrag(ribbon, QPoint(600, 60), 100, 0);
    SendMouse(ribbon, QEvent::MouseButtonPress, Qt::XButton1, Qt::XButton1, QPoint(600, 60));
    SendMouse(ribbon, QEvent::MouseButtonRelease, Qt::XButton1, Qt::NoButton, QPoint(600, 60));
    frame->OnCommand(3584);
    frame->OnCommand(res::ID_ADDRESS_GO);
    frame->OnCommand(res::ID_GO_BACK);
    EXPECT_TRUE(frame->childFrames().isEmpty());
    // A new tab works as before, and once it shows its page it is still the
    // only one: none of the gestures and commands above opened a tab later.
    frame->OnCommand(res::ID_FILE_NEW);
    ASSERT_NE(frame->activeView(), nullptr);
    EXPECT_TRUE(WaitForAddress(frame->activeView(), QStringLiteral("portal.localhost")));
    EXPECT_EQ(frame->childFrames().size(), 1);
}

} // namespace
