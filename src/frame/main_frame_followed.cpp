// The main frame's side of the followed deny lists: the scheduler that reads
// them on the fetch thread, kept in step with the lists the stores follow,
// and each read taken into the deny list.
#include "frame/main_frame.h"

#include <QMetaObject>
#include <QPointer>

#include "denylist/ui/followed_lists.h"
#include "filter/article_page.h"
#include "net/subscription_scheduler.h"

namespace kestrova {
namespace {

QStringList FollowedUrls(const KestrovaStores &stores)
{
    QStringList urls;
    for (const DenySubscription &s : stores.extras().subscriptions)
        urls << s.url;
    return urls;
}

} // namespace

void CMainFrame::StartFollowedLists()
{
    m_followedLists = new SubscriptionScheduler(m_pFetchThread, filter::ReadFollowedListBlock, this);
    connect(m_followedLists, &SubscriptionScheduler::readFinished, this, &CMainFrame::OnFollowedListRead);
    m_followedLists->setFollowed(FollowedUrls(m_stores));
    m_followedLists->start();
}

void CMainFrame::SyncFollowedLists()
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

void CMainFrame::OnFollowedListRead(const FollowedListRead &read)
{
    const FollowedListTaken taken = TakeFollowedListRead(m_stores, read, m_stores.now());
    if (!taken.statusText.isEmpty())
        SetStatusText(taken.statusText);
    if (!taken.needsConfirmation)
        return;
    // The read arrived while the fetch thread waits for it: the question
    // comes after, and the reader's yes takes the same read in.
    QPointer<CMainFrame> guard(this);
    QMetaObject::invokeMethod(
        this,
        [guard, read, wouldAdd = taken.wouldAdd] {
            if (!guard || !ConfirmLargeFollowedList(guard, read.articleUrl, wouldAdd, int(guard->m_stores.denyList().size()))
                || !guard)
                return;
            const FollowedListTaken again =
                TakeFollowedListRead(guard->m_stores, read, guard->m_stores.now(), true);
            if (!again.statusText.isEmpty())
                guard->SetStatusText(again.statusText);
        },
        Qt::QueuedConnection);
}

} // namespace kestrova
