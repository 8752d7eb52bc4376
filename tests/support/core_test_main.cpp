// Test main for tests without a display: a QCoreApplication so that Qt's
// event loop, timers and threads work.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "test_environment.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    kestrova::test::IsolateEnvironment();
    QCoreApplication app(argc, argv);
    kestrova::test::ExitTestProcess(RUN_ALL_TESTS());
}
