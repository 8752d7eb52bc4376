#include "frame/deny_list_services.h"

#include <QMetaObject>
#include <QPointer>

#include "denylist/ui/followed_lists.h"
#include "filter/article_page.h"
#include "net/http_thread.h"
#include "net/subscription_scheduler.h"

namespace kestrova {
namespace {

// Edits reach the files at the end of the event-loop turn that made them (an
// import of thousands of codes is one write; a confirmation box's own loop
// runs it as the box opens), and again at exit: a process killed after an
// edit was confirmed keeps it.
constexpr int kSaveDelayMs = 0;

QStringList FollowedUrls(const KestrovaStores &stores)
{
    QStringList urls;
    for (const DenySubscription &s : stores.extras().subscriptions)
        urls << s.url;
    return urls;
}

} // namespace

DenyListServices::DenyListServices(QObject *parent) : QObject(parent)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, &m_saver, &DenyListSaver::save);
    connect(&m_saver, &DenyListSaver::saved, this, &DenyListServices::onSaved);
    connect(&m_expiry, &DenyListExpiry::removed, this, &DenyListServices::entriesExpired);
}

DenyListServices::~DenyListServices()
{
    disconnect(&m_stores.notifier(), nullptr, this, nullptr);
    // The thread hands its results to the jobs: it goes before they do.
    stopFetchThread();
}

void DenyListServices::load()
{
    StoresNotifier *notifier = &m_stores.notifier();
    // Every part is saved (the stores write only the files whose part changed).
    for (const auto part : {&StoresNotifier::listChanged, &StoresNotifier::profilesChanged, &StoresNotifier::extrasChanged})
        connect(notifier, part, this, &DenyListServices::scheduleSave);
    connect(notifier, &StoresNotifier::extrasChanged, this, &DenyListServices::syncFollowedLists);
    m_stores.LoadInBackground(this, [this] { onLoaded(); });
}

void DenyListServices::onLoaded()
{
    m_loaded = true;
    if (m_shutDown)
        return;
    const std::vector<DataFileProblem> &problems = m_stores.loadProblems();
    if (!problems.empty()) {
        // The files it names are not written in this run: the saves that
        // skip them are not told again until exit.
        m_saved = false;
        m_problemTold = true;
        emit loadFailed(problems);
    }
    m_expiry.Start();
    if (m_fetchThread)
        startFollowedLists();
}

void DenyListServices::startFetchThread(std::chrono::seconds deadline)
{
    m_fetchThread = new CHttpThread(this);
    m_fetchThread->setTimeouts(W3Client::kDefaultConnectTimeout, W3Client::kDefaultStallTimeout, deadline);
    // Results are applied here, on the user-interface thread, while the
    // thread waits.
    m_fetchThread->setResultReceiver(this, [this](const FetchResult &result) { m_fetchJobs.OnFetchResult(result); });
    m_fetchJobs.postJob = [this](const FetchJob &job) {
        if (m_fetchThread)
            m_fetchThread->PostJob(job);
    };
    m_fetchJobs.markDeniedTitles = [this](const QString &boardId) { emit boardAuthorsKnown(boardId); };
    m_fetchThread->StartAndWaitReady();
    if (m_loaded)
        startFollowedLists();
}

void DenyListServices::stopFetchThread()
{
    if (m_followedLists)
        m_followedLists->stop();
    m_fetchJobs.postJob = nullptr;
    m_fetchJobs.markDeniedTitles = nullptr;
    if (m_fetchThread)
        m_fetchThread->stop();
}

void DenyListServices::startFollowedLists()
{
    m_followedLists = new SubscriptionScheduler(m_fetchThread, filter::ReadFollowedListBlock, this);
    connect(m_followedLists, &SubscriptionScheduler::readFinished, this, &DenyListServices::onFollowedListRead);
    m_followedLists->setFollowed(FollowedUrls(m_stores));
    m_followedLists->start();
}

void DenyListServices::syncFollowedLists()
{
    if (!m_followedLists)
        return;
    const QStringList now = FollowedUrls(m_stores);
    const QStringList before = m_followedLists->followed();
    if (now == before)
        return;
    m_followedLists->setFollowed(now);
    // A list followed just now is read at once, not hours later.
    for (const QString &url : now)
        if (!before.contains(url))
            m_followedLists->readNow(url);
}

void DenyListServices::onFollowedListRead(const FollowedListRead &read)
{
    const FollowedListTaken taken = TakeFollowedListRead(m_stores, read, m_stores.now());
    if (!taken.statusText.isEmpty())
        emit statusMessage(taken.statusText);
    if (!taken.needsConfirmation)
        return;
    // The read arrived while the fetch thread waits for it: the question
    // comes after, and the reader's yes takes the same read in.
    QMetaObject::invokeMethod(
        this, [this, read, wouldAdd = taken.wouldAdd] { emit largeFollowedListRead(read, wouldAdd); },
        Qt::QueuedConnection);
}

void DenyListServices::takeConfirmedFollowedListRead(const FollowedListRead &read)
{
    const FollowedListTaken taken = TakeFollowedListRead(m_stores, read, m_stores.now(), true);
    if (!taken.statusText.isEmpty())
        emit statusMessage(taken.statusText);
}

void DenyListServices::scheduleSave()
{
    if (!m_shutDown)
        m_saveTimer.start();
}

void DenyListServices::noteSaveResult(const std::vector<DataFileProblem> &problems)
{
    m_saved = problems.empty();
    emit saved(m_saved);
}

void DenyListServices::onSaved(const std::vector<DataFileProblem> &problems)
{
    noteSaveResult(problems);
    if (problems.empty()) {
        m_problemTold = false; // a later failure is news again
        return;
    }
    if (m_problemTold)
        return;
    m_problemTold = true;
    emit saveFailed(problems);
}

void DenyListServices::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_saveTimer.stop();
    m_expiry.Stop();
    // A save being written is waited for; what changed since is written now.
    const std::vector<DataFileProblem> problems = m_saver.saveAndWait();
    noteSaveResult(problems);
    if (!problems.empty())
        emit exitSaveFailed(problems);
    stopFetchThread();
}

} // namespace kestrova
