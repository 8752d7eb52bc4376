// List pages whose server sends a byte every fifth of a second: no silence
// long enough to give up on, so only the total deadline ends the fetch.
#include "filtering_fixture.h"
#include "test_environment.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

const auto *const kForum = ::testing::AddGlobalTestEnvironment(
    new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("trickle:0.2")}));

class FilteringListTrickle : public FilteringTest {};

TEST_F(FilteringListTrickle, TheWindowAnswersUntilTheDeadlineEndsTheFetch)
{
    app->workspace().setFetchDeadline(8);
    view->Navigate2(ListUrl());
    ASSERT_TRUE(WaitUntil([&] { return view->IsFetchingList(); }, 10000));
    ExpectWindowAnswersWhileFetching();
    ASSERT_GE(WaitForCompletion(ListUrl(), 0, 30000), 0);
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버가 제시간에 응답하지 않았습니다."))) << shown.toStdString();
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_TRUE(jobs.empty());
}

TEST_F(FilteringListTrickle, ACloseEndsTheProgramAtOnce)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    view->Navigate2(ListUrl());
    ASSERT_TRUE(WaitUntil([&] { return view->IsFetchingList(); }, 10000));
    ExpectCloseEndsTheProgram(denied);
}

} // namespace
} // namespace kestrova::test
