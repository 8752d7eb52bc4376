// The deny-list alert: the desktop alert window, its link, and the import it
// posts to the tab that raised the newest alert.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "platform/hosts.h"
#include "denylist/ui/deny_list_alert_wnd.h"
#include "denylist/ui/link_button.h"
#include "deny_list_ui_fixture.h"
#include "frame/child_frame.h"
#include "platform/settings_store.h"
#include "platform/ui/desktop_alert.h"
#include "platform/ui/window_registry.h"
#include "platform/web/html_view.h"
#include "res/resource.h"
#include "stores_setup.h"

namespace kestrova::test {
namespace {

// The exact text the link must show, with its line breaks as CR LF pairs; the first test compares
// the link's text with it character for character.
const QString kLinkText = QStringLiteral(
    " 이 페이지에는 차단 리스트가 포함되어있습니다.\r\n\r\n 이 페이지에 포함된 차단리스트를 추가하시려면 여기를 눌러주세요\r\n\r\n"
    " 차단리스트를 추가시키기전, 반드시 댓글이나 추천수등을 확인하신 다음에 차단리스트 추가를 해주시기 바랍니다.\r\n\r\n"
    " 일부 악의적인 사용자가 정상적인 아이디도 차단리스트에 포함시켜 배포시키는 경우가 있으므로, 반드시 차단리스트를 올리는 "
    "사용자의 신용을 확인한 다음 차단리스트를 추가해주시기 바랍니다.\r\n\r\n");

// Finds the alert's link by its object name; a null alert gives null, though the callers that
// click the result still need an alert to exist.
LinkButton *AlertLink(QWidget *alert)
{
    return alert ? alert->findChild<LinkButton *>(QStringLiteral("alertLink")) : nullptr;
}

// The link posts its import to the tab (a queued call): once the posted calls
// are delivered, an import that was going to run has run.
void DeliverPostedImports()
{
    // With no arguments this delivers the events already queued for every object and returns; it
    // does not wait for events posted later.
    QCoreApplication::sendPostedEvents();
}

using DenyListAlertTest = DenyListUiTest;

TEST_F(DenyListAlertTest, AlertWindowShowsTheNoticeInTheCorner)
{
    // ASSERT_NO_FATAL_FAILURE stops the test here if the helper's own assertions failed while
    // raising the alert.
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("code1")}));
    QWidget *alert = view->alertWindow();
    ASSERT_NE(alert, nullptr);
    // It must be the desktop alert type, since its animation state and full size are read further
    // down.
    auto *desktop = qobject_cast<DesktopAlertWnd *>(alert);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(alert->isWindow());
    EXPECT_TRUE(alert->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(alert->windowFlags() & Qt::WindowStaysOnTopHint);
    // windowOpacity is a real number the platform may round, so it is compared with a tolerance of
    // 0.01.
    EXPECT_NEAR(alert->windowOpacity(), 250.0 / 255.0, 0.01);
    EXPECT_EQ(alert->parentWidget(), view) << "the view owns its alert";
    // Raising the alert stores this view's window handle under the workspace key "KestrovaView".
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("KestrovaView"), 0), WindowHandle(view));

    LinkButton *link = AlertLink(alert);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), kLinkText);
    QStringList labels;
    for (const QLabel *label : alert->findChildren<QLabel *>())
        labels << label->text();
    // The caption is the alert's only label; the notice itself is the link's text.
    EXPECT_EQ(labels, QStringList{QStringLiteral("차단리스트 포함 페이지")});

    // It unfolds into the bottom-right corner of the screen and stays there.
    EXPECT_TRUE(WaitUntil([&] { return !desktop->isAnimating(); }));
    EXPECT_EQ(alert->size(), desktop->fullSize());
    const QRect area = alert->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(alert->frameGeometry())) << "alert inside the screen";
    // The available geometry excludes panels and taskbars, and the alert's bottom-right pixel sits
    // exactly on that area's corner.
    EXPECT_EQ(alert->geometry().bottomRight(), area.bottomRight());
    EXPECT_TRUE(alert->isVisible());

    // Its own close button closes it, and the view's pointer clears by itself.
    QPointer<QWidget> guard(alert);
    // view->alertWindow() is null right after the click, while the widget itself is deleted later,
    // which the QPointer waits for.
    desktop->closeButton()->click();
    EXPECT_FALSE(view->alertWindow());
    EXPECT_TRUE(WaitUntil([&] { return guard.isNull(); }));
}

