// A list page that goes on past the largest page a tab takes.
#include <QFile>

#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "view/list_fetch_message.h"

namespace kestrova::test {
namespace {

// Every list page comes padded to 40 MB.
const auto *const kForum =
    ::testing::AddGlobalTestEnvironment(new ForumEnvironment({QStringLiteral("--fault-list"), QStringLiteral("big:40")}));

class FilteringListTooLarge : public FilteringTest {};

// The click ends in the short message page at the list's address, never in
// nothing: the page is neither rewritten nor scanned.
TEST_F(FilteringListTooLarge, TheTabSaysTheListIsTooLarge)
{
    ASSERT_TRUE(Open(ListUrl()));
    const QString shown = completions.last().innerHtml;
    EXPECT_TRUE(shown.contains(QStringLiteral("게시판 목록이 너무 커서 열지 않았습니다 (32MB 넘음)."))) << shown.left(2000).toStdString();
    EXPECT_TRUE(shown.contains(ListUrl().toHtmlEscaped()));
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_EQ(view->GetDocument()->GetTitle(), ListFetchMessageTitle());
    EXPECT_FALSE(QFile::exists(TempPagePath()));
    EXPECT_EQ(frame->stores().findBoard(QStringLiteral("D003")), nullptr);
    EXPECT_TRUE(jobs.empty());
}

} // namespace
} // namespace kestrova::test
