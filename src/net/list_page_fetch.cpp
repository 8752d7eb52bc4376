#include "list_page_fetch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <set>

#include "fetch_page.h"
#include "w3_client.h"

namespace kestrova {

namespace {

// Workers for list fetches only: a stalled board server must not hold up the
// fetches of other tabs, and aborted fetches end within milliseconds, so the
// bound is never reached in practice.
constexpr int kMaxWorkers = 32;

class WorkerPool : public QThreadPool {
public:
    WorkerPool() { setMaxThreadCount(kMaxWorkers); }
};
Q_GLOBAL_STATIC(WorkerPool, workerPool)

} // namespace

struct ListPageFetch::Job {
    W3Client client;
    QByteArray serverUrl;
    QByteArray path;
    QPointer<ListPageFetch> owner; // read only on the owner's thread
    std::atomic<bool> cancelled{false};

    void abort()
    {
        cancelled = true;
        client.abort();
    }
};

namespace {

// The jobs whose worker runs, so that the program's end can abort them all.
std::mutex g_runningMutex;
std::set<ListPageFetch::Job *> g_running;

} // namespace

ListPageFetch::ListPageFetch(QObject *parent)
    : QObject(parent)
{
}

ListPageFetch::~ListPageFetch()
{
    cancel();
}

void ListPageFetch::start(const QByteArray &serverUrl, const QByteArray &path)
{
    cancel();
    auto job = std::make_shared<Job>();
    job->client.setConnectTimeout(m_limits.connect);
    job->client.setStallTimeout(m_limits.stall);
    job->client.setTotalTimeout(m_limits.total);
    job->serverUrl = serverUrl;
    job->path = path;
    job->owner = this;
    m_job = job;
    workerPool()->start([job] { Run(job); });
}

void ListPageFetch::cancel()
{
    if (!m_job)
        return;
    m_job->abort();
    m_job.reset();
}

void ListPageFetch::Run(const std::shared_ptr<Job> &job)
{
    {
        std::lock_guard lock(g_runningMutex);
        if (job->cancelled)
            return;
        g_running.insert(job.get());
    }
    struct Unregister {
        Job *job;
        ~Unregister()
        {
            std::lock_guard lock(g_runningMutex);
            g_running.erase(job);
        }
    } unregister{job.get()};

    ListPageResult result;
    W3Client &client = job->client;
    if (!client.ConnectUrl(job->serverUrl)) {
        result.outcome = ListPageResult::Outcome::Unreachable;
    } else {
        // One byte more than a page may have tells a page that goes on past it.
        const bool requested = FetchPage(client, job->path, kMaxListPageBytes + 1, result.body);
        result.status = client.responseStatus();
        const W3Client::Failure failure = client.lastFailure();
        client.Close();
        if (!requested)
            result.outcome = failure == W3Client::Failure::TimedOut ? ListPageResult::Outcome::TimedOut
                                                                    : ListPageResult::Outcome::Unreachable;
        else if (result.status >= 500)
            result.outcome = ListPageResult::Outcome::ServerError;
        else if (failure == W3Client::Failure::TimedOut)
            result.outcome = ListPageResult::Outcome::TimedOut; // the body never finished
        else if (result.body.size() > kMaxListPageBytes)
            result.outcome = ListPageResult::Outcome::TooLarge;
        if (result.outcome == ListPageResult::Outcome::TooLarge)
            result.body.clear();
    }
    if (job->cancelled)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Handed over on the owner's thread; a fetch cancelled meanwhile is dropped there.
    QMetaObject::invokeMethod(
        app,
        [job, result = std::move(result)] {
            if (ListPageFetch *owner = job->owner.data())
                owner->Deliver(job, result);
        },
        Qt::QueuedConnection);
}

void ListPageFetch::Deliver(const std::shared_ptr<Job> &job, const ListPageResult &result)
{
    if (job != m_job || job->cancelled)
        return;
    m_job.reset();
    emit finished(result);
}

bool ListPageFetch::AbortAllAndWait(std::chrono::milliseconds timeout)
{
    {
        std::lock_guard lock(g_runningMutex);
        for (Job *job : g_running)
            job->abort();
    }
    return workerPool()->waitForDone(int(timeout.count()));
}

} // namespace kestrova