TEST_F(DenyListAlertTest, LinkUnderlinesOnlyUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("code1")}));
    LinkButton *link = AlertLink(view->alertWindow());
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isHovered());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->isHovered());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(DenyListAlertTest, ClickPostsTheImportToTheTab)
{
    SetDenyList({{QStringLiteral("old"), {}, 0}, {QStringLiteral("old2"), {}, 0}});
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("code1"), QStringLiteral("code2")}));
    QPointer<QWidget> alert = view->alertWindow();
    answers = {PromptResult::Yes, PromptResult::No};

    AlertLink(alert)->click();
    // The click only posts the import, so no prompt has appeared by the time it returns.
    EXPECT_TRUE(prompts.empty()) << "the import runs after the click";
    // The import is over once its third prompt has been recorded.
    EXPECT_TRUE(WaitUntil([&] { return prompts.size() == 3; }));
    EXPECT_EQ(prompts.front().text, QStringLiteral("리스트를 올린 사람에 대한 평가나 신용, 댓글, 추천등을 확인하셨습니까?"));
    EXPECT_EQ(CodesOf(frame->stores().denyList()),
              (QStringList{QStringLiteral("old"), QStringLiteral("old2"), QStringLiteral("code1"), QStringLiteral("code2")}));
    // A successful import closes the importing tab's alert at once and deletes it later.
    EXPECT_FALSE(view->alertWindow());
    EXPECT_TRUE(WaitUntil([&] { return alert.isNull(); }));
}

TEST_F(DenyListAlertTest, ClickGoesToTheNewestAlertsTabAndNowhereOnceItIsClosed)
{
    SetDenyList({});
    CKestrovaView *first = view;
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(first, {QStringLiteral("first1")}));

    // OnFileNew opens a second tab, which becomes the active view; its first page must complete,
    // within 30 seconds, before an alert is raised on it.
    ASSERT_TRUE(frame->OnFileNew());
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, first);
    QSignalSpy completed(second, &web::HtmlView::documentCompleted);
    ASSERT_TRUE(completed.wait(30000));
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(second, {QStringLiteral("second1")}));
    // The newest alert overwrote the stored handle, so it now names the second view, and any
    // alert's click imports there.
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("KestrovaView"), 0), WindowHandle(second));

    // The older alert imports into the tab of the newer one.
    answers = {PromptResult::Yes, PromptResult::No};
    AlertLink(first->alertWindow())->click();
    EXPECT_TRUE(WaitUntil([&] { return prompts.size() == 3; }));
    // Only "second1" arrives: the clicked alert belongs to the first tab, but the import ran on
    // the second tab's posted list.
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("second1")});
    EXPECT_TRUE(first->alertWindow()) << "only the importing tab's alert closes";

    // Once that tab is closed, a click does nothing at all.
    QPointer<CKestrovaView> closed(second);
    // ID_FILE_CLOSE closes the active tab, the second one; the QPointer confirms the view is gone
    // before the next click.
    frame->OnCommand(res::ID_FILE_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));
    prompts.clear();
    answers = {PromptResult::Yes, PromptResult::No};
    AlertLink(first->alertWindow())->click();
    // The stored handle now names no live view, so delivering the posted call runs nothing.
    DeliverPostedImports();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(CodesOf(frame->stores().denyList()), QStringList{QStringLiteral("second1")});
    EXPECT_TRUE(first->alertWindow());
}

