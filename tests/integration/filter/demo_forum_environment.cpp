// The demo forum of the filtering tests, as it normally runs.
#include "filtering_fixture.h"

namespace {
const auto *const kForum = ::testing::AddGlobalTestEnvironment(new kestrova::test::ForumEnvironment());
}
