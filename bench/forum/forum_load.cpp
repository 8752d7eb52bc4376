// The demo forum under load, over loopback: 200 clients at once, half of them
// keeping an idle keep-alive connection open, half asking for pages one after
// another on their own kept connection. Prints requests per second and the
// latency of the busy half (median, 99th percentile, longest) beside the
// targets. Starts its own server on a free port; bounded in requests.
//
//   forum_load [--clients N] [--requests-per-client N]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Passed to posix_spawn so the server starts with this process's environment.
extern char **environ;

namespace {

using namespace std::chrono;

// The bound on the slowest single busy-client request, compared with the largest sorted latency.
constexpr double kTargetLongestMs = 100.0;

struct Server {
    pid_t pid = -1;
    int port = -1;
};

// Spawns the forum with --port 0 and reads its first stdout line, at most 200 characters.
// "listening on port 40123" gives port 40123, since 18 is the prefix's length. Any other line
// leaves port at -1, which main treats as not started.
Server StartServer()
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child drops its copy of the read end, so the parent holds the only one.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char *binary = TOLVA_FORUM_BINARY;
    char *args[] = {const_cast<char *>(binary), const_cast<char *>("--port"), const_cast<char *>("0"), nullptr};
    Server server;
    if (posix_spawn(&server.pid, binary, &actions, nullptr, args, environ) != 0)
        server.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c;
    while (line.size() < 200 && ::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    if (line.rfind("listening on port ", 0) == 0)
        server.port = std::atoi(line.c_str() + 18);
    return server;
}

int Connect(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(sock);
        return -1;
    }
    // TCP_NODELAY sends each small request at once, so Nagle's delay does not inflate the measured
    // latency.
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return sock;
}