TEST_F(DenyListAlertTest, ImportPostedToATabThatGoesBeforeItRunsIsDropped)
{
    ASSERT_TRUE(frame->OnFileNew());
    CKestrovaView *second = frame->activeView();
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(second, {QStringLiteral("second1")}));
    // A click, then the tab goes before the posted import is delivered.
    ASSERT_NO_FATAL_FAILURE(ShowPostedList(view, {QStringLiteral("first1")}));
    QWidget *firstAlert = view->alertWindow();
    WriteWorkspaceInt(QStringLiteral("KestrovaView"), WindowHandle(second));
    answers = {PromptResult::Yes, PromptResult::Yes};
    AlertLink(firstAlert)->click();
    QPointer<CKestrovaView> guard(second);
    // Deleting the active child frame destroys the second view at once, before the posted import
    // is delivered.
    delete frame->activeChildFrame();
    EXPECT_TRUE(guard.isNull());
    DeliverPostedImports();
    EXPECT_TRUE(prompts.empty());
    // The store is still empty: the import was dropped, not run on some other tab.
    EXPECT_TRUE(frame->stores().denyList().empty());

    // A handle that was never a window, or none, does nothing either.
    for (int handle : {0, 1, -5}) {
        WriteWorkspaceInt(QStringLiteral("KestrovaView"), handle);
        AlertLink(firstAlert)->click();
    }
    // A single delivery covers all three posted clicks.
    DeliverPostedImports();
    EXPECT_TRUE(prompts.empty());
}

TEST_F(DenyListAlertTest, ImportsTheBlockOfAPageTheEngineLoaded)
{
    // The forum writes its line breaks in lower case; the page HTML has them as "<BR>".
    ASSERT_NO_FATAL_FAILURE(ShowPostedArticle(view, QStringLiteral("<p>제 목록입니다</p><p>KestrovaDenyListStart<br>Qw7RtPz3LmKa<br>"
                                                                  "Ab3Cd4Ef5Gh6<br>&lt;b&gt;x<br>n0123456789abcd<br>KestrovaDenyListEnd</p>")));
    // The store already holds the block's second code, so the import has only one new code to add.
    SetDenyList({{QStringLiteral("Ab3Cd4Ef5Gh6"), {}, 0}});
    answers = {PromptResult::Yes, PromptResult::No};
    AlertLink(view->alertWindow())->click();
    ASSERT_TRUE(WaitUntil([&] { return prompts.size() == 3; }));
    // Lines that cannot be author codes are skipped and counted.
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("Ab3Cd4Ef5Gh6"), QStringLiteral("Qw7RtPz3LmKa")}));
    EXPECT_EQ(prompts.back().text,
              QStringLiteral("중복을 제외한 총 1개의 차단리스트가 추가되었습니다. 아이디가 아닌 2줄은 건너뛰었습니다."));
}

TEST_F(DenyListAlertTest, ArticlePageWithABlockRaisesTheAlertWhoseClickImports)
{
    const QByteArray profile = (ForumBaseUrl() + QStringLiteral("/profile/list?key=Au7Writer&group_id=1")).toUtf8();
    Site().setPage(QStringLiteral("/gaia/do/debate/read"),
                   "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Kestrova 차단 리스트</title></head><body>"
                   "<div class=\"author\"><a href=\"" + profile + "\">글쓴이</a></div>"
                   "<div class=\"article\"><p>KestrovaDenyListStart<br>Zz1Yy2Xx3<br>Ww4Vv5<br>KestrovaDenyListEnd</p></div>"
                   "</body></html>");
    SetDenyList({});
    // Loading the page completes, the block is found, and the alert appears.
    view->Navigate2(ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=5"));
    ASSERT_TRUE(WaitUntil([&] { return view->alertWindow() != nullptr; }));
    EXPECT_EQ(view->authorCode(), QStringLiteral("Au7Writer"));
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("KestrovaView"), 0), WindowHandle(view));
    EXPECT_TRUE(frame->stores().denyList().empty()) << "the first completion only raises the alert";
    QPointer<QWidget> alert = view->alertWindow();

    answers = {PromptResult::Yes, PromptResult::Yes};
    AlertLink(alert)->click();
    ASSERT_TRUE(WaitUntil([&] { return prompts.size() == 3; }));
    // Both codes land in the order they have in the block.
    EXPECT_EQ(CodesOf(frame->stores().denyList()), (QStringList{QStringLiteral("Zz1Yy2Xx3"), QStringLiteral("Ww4Vv5")}));
    EXPECT_TRUE(WaitUntil([&] { return alert.isNull(); }));
}

} // namespace
} // namespace kestrova::test
