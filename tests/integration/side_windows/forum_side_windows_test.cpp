#include "forum_side_windows_test.h"

namespace kestrova::test {

namespace {

// Starts the server before the first test and stops it after the last one,
// while the application still exists.
class DemoForumEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (server.start())
            server.exportHostEnvironment();
    }
    void TearDown() override { server.stop(); }
    DemoForum server;
};

DemoForumEnvironment *const g_forum =
    static_cast<DemoForumEnvironment *>(::testing::AddGlobalTestEnvironment(new DemoForumEnvironment));

} // namespace

DemoForum &ForumSideWindowsTest::forum()
{
    return g_forum->server;
}

void ForumSideWindowsTest::SetUp()
{
    ASSERT_NE(forum().port(), 0) << "the demo forum did not start";
    SideWindowsTest::SetUp();
}

} // namespace kestrova::test