// One request and its whole answer on a kept connection; false on any failure.
bool Exchange(int sock, const std::string &request)
{
    if (::send(sock, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return false;
    std::string answer;
    char buffer[65536];
    size_t headEnd = std::string::npos;
    size_t total = 0;
    for (;;) {
        pollfd p{sock, POLLIN, 0};
        // Each wait for more data is bounded at 10 s; a timeout or poll error counts as a failed
        // exchange.
        if (::poll(&p, 1, 10000) <= 0)
            return false;
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        answer.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos) {
            headEnd = answer.find("\r\n\r\n");
            if (headEnd == std::string::npos)
                continue;
            const size_t at = answer.find("Content-Length: ");
            // Only a 200 answer whose Content-Length lies inside the head is accepted; any other
            // status, or a body without that header, fails.
            if (answer.compare(0, 12, "HTTP/1.1 200") != 0 || at == std::string::npos || at > headEnd)
                return false;
            // The head plus its blank line plus the body: headEnd 100 and Content-Length 5000 give
            // 5104 bytes.
            total = headEnd + 4 + std::strtoull(answer.c_str() + at + 16, nullptr, 10);
        }
        if (answer.size() >= total)
            return true;
    }
}

// Asks for keep-alive explicitly so the server keeps the connection for the next request; Host
// carries the port.
std::string Request(const std::string &path, int port)
{
    return "GET " + path + " HTTP/1.1\r\nHost: bbs.tolva.localhost:" + std::to_string(port)
        + "\r\nConnection: keep-alive\r\n\r\n";
}

// Expects ascending order. Takes index floor(p·n), capped at n−1: 2000 samples at 0.99 give index
// 1980. Empty input gives 0.
double Percentile(std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0;
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

} // namespace

int main(int argc, char **argv)
{
    int clients = 200;
    int perClient = 100;
    // Flags are read in pairs; unknown flags are skipped and a trailing flag without a value is
    // ignored. Clients is at least 2, so each half has one.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--clients"))
            clients = std::max(2, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--requests-per-client"))
            perClient = std::max(1, std::atoi(argv[i + 1]));
    }
    const Server server = StartServer();
    if (server.port <= 0) {
        std::fprintf(stderr, "forum_load: the demo forum did not start (%s)\n", TOLVA_FORUM_BINARY);
        return 1;
    }
    const std::vector<std::string> paths = {
        "/gaia/do/debate/list?bbsId=D003&pageNo=1", "/gaia/do/debate/read?bbsId=D003&articleId=100300",
        "/gaia/do/debate/commentList?bbsId=D003&articleId=100281", "/gaia/do/debate/list?bbsId=D003&pageNo=7"};

    // The idle half: one answered request each, then silence until the end.
    const int idleCount = clients / 2;
    std::vector<int> idle;
    // The idle connections are opened one by one before timing starts; any failure ends the run
    // with status 1.
    for (int i = 0; i < idleCount; ++i) {
        const int sock = Connect(server.port);
        if (sock < 0 || !Exchange(sock, Request(paths[0], server.port))) {
            std::fprintf(stderr, "forum_load: idle client %d failed\n", i);
            return 1;
        }
        idle.push_back(sock);
    }

    // An odd count gives the extra client to the busy half: 201 gives 100 idle and 101 busy.
    const int busyCount = clients - idleCount;
    // Each thread writes only its own vector, so collecting latencies needs no lock.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(busyCount));
    std::atomic<int> failures{0};
    std::vector<std::thread> busy;
    const auto start = steady_clock::now();
    for (int c = 0; c < busyCount; ++c) {
        busy.emplace_back([&, c] {
            int sock = -1;
            for (int n = 0; n < perClient; ++n) {
                // t0 is taken before any reconnect, so the cost of reconnecting after a failure
                // counts in that request's latency.
                const auto t0 = steady_clock::now();
                if (sock < 0)
                    sock = Connect(server.port);
                // (c + n) mod 4 staggers the clients: client 0 starts on list page 1 and client 1
                // on the article.
                const bool ok = sock >= 0 && Exchange(sock, Request(paths[static_cast<size_t>(c + n) % paths.size()], server.port));
                latencies[static_cast<size_t>(c)].push_back(duration<double, std::milli>(steady_clock::now() - t0).count());
                // After a failure the socket is closed and the next request connects afresh; the
                // atomic counter is shared by all threads.
                if (!ok) {
                    ++failures;
                    if (sock >= 0)
                        ::close(sock);
                    sock = -1;
                }
            }
            if (sock >= 0)
                ::close(sock);
        });
    }
    for (std::thread &t : busy)
        t.join();
    // Covers the busy threads from start to join only; the idle connections' final checks are not
    // timed.
    const double seconds = duration<double>(steady_clock::now() - start).count();

    // Still usable after the run: the idle connections were kept, not dropped.
    int idleKept = 0;
    for (int sock : idle) {
        // An idle connection counts as kept only if it still answers a full request after the run.
        idleKept += Exchange(sock, Request(paths[0], server.port)) ? 1 : 0;
        ::close(sock);
    }
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, nullptr, 0);

    std::vector<double> all;
    for (auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    // Sorted once, for both percentiles and back() as the longest wait.
    std::sort(all.begin(), all.end());
    std::printf("demo forum under load: %d clients (%d idle keep-alive, %d busy), %zu requests in %.2f s\n", clients,
                idleCount, busyCount, all.size(), seconds);
    // Failed requests are counted too, since each attempt records a latency.
    std::printf("  requests per second    %10.0f\n", static_cast<double>(all.size()) / seconds);
    std::printf("  latency median         %10.2f ms\n", Percentile(all, 0.50));
    std::printf("  latency 99th pct       %10.2f ms\n", Percentile(all, 0.99));
    std::printf("  longest wait           %10.2f ms   (target: at most %.0f ms)  %s\n", all.empty() ? 0.0 : all.back(),
                kTargetLongestMs, !all.empty() && all.back() <= kTargetLongestMs ? "met" : "NOT met");
    std::printf("  failed requests        %10d      (target: 0)\n", failures.load());
    std::printf("  idle connections kept  %6d of %d  (target: all)\n", idleKept, idleCount);
    // Returns 0 even when a target is missed; the results are only printed.
    return 0;
}
