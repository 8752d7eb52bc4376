// List pages whose server takes five seconds before it answers: the window
// goes on working while the tab waits, and only the fetch asked for last lands.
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
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("stall:5")}));

QString ListPageUrl(int pageNo)
{
    return ListUrl() + QStringLiteral("&pageNo=%1").arg(pageNo);
}

class FilteringListStall : public FilteringTest {
protected:
    // Starts fetching a list page in the first tab and waits until it runs.
    void StartFetch(const QString &url)
    {
        view->Navigate2(url);
        ASSERT_TRUE(WaitUntil([&] { return view->IsFetchingList(); }, 10000));
    }
    // Fetches the second list page and checks that it is the only list page
    // shown since completion `from`: a fetch stopped before it started
    // earlier, so its answer would have come first.
    void ExpectOnlyTheSecondPageLands(int from)
    {
        ASSERT_NO_FATAL_FAILURE(StartFetch(ListPageUrl(2)));
        const int at = WaitForCompletion(TempPageUrl(), from, 30000);
        ASSERT_GE(at, 0);
        EXPECT_EQ(CountCompletions(TempPageUrl(), from), 1);
        EXPECT_EQ(view->m_listUrl, ListPageUrl(2));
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
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버가 제시간에 응답하지 않았습니다."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ListUrl().toHtmlEscaped())) << shown.toStdString();
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_FALSE(view->IsFetchingList());
    // Nothing to scan: no rows remembered, no lookups.
    EXPECT_EQ(frame->stores().findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());

    app->workspace().setFetchDeadline(20);
    const int from = int(completions.size());
    RunInPage(QStringLiteral("document.getElementById('retry').click()"));
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from, 30000), 0);
    ExpectRows(ShownRows(completions.last().innerHtml), PageArticles(1), [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, Q(Data().authorOf(a).code) == AuthorOf(100298), 0);
    });
    EXPECT_EQ(AddressText(), ListUrl());
}

TEST_F(FilteringListStall, TheWindowAnswersWhileTheServerIsSilent)
{
    const QString title = view->GetDocument()->GetTitle();
    ASSERT_NO_FATAL_FAILURE(StartFetch(ListUrl()));
    ExpectWindowAnswersWhileFetching();
    // The list still arrives, in the tab that asked.
    ASSERT_GE(WaitForCompletion(TempPageUrl(), 0, 30000), 0);
    EXPECT_FALSE(view->IsFetchingList());
    EXPECT_NE(view->GetDocument()->GetTitle(), title);
    EXPECT_EQ(ShownRows(completions.last().innerHtml).size(), qsizetype(PageArticles(1).size()));
}

TEST_F(FilteringListStall, ACloseEndsTheProgramAtOnce)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    ASSERT_NO_FATAL_FAILURE(StartFetch(ListUrl()));
    ExpectCloseEndsTheProgram(denied);
}

TEST_F(FilteringListStall, ASecondClickSupersedesTheFirst)
{
    const int from = int(completions.size());
    ASSERT_NO_FATAL_FAILURE(StartFetch(ListPageUrl(1)));
    ExpectOnlyTheSecondPageLands(from);
}

// Stop, Esc, reload, back and a new page each end the fetch in flight.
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
        ASSERT_TRUE(WaitUntil([&] { return !view->IsFetchingList(); }, 10000));
        if (!move.completesAs.isEmpty()) {
            ASSERT_GE(WaitForCompletion(move.completesAs, from), 0);
        } else {
            EXPECT_EQ(view->GetDocument()->GetTitle(), title);
        }
        ExpectOnlyTheSecondPageLands(from);
    }
}

// A tab closed while its list is on the way: the answer lands nowhere.
TEST_F(FilteringListStall, AClosedTabLeavesNoLatePage)
{
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    bool secondCompleted = false;
    QObject::connect(second, &web::HtmlView::documentCompleted, second, [&] { secondCompleted = true; });
    ASSERT_TRUE(WaitUntil([&] { return secondCompleted; }, 30000));
    secondCompleted = false;
    second->Navigate2(ListPageUrl(1));
    ASSERT_TRUE(WaitUntil([&] { return second->IsFetchingList(); }, 10000));
    QPointer<CKestrovaView> closed(second);
    frame->OnCommand(res::ID_FILE_CLOSE);
    EXPECT_FALSE(closed && closed->IsFetchingList());
    ASSERT_EQ(frame->activeView(), view);

    // A fetch started later in the first tab lands after the closed one would have.
    ExpectOnlyTheSecondPageLands(int(completions.size()));
    EXPECT_FALSE(closed && secondCompleted);
    EXPECT_EQ(frame->childFrames().size(), 1);
}

// A slow server within the deadline: the list arrives and is rewritten.
TEST_F(FilteringListStall, StallShorterThanTheDeadlineShowsTheList)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ExpectRows(ShownRows(completions.last().innerHtml), PageArticles(1), [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, Q(Data().authorOf(a).code) == denied, 0);
    });
}

} // namespace
} // namespace kestrova::test
