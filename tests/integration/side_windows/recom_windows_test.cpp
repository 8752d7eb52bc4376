// The recommended-best tag and list in a running program over the demo
// forum: command 32826, hover, refresh, following the tag, links, two tabs.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "platform/hosts.h"
#include "platform/ui/dialog_units.h"
#include "forum_side_windows_test.h"
#include "frame/child_frame.h"
#include "side_windows/dlg_exp_recom.h"
#include "side_windows/recom_windows.h"
#include "side_windows/dlg_new_recom.h"
#include "side_windows/exp1.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// Converts dialog units to pixels with the base units of the dialog font. The tag (82x15) and the
// list (296x343) are sized in these units.
QSize dialogSize(int width, int height)
{
    return MapDialogSize(BaseUnitsOf(DialogFont()), width, height);
}

using RecomWindowsTest = ForumSideWindowsTest;

TEST_F(RecomWindowsTest, CommandPutsTheTagOnTheTabAndLoadsTheHiddenList)
{
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->isVisible());
    EXPECT_EQ(tag->label()->text(), QStringLiteral("최신 추천"));
    EXPECT_EQ(tag->size(), dialogSize(82, 15));
    CChildFrame *child = frame->activeChildFrame();
    ASSERT_NE(child, nullptr);
    // The tag sits 5 pixels right of and below the active child frame's global origin.
    EXPECT_EQ(tag->pos(), child->mapToGlobal(QPoint(0, 0)) + QPoint(5, 5));
    EXPECT_EQ(tag->palette().color(QPalette::Window), QColor(Qt::white));

    ASSERT_NE(list(), nullptr);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(frame->recomWindows().isListShown());
    EXPECT_EQ(list()->size(), dialogSize(296, 343));
    ASSERT_TRUE(WaitUntil([&] { return ListLoaded(); }));
    EXPECT_EQ(list()->browser()->GetLocationURL(), RecomListUrl());
    // The maker's page, not an error page.
    EXPECT_EQ(EvaluateInPage(list()->browser(), QStringLiteral("document.querySelectorAll('.recom li a').length"))
                  .toInt(),
              15);
}

TEST_F(RecomWindowsTest, HoverDropsTheListUnderTheTagAndAMoveOverTheMainWindowHidesIt)
{
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ListLoaded(); }));

    ASSERT_TRUE(HoverTag(tag));
    ASSERT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
    EXPECT_TRUE(frame->recomWindows().isListShown());
    // The list's top row equals the tag's bottom row, because QRect::bottom is top + height - 1.
    // Example: a tag at y=105 with height 24 gives bottom 128, and the list is placed at y=128.
    EXPECT_EQ(list()->pos(), QPoint(tag->x(), tag->y() + tag->height() - 1));
    EXPECT_EQ(list()->geometry().top(), tag->geometry().bottom()) << "one pixel of overlap";

    // Over the list itself the list stays.
    ASSERT_TRUE(PointAt(list(), QPoint(20, 20)));
    // Pointing anywhere over the list itself must not hide it.
    ASSERT_TRUE(PointAt(list(), QPoint(60, 90)));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(frame->recomWindows().isListShown());

    // Moving the pointer over the main window hides the list and clears the shown flag.
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(WaitUntil([&] { return !list()->isVisible(); }));
    EXPECT_FALSE(frame->recomWindows().isListShown());

    // The next hover shows it again.
    ASSERT_TRUE(HoverTag(tag));
    EXPECT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
}

TEST_F(RecomWindowsTest, DraggingTheTagDragsTheShownList)
{
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(HoverTag(tag));
    ASSERT_TRUE(WaitUntil([&] { return list()->isVisible(); }));

    const QPoint start = tag->pos();
    const QPoint grip(8, 6);
    QTest::mousePress(tag, Qt::LeftButton, {}, grip);
    QTest::mouseMove(tag, grip + QPoint(60, 40));
    QTest::mouseRelease(tag, Qt::LeftButton, {}, grip + QPoint(60, 40));
    QCoreApplication::processEvents();

    // A drag moves the tag by the mouse delta, and a shown list follows so it stays docked under
    // the tag.
    EXPECT_EQ(tag->pos(), start + QPoint(60, 40));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->pos(), QPoint(tag->x(), tag->y() + tag->height() - 1));
}

TEST_F(RecomWindowsTest, MovingTheTagWhileTheListIsHiddenLeavesItHidden)
{
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    // A hidden list is not repositioned when the tag moves.
    const QPoint listPos = list()->pos();
    tag->move(tag->pos() + QPoint(30, 30));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->pos(), listPos);
}

