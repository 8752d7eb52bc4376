#pragma once
// The server's workers and its idle connections. A worker serves a
// connection only while it has a request to read; a keep-alive connection
// waiting for its next request is parked with one watcher thread, which
// hands it back to a worker once bytes arrive and closes it when its idle
// time runs out. So idle clients never hold workers, however many there are.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tolva {

class ConnectionPool final : public httplib::TaskQueue {
public:
    // Called once per parked connection: true on a worker when a request
    // begins to arrive, false when the idle time ran out, the peer went away
    // or the pool stops (then it must only close, quickly).
    using Resume = std::function<void(bool ready)>;

    ConnectionPool(size_t workers, size_t maxParked);
    ~ConnectionPool() override;

    void enqueue(std::function<void()> fn) override;
    // Closes the parked connections, then lets the workers finish their jobs.
    void shutdown() override;

    // Waits (without a worker) for the next request on sock.
    void park(int sock, std::chrono::milliseconds idle, Resume resume);
    size_t parkedCount() const;

private:
    struct Parked {
        int sock;
        std::chrono::steady_clock::time_point until;
        Resume resume;
    };

    void work();
    void watch();
    void wake();

    const size_t m_maxParked;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobsReady;
    std::deque<std::function<void()>> m_jobs;
    std::vector<Parked> m_parked; // oldest first
    bool m_stopping = false;    // no more parking
    bool m_workersDone = false; // workers end once the jobs are done
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::vector<std::thread> m_workers;
    std::thread m_watcher;
};

} // namespace tolva
