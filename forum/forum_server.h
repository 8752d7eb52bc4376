#pragma once
// The demo server on loopback: cpp-httplib's threaded HTTP/1.1 server in front
// of DemoSite, with the test faults and bounded requests.
#include <atomic>
#include <memory>
#include <optional>

#include "fault_modes.h"

namespace tolva {

struct ServerOptions {
    int port = 18470;                 // 0: any free port
    std::optional<FaultSpec> listFault; // laid on every list page
    bool verbose = false;             // one line per request on stderr
};

class ForumServer {
public:
    explicit ForumServer(ServerOptions options);
    ~ForumServer();

    // Binds 127.0.0.1 on the configured port; the port bound, or -1.
    int bind();
    // Serves until stop(); false when the server could not run.
    bool run();
    // Ends run() and wakes stalled requests; callable from any thread, repeatedly.
    void stop();
    bool finished() const { return m_finished; }

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
    std::atomic<bool> m_finished{false};
};

} // namespace tolva
