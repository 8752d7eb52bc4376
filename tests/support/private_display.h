#pragma once
// An X server (Xvfb) of the test process's own: tests that run at the same
// time never meet each other's windows, focus, pointer or clipboard, and
// never race to connect to one server.
#include <string>
#include <sys/types.h>

namespace kestrova::test {

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    ~PrivateDisplay() { stop(); }
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // Starts Xvfb on a display number the server picks itself (-displayfd)
    // and waits until it takes connections. False when it does not come up.
    bool start();
    void stop();
    std::string name() const { return m_name; } // ":N"

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace kestrova::test
