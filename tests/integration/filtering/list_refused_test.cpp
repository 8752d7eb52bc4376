// A list page whose board server refuses the connection.
#include <QFile>

#include "filtering_fixture.h"
#include "platform/data_paths.h"

namespace kestrova::test {
namespace {

// The host names point at a port where nothing listens any more.
const auto *const kForum = ::testing::AddGlobalTestEnvironment(new ForumEnvironment({}, true));

class FilteringListRefused : public FilteringTest {};

// The navigation was taken over and the fetch could not connect: nothing is
// written and the tab stays on the page it showed.
TEST_F(FilteringListRefused, TabStaysWhereItWas)
{
    const QString before = view->GetLocationURL();
    const int completed = int(completions.size());
    view->Navigate2(ListUrl());
    ASSERT_TRUE(WaitUntil([&] { return view->m_listUrl == ListUrl(); }));
    // The fetch ran inside the navigation event; give a navigation it might
    // have started time to show up.
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(completions.size(), completed);
    EXPECT_EQ(view->GetLocationURL(), before);
    EXPECT_FALSE(QFile::exists(TempPagePath()));
    EXPECT_TRUE(jobs.empty());
}

} // namespace
} // namespace kestrova::test
