// A list page whose server answers with status 500 and an error page.
#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "test_environment.h"

namespace kestrova::test {
namespace {

const auto *const kForum =
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("500")}));

class FilteringListError : public FilteringTest {};

// The request itself succeeded: the error page is the body, rewritten and shown
// like a list page, with no rows to grey, scan or look up.
TEST_F(FilteringListError, ErrorPageIsRewrittenAndShown)
{
    Deny(AuthorOf(100298));
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    const QString file = QString::fromUtf8(ReadFileBytes(TempPagePath()));
    EXPECT_TRUE(file.contains(QStringLiteral("<h1>오류 500</h1>"))) << file.toStdString();
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("서버 오류입니다."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("<FONT")));
    EXPECT_EQ(view->GetLocationURL(), TempPageUrl());
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(frame->findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());

    // Other forum pages still work, and their board list is scanned.
    ASSERT_TRUE(Open(ArticleUrl(tolva::ids::kQuoteReplyArticle)));
    ASSERT_NE(frame->findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_EQ(frame->findBoard(QStringLiteral("D003"))->articles.size(), 10u);
}

} // namespace
} // namespace kestrova::test
