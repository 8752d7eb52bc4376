#pragma once
// ListPageFetch: a tab's fetch of one forum list page, away from the
// user-interface thread.
//
// Each fetch runs on a worker thread with a W3Client of its own: the client
// blocks (connect, response head, body), and a worker keeps all of that
// waiting away from the window while reusing the one client the program has.
// Fetches of different owners run side by side. The owner hears back on its
// own thread, through `finished`, and only about the fetch it started last:
// start() and cancel() abort the fetch in flight, whose answer is then dropped.
#include <QByteArray>
#include <QObject>

#include <chrono>
#include <memory>

namespace kestrova {

struct ListPageResult {
    enum class Outcome {
        Page,        // a body arrived (shortened when the server dropped the connection)
        Unreachable, // refused, or no answer could be had
        TimedOut,    // no connection, no progress, or not done by the total deadline
        ServerError, // the server answered with a 5xx status
        TooLarge,    // the page went on past kMaxListPageBytes
    };
    Outcome outcome = Outcome::Page;
    long status = 0;
    QByteArray body;
};

// The largest list page a tab takes (the forum's pages are a few hundred KiB;
// one of tens of MiB is a fault or an attack, and would take the engine ages).
inline constexpr qint64 kMaxListPageBytes = 32ll * 1024 * 1024;

struct FetchLimits {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds stall{10000};
    std::chrono::milliseconds total{20000};
};

class ListPageFetch : public QObject {
    Q_OBJECT
public:
    explicit ListPageFetch(QObject *parent = nullptr);
    ~ListPageFetch() override; // cancels the fetch in flight

    // For the fetches started after the call.
    void setLimits(const FetchLimits &limits) { m_limits = limits; }

    // Fetches `path` from the server of `serverUrl`: ConnectUrl, FetchPage
    // up to kMaxListPageBytes, Close. A fetch in flight is cancelled first.
    void start(const QByteArray &serverUrl, const QByteArray &path);
    // Aborts the fetch in flight; `finished` does not come for it.
    void cancel();
    bool isRunning() const { return m_job != nullptr; }

    // Aborts every fetch of the process and waits up to `timeout` for their
    // workers to end (at program end). True when all ended.
    static bool AbortAllAndWait(std::chrono::milliseconds timeout);

    struct Job; // one fetch, shared by the owner and its worker

signals:
    void finished(const kestrova::ListPageResult &result);

private:
    static void Run(const std::shared_ptr<Job> &job);
    void Deliver(const std::shared_ptr<Job> &job, const ListPageResult &result);

    std::shared_ptr<Job> m_job;
    FetchLimits m_limits;
};

} // namespace kestrova
