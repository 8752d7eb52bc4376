/*
 * Runs one demo forum for the whole test process as a GoogleTest environment: SetUp starts it and
 * exports the host variables, and TearDown stops it.
 */
#include "forum_environment.h"

namespace kestrova::test {

ForumEnvironment::ForumEnvironment(QStringList args, bool refuseConnections)
    : m_args(std::move(args))
    , m_refuseConnections(refuseConnections)
{
}

DemoForum &ForumEnvironment::forum()
{
    // A function-local static, so every caller shares one forum, built on first use.
    static DemoForum instance;
    return instance;
}

void ForumEnvironment::SetUp()
{
    ASSERT_TRUE(forum().start(m_args)) << "the demo forum did not start (KESTROVA_FORUM_BINARY)";
    forum().exportHostEnvironment();
    if (m_refuseConnections)
        forum().stop();
}

void ForumEnvironment::TearDown()
{
    forum().stop();
}

} // namespace kestrova::test