// One refresh scenario: refreshes is how many hover-triggered list loads the two hovers should
// cause, either 1 or 2.
struct RefreshCase {
    const char *name;
    quint32 firstHover; // tick count at the first hover
    quint32 gap;        // milliseconds to the second hover
    int refreshes;
};

// Lets gtest print a case by its name instead of raw bytes.
void PrintTo(const RefreshCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecomRefreshTest : public ForumSideWindowsTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RecomRefreshTest, HoversRefreshTheListAtMostEveryNinetySeconds)
{
    const RefreshCase c = GetParam();
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ListLoaded(); }));
    quint32 now = c.firstHover;
    // The tick source captures now by reference, so each later assignment to now changes what the
    // list reads.
    list()->SetTickSource([&now] { return now; });
    CExp1 *browser = list()->browser();
    QSignalSpy starts(PageOf(browser), &QWebEnginePage::loadStarted);
    QSignalSpy completions(browser, &web::HtmlView::documentCompleted);

    // The first hover after creation refreshes (the last refresh is tick 0).
    ASSERT_TRUE(HoverTag(tag));
    // The first hover always refreshes, because the tick of the last refresh starts at 0.
    ASSERT_TRUE(WaitUntil([&] { return completions.count() == 1; }));
    EXPECT_EQ(list()->m_dwLastRefresh, c.firstHover);
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(WaitUntil([&] { return !list()->isVisible(); }));

    // Unsigned arithmetic: 0xFFFF0000 + 100000 wraps to 34464, and 34464 - 0xFFFF0000 again gives
    // 100000. The gap is therefore still seen as over 90 seconds.
    now = c.firstHover + c.gap;
    ASSERT_TRUE(HoverTag(tag));
    ASSERT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
    // An exact 90-second gap is expected not to refresh, so only a strictly longer gap triggers
    // one.
    if (c.refreshes == 2) {
        ASSERT_TRUE(WaitUntil([&] { return completions.count() == 2; }));
        EXPECT_EQ(list()->m_dwLastRefresh, now);
    } else {
        EXPECT_EQ(list()->m_dwLastRefresh, c.firstHover);
    }

    // A load of our own after the hovers: every refresh started before it.
    const QString marker = RecomListUrl() + QStringLiteral("?page=2");
    ASSERT_TRUE(LoadAndWait(browser, marker));
    EXPECT_EQ(starts.count(), c.refreshes + 1);
    // The first refreshes completions each carry the list address as their first argument.
    for (const QList<QVariant> &done : completions.mid(0, c.refreshes))
        EXPECT_EQ(done.at(0).toString(), RecomListUrl());
}

// Each instance is named after its case, for example HoversRefresh/...SixtySecondsApart.
INSTANTIATE_TEST_SUITE_P(
    Hovers, RecomRefreshTest,
    ::testing::Values(RefreshCase{"SixtySecondsApart", 1000000, 60000, 1},
                      RefreshCase{"HundredSecondsApart", 1000000, 100000, 2},
                      RefreshCase{"ExactlyNinetySecondsApart", 1000000, 90000, 1},
                      // The tick count wraps between the hovers.
                      RefreshCase{"HundredSecondsAcrossTheWrap", 0xFFFF0000u, 100000, 2},
                      RefreshCase{"SixtySecondsAcrossTheWrap", 0xFFFF0000u, 60000, 1}),
    [](const ::testing::TestParamInfo<RefreshCase> &info) { return std::string(info.param.name); });

