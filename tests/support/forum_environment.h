#pragma once
// One demo forum for the whole test process, started before the first test
// with the program's host names pointed at it. It must run before anything
// reads a host name, so each test binary registers one at static
// initialisation time.
#include <gtest/gtest.h>

#include <QStringList>

#include "demo_forum.h"

namespace kestrova::test {

// Starts the demo forum with `args`. With `refuseConnections` the forum is
// stopped again once its port is known: the host names then name a port
// where nothing answers.
class ForumEnvironment : public ::testing::Environment {
public:
    explicit ForumEnvironment(QStringList args = {}, bool refuseConnections = false);
    void SetUp() override;
    void TearDown() override;

    static DemoForum &forum();

private:
    QStringList m_args;
    bool m_refuseConnections;
};

} // namespace kestrova::test
