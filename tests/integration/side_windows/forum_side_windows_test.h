#pragma once
// Side-window tests against the demo forum. One server serves the whole test
// process: the program reads its host names once.
#include "demo_forum.h"
#include "side_windows_fixture.h"

namespace kestrova::test {

class ForumSideWindowsTest : public SideWindowsTest {
protected:
    void SetUp() override;
    static DemoForum &forum();
};

} // namespace kestrova::test
