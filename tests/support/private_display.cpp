/*
 * Runs a private Xvfb as a forked child and learns its display number through a pipe. Xvfb picks a
 * free number itself and writes it to the pipe (-displayfd) once it takes connections, and start
 * reads it up to a newline. stop signals the child and reaps it, and start calls stop first, so
 * one object holds at most one server.
 */
#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

namespace kestrova::test {

namespace {
constexpr int kStartTimeoutMs = 15000;
} // namespace

bool PrivateDisplay::start()
{
    stop();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // The server ends with the test process, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, the death signal would never come, so the
        // child exits instead.
        if (::getppid() != parent)
            ::_exit(127);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        ::fcntl(fds[1], F_SETFD, 0); // the server writes its number here
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    m_pid = pid;
    // The number comes as one line once the server takes connections.
    std::string number;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Each byte waits up to 15 s; a timeout, a read error, end of file or the newline ends the
        // read.
        const int ready = ::poll(&p, 1, kStartTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char c = 0;
        if (ready <= 0 || ::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    // An empty or non-numeric reply, as after a timeout or a failed exec, stops the child and
    // fails the start.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stop();
        return false;
    }
    m_name = ':' + number;
    return true;
}

void PrivateDisplay::stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    m_pid = -1;
    m_name.clear();
}

} // namespace kestrova::test