TEST_F(RecomWindowsTest, ListPageLinksStayInTheListAndArticleLinksOpenInTheTab)
{
    ToggleRecom();
    CDlgNewRecom *tag = tagOf(view);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ListLoaded(); }));
    CExp1 *browser = list()->browser();
    QSignalSpy refreshed(browser, &web::HtmlView::documentCompleted);
    ASSERT_TRUE(HoverTag(tag));
    // The first hover's refresh must complete before paging, or its load could replace page 2.
    ASSERT_TRUE(WaitUntil([&] { return refreshed.count() == 1; })); // the first hover refreshes
    ASSERT_TRUE(list()->isVisible());

    // Paging: the list page itself stays in the list window, which stays up.
    const QString tabUrl = view->GetLocationURL();
    QSignalSpy tabStarts(PageOf(view), &QWebEnginePage::loadStarted);
    // Clicking the pager's "next" link must load page 2 inside the list. The tab must start no
    // load.
    EvaluateInPage(browser, QStringLiteral("[...document.querySelectorAll('.recom_nav a')]"
                                           ".find(a => a.textContent == '다음').click()"));
    ASSERT_TRUE(WaitForDocument(browser, [](const QString &url) { return url.endsWith(QStringLiteral("?page=2")); }));
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(frame->recomWindows().isListShown());
    EXPECT_EQ(tabStarts.count(), 0);
    EXPECT_EQ(view->GetLocationURL(), tabUrl);

    // An article: opens in the current tab; the list keeps its page and hides.
    const QString article =
        EvaluateInPage(browser, QStringLiteral("document.querySelector('.recom li a').href")).toString();
    ASSERT_TRUE(article.contains(QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId="))) << article.toStdString();
    EvaluateInPage(browser, QStringLiteral("document.querySelector('.recom li a').click()"));
    ASSERT_TRUE(WaitForDocument(view, [&](const QString &url) { return url == article; }));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_FALSE(frame->recomWindows().isListShown());
    EXPECT_TRUE(browser->GetLocationURL().endsWith(QStringLiteral("?page=2")));
}

TEST_F(RecomWindowsTest, TabsShareOneListWindowThatAnyTagClosesForAll)
{
    ToggleRecom();
    CKestrovaView *first = view;
    QPointer<CDlgNewRecom> firstTag = tagOf(first);
    QPointer<CDlgExpRecom> shared = list();
    ASSERT_TRUE(firstTag && shared);

    // OnFileNew opens a second tab, which becomes the active view.
    ASSERT_TRUE(frame->OnFileNew());
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, first);
    ToggleRecom();
    QPointer<CDlgNewRecom> secondTag = tagOf(second);
    ASSERT_TRUE(secondTag);
    EXPECT_NE(secondTag.data(), firstTag.data());
    // Each tab gets its own tag, but all tags share the one list window owned by the frame's recom
    // windows.
    EXPECT_EQ(list(), shared.data()) << "the second tag reuses the list window";
    EXPECT_TRUE(firstTag);

    // The second tag's hover drops the shared list under it.
    ASSERT_TRUE(HoverTag(secondTag));
    ASSERT_TRUE(WaitUntil([&] { return shared->isVisible(); }));
    EXPECT_EQ(shared->pos(), QPoint(secondTag->x(), secondTag->y() + secondTag->height() - 1));
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(WaitUntil([&] { return !shared->isVisible(); }));

    // The command in the first tab closes its tag and the list for both.
    EXPECT_TRUE(first->OnCommand(32826));
    EXPECT_FALSE(firstTag);
    EXPECT_FALSE(shared);
    EXPECT_EQ(frame->recomWindows().list(), nullptr);
    EXPECT_EQ(first->recomTag(), nullptr);
    ASSERT_TRUE(secondTag);

    // Without a list window the remaining tag shows nothing but still drags.
    ASSERT_TRUE(HoverTag(secondTag));
    EXPECT_FALSE(frame->recomWindows().isListShown());
    EXPECT_EQ(frame->recomWindows().list(), nullptr);
    const QPoint start = secondTag->pos();
    QTest::mousePress(secondTag, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseMove(secondTag, QPoint(26, 16));
    QTest::mouseRelease(secondTag, Qt::LeftButton, {}, QPoint(26, 16));
    EXPECT_EQ(secondTag->pos(), start + QPoint(20, 10));

    // Closing and reopening in the second tab makes a fresh list window.
    ToggleRecom();
    EXPECT_FALSE(secondTag);
    EXPECT_EQ(second->recomTag(), nullptr);
    ToggleRecom();
    ASSERT_NE(tagOf(second), nullptr);
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(HoverTag(tagOf(second)));
    EXPECT_TRUE(WaitUntil([&] { return list() && list()->isVisible(); }));
}

TEST_F(RecomWindowsTest, ClosingTheTagWhileTheListIsShownLeavesNoStaleShownState)
{
    ToggleRecom();
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitUntil([&] { return frame->recomWindows().isListShown(); }));
    // Closing while the list is shown must also clear the shown flag. Otherwise the new tag's
    // first hover could be treated as a hover over an already shown list.
    ToggleRecom(); // e.g. from the keyboard, the mouse still over the tag
    EXPECT_EQ(frame->recomWindows().list(), nullptr);
    EXPECT_FALSE(frame->recomWindows().isListShown());

    // A new tag's first hover shows the new list at once.
    ToggleRecom();
    ASSERT_NE(list(), nullptr);
    ASSERT_TRUE(HoverTag(tagOf(view)));
    EXPECT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
}

} // namespace
