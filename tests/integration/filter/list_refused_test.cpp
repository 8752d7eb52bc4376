// A list page whose board server refuses the connection.
#include <QFile>

#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

// The host names point at a port where nothing listens any more.
const auto *const kForum = ::testing::AddGlobalTestEnvironment(new ForumEnvironment({}, true));

class FilteringListRefused : public FilteringTest {};

// The click ends in a short message page at the list's address, with a link
// that tries again; nothing is written and nothing is scanned.
TEST_F(FilteringListRefused, TheTabSaysSoAndOffersToTryAgain)
{
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버에 연결할 수 없습니다."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ListUrl().toHtmlEscaped())) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("다시 시도"))) << shown.toStdString();
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_FALSE(QFile::exists(TempPagePath()));
    EXPECT_TRUE(jobs.empty());

    // Trying again asks the server again, and says so again.
    const int from = int(completions.size());
    RunInPage(QStringLiteral("document.getElementById('retry').click()"));
    ASSERT_GE(WaitForCompletion(ListUrl(), from), 0);
    EXPECT_TRUE(completions.last().innerHtml.contains(QStringLiteral("게시판 서버에 연결할 수 없습니다.")));
    EXPECT_FALSE(view->IsFetchingList());
}

// The fetch thread's best-list job against the refused server still ends with
// its end result: the follow-up author job runs and ends too, and the titles
// whose authors are already known are marked.
TEST_F(FilteringListRefused, TheBestListJobStillEnds)
{
    for (qint32 id = 1; id <= 8; ++id)
        frame->stores().RememberBoardArticle(QStringLiteral("D003"), BoardArticle{id, QString(), QStringLiteral("제목 %1").arg(id)});
    frame->fetchJobs().PostBestListJob(QStringLiteral("D003"));
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    ASSERT_EQ(AuthorJobs().size(), 1u);
}

} // namespace
} // namespace kestrova::test
