// tolva-forum: the demo forum "Tolva" and the sites around it, on 127.0.0.1.
//
//   tolva-forum [--port N] [--fault-list MODE] [--verbose]
//
// --port N          listen on port N (default 18470; 0 picks a free port).
//                   Once listening, prints "listening on port N" on stdout.
// --fault-list MODE make every list page fail: stall[:SECONDS], cut, 500,
//                   big[:MB], zero, trickle[:SECONDS] or hold (see fault_modes.h).
// --verbose         one line per request on stderr.
// SIGINT or SIGTERM stop the server.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

#include "forum_data.h"
#include "forum_server.h"
#include "html_text.h"

namespace {

int Usage(const char *message)
{
    if (message)
        std::fprintf(stderr, "tolva-forum: %s\n", message);
    std::fprintf(stderr, "usage: tolva-forum [--port N] [--fault-list stall[:SECONDS]|cut|500|big[:MB]|zero|trickle[:SECONDS]|hold] [--verbose]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    tolva::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            const auto port = tolva::ParseInteger(argv[++i], 0, 65535);
            if (!port)
                return Usage("--port wants a number from 0 to 65535");
            options.port = static_cast<int>(*port);
        } else if (arg == "--fault-list" && i + 1 < argc) {
            options.listFault = tolva::ParseFaultMode(argv[++i]);
            if (!options.listFault)
                return Usage("unknown --fault-list mode");
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(nullptr);
            return 0;
        } else {
            return Usage(("unknown argument: " + arg).c_str());
        }
    }

    // A peer that goes away must not end the process; the stop signals are
    // taken by one thread, so no handler runs inside the server's code.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tolva::ForumData::instance(); // build the content before the first request waits for it
    tolva::ForumServer server(options);
    const int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "tolva-forum: cannot listen on 127.0.0.1:%d: %s\n", options.port, std::strerror(errno));
        return 1;
    }
    std::printf("listening on port %d\n", port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Repeated, because a stop that comes before the accept loop has
        // started would otherwise be lost.
        while (!server.finished()) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const bool ok = server.run();
    // When run() ended on its own, the stopper still waits: release it.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return ok ? 0 : 1;
}
