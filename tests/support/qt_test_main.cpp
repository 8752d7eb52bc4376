// Test main for tests with windows and web engines. Listing the tests
// (gtest_discover_tests) needs no display, so the application is made only
// when tests are to run. Each test process runs on an X server of its own, so
// tests that CTest runs side by side never share a screen, focus or pointer;
// KESTROVA_USE_DISPLAY keeps the caller's DISPLAY instead.
#include <QApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/web/scene_graph.h"
#include "private_display.h"
#include "test_environment.h"

namespace {

// Debian 12's Xvfb now and then hangs up on a connection that arrives at the
// same moment as others (it accepts it and closes it before the handshake),
// and Qt aborts when its connection fails. Test processes that start together
// on one shared display take turns to connect, and a process whose connection
// was dropped all the same is started again; a failure after the connection
// is the test's own and is never repeated.
constexpr int kConnectAttempts = 3;

class DisplayConnectTurn {
public:
    DisplayConnectTurn()
    {
        const char *display = std::getenv("DISPLAY");
        const std::string path = std::string("/tmp/kestrova-connect") + (display ? display : "") + ".lock";
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~DisplayConnectTurn() { release(); }
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the file ends the lock
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// The tests, in this (child) process; one byte on `connected` once the
// application has its display.
[[noreturn]] void RunTests(int argc, char **argv, int connected)
{
    kestrova::test::IsolateEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    DisplayConnectTurn turn;
    QApplication app(argc, argv);
    turn.release();
    // The views are drawn as the program draws them.
    kestrova::web::ChooseSceneGraph();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(connected, &byte, 1);
    ::close(connected);
    kestrova::test::ExitTestProcess(RUN_ALL_TESTS());
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    kestrova::test::PrivateDisplay display;
    if (!std::getenv("KESTROVA_USE_DISPLAY")) {
        if (display.start())
            ::setenv("DISPLAY", display.name().c_str(), 1);
        else
            std::fprintf(stderr, "qt_test_main: Xvfb did not start; using DISPLAY as it is\n");
    }
    for (int attempt = 1;; ++attempt) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            RunTests(argc, argv, -1);
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = ::fork();
        if (child < 0)
            RunTests(argc, argv, fds[1]);
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // a test run killed from outside ends whole
            ::close(fds[0]);
            RunTests(argc, argv, fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        ssize_t got;
        do
            got = ::read(fds[0], &byte, 1);
        while (got < 0 && errno == EINTR);
        ::close(fds[0]);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        if (got != 1 && WIFSIGNALED(status) && attempt < kConnectAttempts) {
            std::fprintf(stderr, "qt_test_main: the display dropped the connection; starting again\n");
            ::usleep(200 * 1000);
            continue;
        }
        if (WIFEXITED(status))
            return WEXITSTATUS(status);
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGABRT;
        display.stop();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
}
