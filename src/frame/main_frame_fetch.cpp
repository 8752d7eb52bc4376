// The main frame's side of the background fetch thread: start, stop, and the
// hooks through which jobs go out and results come back.
#include "frame/main_frame.h"

#include "net/http_thread.h"
#include "net/list_page_fetch.h"
#include "net/subscription_scheduler.h"
#include "platform/workspace.h"
#include "view/kestrova_view.h"

namespace kestrova {

void CMainFrame::StartFetchThread()
{
    m_pFetchThread = new CHttpThread(this);
    m_pFetchThread->setTimeouts(W3Client::kDefaultConnectTimeout, W3Client::kDefaultStallTimeout,
                                std::chrono::seconds(m_workspace.fetchDeadline()));
    // Results are applied here, on the user-interface thread, while the
    // thread waits.
    m_pFetchThread->setResultReceiver(this, [this](const FetchResult &result) { m_fetchJobs.OnFetchResult(result); });
    m_fetchJobs.postJob = [this](const FetchJob &job) {
        if (m_pFetchThread)
            m_pFetchThread->PostJob(job);
    };
    // The titles are marked in the tab that is active when the authors are known.
    m_fetchJobs.markDeniedTitles = [this](const QString &boardId) {
        if (CKestrovaView *view = activeView())
            view->MarkDeniedTitles(boardId);
    };
    m_pFetchThread->StartAndWaitReady();
    if (m_denyListLoaded)
        StartFollowedLists();
}

void CMainFrame::StopFetchThread()
{
    if (m_followedLists)
        m_followedLists->stop();
    m_fetchJobs.postJob = nullptr;
    m_fetchJobs.markDeniedTitles = nullptr;
    if (m_pFetchThread)
        m_pFetchThread->stop();
    // The tabs' list fetches end with the window; none may outlive the program.
    ListPageFetch::AbortAllAndWait(std::chrono::milliseconds(1000));
}

} // namespace kestrova
