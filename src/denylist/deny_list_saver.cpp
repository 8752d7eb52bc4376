/*
 * Each save runs as a Job. start takes a snapshot on this thread, and std::async writes it on a
 * thread of its own, which then queues finished back here. m_running holds the job in flight, and
 * m_again records a save asked meanwhile, which finished starts once the first is noted.
 * saveAndWait can take over a running job by waiting for it itself, so that job's queued callback
 * later finds m_running changed and does nothing.
 */
#include "deny_list_saver.h"

#include <QMetaObject>

#include <future>

namespace kestrova {

struct DenyListSaver::Job {
    std::unique_ptr<KestrovaStores::SaveSnapshot> snapshot;
    std::future<void> writing;
};

DenyListSaver::DenyListSaver(KestrovaStores &stores, QObject *parent) : QObject(parent), m_stores(stores)
{
}

// The writing thread uses this and the snapshot the job owns, so destruction waits for it.
DenyListSaver::~DenyListSaver()
{
    if (m_running)
        m_running->writing.wait();
}

void DenyListSaver::save()
{
    if (m_running) {
        m_again = true;
        return;
    }
    start();
}

void DenyListSaver::start()
{
    auto job = std::make_shared<Job>();
    job->snapshot = m_stores.TakeSaveSnapshot();
    m_running = job;
    // The job owns the thread's future, so the thread holds it weakly.
    job->writing = std::async(std::launch::async, [this, snapshot = job->snapshot.get(),
                                                   weak = std::weak_ptr<Job>(job), hook = beforeWriting] {
        if (hook)
            hook();
        KestrovaStores::WriteSaveSnapshot(*snapshot);
        QMetaObject::invokeMethod(
            this,
            [this, weak] {
                if (const std::shared_ptr<Job> done = weak.lock())
                    finished(done);
            },
            Qt::QueuedConnection);
    });
}

void DenyListSaver::finished(const std::shared_ptr<Job> &job)
{
    if (job != m_running)
        return; // taken over by saveAndWait
    // The callback was queued by the thread's last step, so this wait returns at once.
    job->writing.wait();
    const std::vector<DataFileProblem> problems = m_stores.NoteSaved(*job->snapshot);
    m_running.reset();
    if (m_again) {
        m_again = false;
        start();
    }
    emit saved(problems);
}

std::vector<DataFileProblem> DenyListSaver::saveAndWait()
{
    if (m_running) {
        m_running->writing.wait();
        // The background write is noted first, so SaveFiles starts from what it already wrote.
        m_stores.NoteSaved(*m_running->snapshot);
        m_running.reset();
    }
    m_again = false;
    // Whatever the save in flight did, this one decides: it writes what it left.
    return m_stores.SaveFiles();
}

} // namespace kestrova
