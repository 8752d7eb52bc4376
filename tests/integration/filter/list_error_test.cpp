// A list page whose server answers with status 500 and an error page.
#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "test_environment.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

const auto *const kForum =
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("500")}));

class FilteringListError : public FilteringTest {};

// The server's error is not shown as a list: the tab shows the message page
// with the status, at the list's address; nothing is scanned or looked up.
TEST_F(FilteringListError, AServerErrorShowsTheMessagePage)
{
    Deny(AuthorOf(100298));
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 서버에서 오류가 났습니다 (상태 500)."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ListUrl().toHtmlEscaped()));
    EXPECT_FALSE(shown.contains(QStringLiteral("<FONT")));
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_EQ(frame->stores().findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());

    // Other forum pages still work, and their board list is scanned.
    ASSERT_TRUE(Open(ArticleUrl(tolva::ids::kQuoteReplyArticle)));
    ASSERT_NE(frame->stores().findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_EQ(frame->stores().findBoard(QStringLiteral("D003"))->articles.size(), 10u);
}

} // namespace
} // namespace kestrova::test
