// Test main for tests with windows and web engines. Listing the tests
// (gtest_discover_tests) needs no display, so the application is made only
// when tests are to run.
#include <QApplication>
#include <gtest/gtest.h>

#include "test_environment.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    kestrova::test::IsolateEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kestrova::test::ExitTestProcess(RUN_ALL_TESTS());
}
