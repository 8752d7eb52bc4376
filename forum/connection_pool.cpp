/*
 * Runs a fixed set of worker threads that take jobs from one shared queue, and one watcher thread
 * that polls the parked sockets. When a parked socket shows input or a hang-up, the watcher queues
 * its resume callback for a worker. When a socket's idle deadline passes, the watcher calls the
 * callback with false itself. A self-pipe lets park and shutdown interrupt the watcher's poll so
 * that it rebuilds its descriptor list. One mutex guards the job queue, the parked list and both
 * stop flags.
 */
#include "connection_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

namespace tolva {

using namespace std::chrono;

ConnectionPool::ConnectionPool(size_t workers, size_t maxParked)
    : m_maxParked(maxParked)
{
    int fds[2];
    // The pipe is non-blocking so that wake never blocks on a full pipe and the watcher's drain
    // loop stops once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
    }
    for (size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
    m_watcher = std::thread([this] { watch(); });
}

ConnectionPool::~ConnectionPool()
{
    // Both threads are joined before the pipe is closed, since the watcher still reads m_wakeRead
    // until it exits.
    shutdown();
    if (m_wakeRead >= 0)
        ::close(m_wakeRead);
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
}

void ConnectionPool::enqueue(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
    }
    m_jobsReady.notify_one();
}

void ConnectionPool::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        // A second call returns at once without waiting for the first call's joins.
        if (m_stopping)
            return;
        m_stopping = true;
    }
    // First the watcher, which closes the parked connections; the workers
    // then finish every job, including those the watcher handed over last.
    wake();
    if (m_watcher.joinable())
        m_watcher.join();
    {
        std::lock_guard lock(m_mutex);
        // This is separate from m_stopping so that workers keep draining the queue, including jobs
        // the watcher queued last, and return only once it is empty.
        m_workersDone = true;
    }
    m_jobsReady.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
}

void ConnectionPool::park(int sock, milliseconds idle, Resume resume)
{
    // Callbacks are called after the lock is released, since a resume that called enqueue or park
    // under m_mutex would deadlock.
    std::vector<Parked> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopping) {
            m_parked.push_back({sock, steady_clock::now() + idle, std::move(resume)});
            // Past the bound the longest idle connections make room.
            while (m_parked.size() > m_maxParked) {
                dropped.push_back(std::move(m_parked.front()));
                m_parked.erase(m_parked.begin());
            }
        } else {
            dropped.push_back({sock, {}, std::move(resume)});
        }
    }
    for (Parked &p : dropped)
        p.resume(false);
    // The wake makes the watcher add the new socket to its poll set and recompute its timeout.
    wake();
}

size_t ConnectionPool::parkedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_parked.size();
}

void ConnectionPool::wake()
{
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeWrite, &byte, 1); // a full pipe wakes as well
    }
}

void ConnectionPool::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_jobsReady.wait(lock, [this] { return m_workersDone || !m_jobs.empty(); });
            if (m_jobs.empty())
                return; // done, nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

void ConnectionPool::watch()
{
    std::vector<pollfd> fds;
    std::unordered_map<int, short> events;
    for (;;) {
        int timeout = -1;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                break;
            const auto now = steady_clock::now();
            fds.assign(1, pollfd{m_wakeRead, POLLIN, 0});
            for (const Parked &p : m_parked) {
                fds.push_back(pollfd{p.sock, POLLIN, 0});
                // duration_cast truncates, so the extra millisecond lets the deadline have passed
                // when the result is checked. With 2.4 ms left, poll waits 3 ms. With nothing
                // parked, the timeout stays -1 and only the pipe ends the wait.
                const auto left = static_cast<int>(std::max<long>(0, duration_cast<milliseconds>(p.until - now).count() + 1));
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
        }
        ::poll(fds.data(), fds.size(), timeout);
        // Reading until empty folds several wakes into one pass, so the next poll does not return
        // at once.
        if (fds[0].revents & POLLIN) {
            char drain[256];
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        events.clear();
        for (size_t i = 1; i < fds.size(); ++i)
            events[fds[i].fd] = fds[i].revents;

        std::vector<Parked> ready;
        std::vector<Parked> expired;
        {
            std::lock_guard lock(m_mutex);
            const auto now = steady_clock::now();
            std::vector<Parked> waiting;
            for (Parked &p : m_parked) {
                const auto e = events.find(p.sock);
                // Any nonzero revents counts, including hang-ups and errors. Sockets parked after
                // this poll have no entry, so only their deadline is checked.
                if (e != events.end() && e->second != 0)
                    ready.push_back(std::move(p)); // a request, or a hang-up the worker sees
                else if (p.until <= now)
                    expired.push_back(std::move(p));
                else
                    waiting.push_back(std::move(p));
            }
            m_parked = std::move(waiting);
        }
        for (Parked &p : ready)
            enqueue([resume = std::move(p.resume)] { resume(true); });
        for (Parked &p : expired)
            p.resume(false);
    }
    // After stopping, every connection still parked gets resume(false) before shutdown lets the
    // workers finish.
    std::vector<Parked> left;
    {
        std::lock_guard lock(m_mutex);
        left = std::move(m_parked);
        m_parked.clear();
    }
    for (Parked &p : left)
        p.resume(false);
}

} // namespace tolva
