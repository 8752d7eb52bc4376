// List pages whose server sends a byte every fifth of a second: no silence
// long enough to give up on, so only the total deadline, or the program,
// ends the fetch.
#include <QPointer>

#include "denylist/deny_list_file.h"
#include "filtering_fixture.h"
#include "res/resource.h"
#include "test_environment.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

const auto *const kForum = ::testing::AddGlobalTestEnvironment(
    new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("trickle:0.2")}));

class FilteringListTrickle : public FilteringTest {
protected:
    static DemoForum &Forum() { return ForumEnvironment::forum(); }

    // Starts fetching the list with a deadline no test reaches: only the
    // program ends this fetch.
    void StartEndlessFetch()
    {
        app->workspace().setFetchDeadline(3600);
        view->Navigate2(ListUrl());
        ASSERT_TRUE(WaitUntil([&] { return view->IsFetchingList(); }));
    }
};

TEST_F(FilteringListTrickle, TheWindowAnswersWhileTheListTrickles)
{
    ASSERT_NO_FATAL_FAILURE(StartEndlessFetch());
    ExpectWindowAnswersWhileFetching();
    // The stop command gives it up: the server sees the connection go.
    const long givenUp = Forum().held().leftByClient;
    frame->OnCommand(res::ID_STOP);
    EXPECT_FALSE(view->IsFetchingList());
    EXPECT_TRUE(WaitUntil([&] { return Forum().held().leftByClient == givenUp + 1; }));
}

TEST_F(FilteringListTrickle, TheDeadlineEndsAFetchThatNeverFinishes)
{
    app->workspace().setFetchDeadline(1);
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버가 제시간에 응답하지 않았습니다."))) << shown.toStdString();
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_TRUE(jobs.empty());
}

// A tab closed while its list trickles in gives its fetch up with it.
TEST_F(FilteringListTrickle, AClosedTabGivesItsFetchUp)
{
    frame->OnCommand(res::ID_FILE_NEW);
    CKestrovaView *second = frame->activeView();
    ASSERT_NE(second, view);
    view = second;
    ASSERT_NO_FATAL_FAILURE(StartEndlessFetch());
    const long givenUp = Forum().held().leftByClient;
    QPointer<CKestrovaView> closed(second);
    frame->OnCommand(res::ID_FILE_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); })) << "the tab is gone";
    view = frame->activeView();
    EXPECT_TRUE(WaitUntil([&] { return Forum().held().leftByClient == givenUp + 1; }));
}

// Closing the program while a tab fetches aborts the fetch (its deadline is an
// hour away, so nothing else ends it: the server sees the connection go) and
// the deny list is on disk.
TEST_F(FilteringListTrickle, ACloseAbortsTheFetchAndSavesTheList)
{
    const QString denied = AuthorOf(100298);
    Deny(denied);
    ASSERT_NO_FATAL_FAILURE(StartEndlessFetch());
    const QString iniPath = frame->stores().denyListPath();
    const long givenUp = Forum().held().leftByClient;
    CloseProgram();
    frame = nullptr;
    view = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return Forum().held().leftByClient == givenUp + 1; }));
    EXPECT_TRUE(ReadDenyListFile(iniPath).contains(denied)) << iniPath.toStdString();
}

} // namespace
} // namespace kestrova::test
