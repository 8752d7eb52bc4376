// List pages whose server holds every answer until the test releases it: the
// window goes on working while the tab waits, a deadline ends the wait (the
// server sees it go), every move of the tab gives the fetch up, and only the
// fetch asked for last lands: a fetch not given up would land too once the
// server answers.
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "res/resource.h"
#include "test_environment.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

const auto *const kForum =
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("hold")}));

QString ListPageUrl(int pageNo)
{
    return ListUrl() + QStringLiteral("&pageNo=%1").arg(pageNo);
}

class FilteringListStall : public FilteringTest {
protected:
    static DemoForum &Forum() { return ForumEnvironment::forum(); }

    // Starts fetching a list page in the first tab and waits until the
    // server holds it.
    void StartFetch(const QString &url)
    {
        const long held = Forum().held().held;
        view->Navigate2(url);
        ASSERT_TRUE(WaitUntil([&] { return view->IsFetchingList() && Forum().held().held == held + 1; }));
    }
    // Waits until the server has seen `count` held answers in all given up by the program.
    void ExpectGivenUp(long count)
    {
        EXPECT_TRUE(WaitUntil([&] { return Forum().held().leftByClient == count; }))
            << "given up: " << Forum().held().leftByClient << ", expected " << count;
    }
    // Fetches the second list page and releases what the server holds: it
    // is the only list page shown since completion `from`.
    void ExpectOnlyTheSecondPageLands(int from)
    {
        ASSERT_NO_FATAL_FAILURE(StartFetch(ListPageUrl(2)));
        Forum().releaseHeld();
        const int at = WaitForCompletion(TempPageUrl(), from);
        ASSERT_GE(at, 0);
        EXPECT_EQ(CountCompletions(TempPageUrl(), from), 1);
        EXPECT_EQ(view->listUrl(), ListPageUrl(2));
        const QList<ShownRow> rows = ShownRows(completions[at].innerHtml);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.first().articleId, PageArticles(2).front()->id);
    }
};

// The whole fetch may take a second: the server's silence ends in the message
// page, at the list's address; its link tries again.
TEST_F(FilteringListStall, ADeadlineEndsInTheMessagePageAndItsLinkTriesAgain)
{
    Deny(AuthorOf(100298));
    app->workspace().setFetchDeadline(1);
    const long givenUp = Forum().held().leftByClient;
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버가 제시간에 응답하지 않았습니다."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ListUrl().toHtmlEscaped())) << shown.toStdString();
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_FALSE(view->IsFetchingList());
    ExpectGivenUp(givenUp + 1);
    // Nothing to scan: no rows remembered, no lookups.
    EXPECT_EQ(frame->stores().findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());

    app->workspace().setFetchDeadline(20);
    const int from = int(completions.size());
    const long held = Forum().held().held;
    RunInPage(QStringLiteral("document.getElementById('retry').click()"));
    ASSERT_TRUE(WaitUntil([&] { return Forum().held().held == held + 1; }));
    Forum().releaseHeld();
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
    ExpectRows(ShownRows(completions.last().innerHtml), PageArticles(1), [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, Q(Data().authorOf(a).code) == AuthorOf(100298), 0);
    });
    EXPECT_EQ(AddressText(), ListUrl());
}

// While the server holds the list the window works; once it answers, the list
// arrives in the tab that asked, rewritten.
TEST_F(FilteringListStall, TheWindowAnswersWhileTheServerIsSilent)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    const QString title = view->GetDocument()->GetTitle();
    ASSERT_NO_FATAL_FAILURE(StartFetch(ListUrl()));
    ExpectWindowAnswersWhileFetching();
    Forum().releaseHeld();
    ASSERT_GE(WaitForCompletion(TempPageUrl(), 0), 0);
    EXPECT_FALSE(view->IsFetchingList());
    EXPECT_NE(view->GetDocument()->GetTitle(), title);
    ExpectRows(ShownRows(completions.last().innerHtml), PageArticles(1), [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, Q(Data().authorOf(a).code) == denied, 0);
    });
}

TEST_F(FilteringListStall, ASecondClickSupersedesTheFirst)
{
    const int from = int(completions.size());
    ASSERT_NO_FATAL_FAILURE(StartFetch(ListPageUrl(1)));
    ExpectOnlyTheSecondPageLands(from);
}

// Stop, Esc, reload, back and a new page each give the fetch in flight up.
TEST_F(FilteringListStall, EveryMoveOfTheTabCancelsTheFetch)
{
    const QString article = ArticleUrl(tolva::ids::kQuoteReplyArticle);
    const QString portal = PortalHomeUrl();
    struct Move {
        const char *name;
        std::function<void()> act;
        QString completesAs; // the page the move itself shows; empty: none
    };
    const Move moves[] = {
        {"stop command", [&] { frame->OnCommand(res::ID_STOP); }, {}},
        {"Esc", [&] {
             view->engineView()->setFocus();
             QTest::keyClick(view->engineView()->focusProxy(), Qt::Key_Escape);
         }, {}},
        {"reload", [&] { frame->OnCommand(res::ID_REFRESH); }, article},
        {"back", [&] { frame->OnCommand(res::ID_GO_BACK); }, portal},
        {"new page", [&] { view->Navigate2(portal); }, portal},
    };
    for (const Move &move : moves) {
        SCOPED_TRACE(move.name);
        ASSERT_TRUE(Open(portal));
        ASSERT_TRUE(Open(article));
        const QString title = view->GetDocument()->GetTitle();
        const int from = int(completions.size());
        ASSERT_NO_FATAL_FAILURE(StartFetch(ListPageUrl(1)));
        move.act();
        // Once the move has had its effect (the page shown gets its title
        // back, or the move's page has completed), the fetch is off.
        if (!move.completesAs.isEmpty()) {
            ASSERT_GE(WaitForCompletion(move.completesAs, from), 0);
        } else {
            EXPECT_TRUE(WaitUntil([&] { return view->GetDocument()->GetTitle() == title; }));
        }
        EXPECT_FALSE(view->IsFetchingList());
        ExpectOnlyTheSecondPageLands(from);
    }
}

// A tab closed while its list is on the way: the list shown afterwards is
// the one the remaining tab asked for (that the closed tab's fetch is given
// up is seen by the server in the trickle tests, where no limit ends it).
TEST_F(FilteringListStall, AClosedTabLeavesNoLatePage)
{
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    bool secondCompleted = false;
    QObject::connect(second, &web::HtmlView::documentCompleted, second, [&] { secondCompleted = true; });
    ASSERT_TRUE(WaitUntil([&] { return secondCompleted; }));
    const long held = Forum().held().held;
    second->Navigate2(ListPageUrl(1));
    ASSERT_TRUE(WaitUntil([&] { return second->IsFetchingList() && Forum().held().held == held + 1; }));
    QPointer<CKestrovaView> closed(second);
    frame->OnCommand(res::ID_FILE_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); })) << "the tab is gone";
    ASSERT_EQ(frame->activeView(), view);

    ExpectOnlyTheSecondPageLands(int(completions.size()));
    EXPECT_EQ(frame->childFrames().size(), 1);
}

} // namespace
} // namespace kestrova::test
