/*
 * Keeps the followed list addresses and, on a timer, posts a SubscriptionJob for each one to the
 * CHttpThread. m_pending lets each address have at most one read in flight. The thread hands reads
 * back through the receiver registered in the constructor; OnRead clears the pending entry and
 * re-emits the read.
 */
#include "net/subscription_scheduler.h"

#include "net/http_thread.h"

namespace kestrova {

SubscriptionScheduler::SubscriptionScheduler(CHttpThread *thread, BlockLinesReader readBlock, QObject *parent)
    : QObject(parent)
    , m_thread(thread)
    , m_readBlock(std::move(readBlock))
{
    // The default interval is applied before any start().
    m_timer.setInterval(m_interval);
    connect(&m_timer, &QTimer::timeout, this, &SubscriptionScheduler::readAll);
    if (m_thread)
        m_thread->setSubscriptionReceiver(this, [this](const FollowedListRead &read) { OnRead(read); });
}

SubscriptionScheduler::~SubscriptionScheduler()
{
    // A read still on its way must not reach a scheduler that is gone.
    if (m_thread)
        m_thread->setSubscriptionReceiver(nullptr, nullptr);
}

void SubscriptionScheduler::setFollowed(const QStringList &articleUrls)
{
    // Empty and repeated addresses are skipped, and the first occurrence keeps its place.
    m_followed.clear();
    for (const QString &url : articleUrls) {
        if (!url.isEmpty() && !m_followed.contains(url))
            m_followed.append(url);
    }
}

void SubscriptionScheduler::setInterval(std::chrono::milliseconds interval)
{
    // Clamped to at least 1 ms, so 0 or a negative interval becomes 1 ms.
    m_interval = std::max(interval, std::chrono::milliseconds(1));
    m_timer.setInterval(m_interval);
}

void SubscriptionScheduler::start()
{
    m_timer.start();
    readAll();
}

void SubscriptionScheduler::stop()
{
    m_timer.stop();
}

void SubscriptionScheduler::readAll()
{
    for (const QString &url : m_followed)
        readNow(url);
}

void SubscriptionScheduler::readNow(const QString &articleUrl)
{
    // A slow server must not pile up reads of the same list behind each other.
    if (!m_thread || articleUrl.isEmpty() || m_pending.contains(articleUrl))
        return;
    // Cleared again by OnRead when the thread hands the read back.
    m_pending.insert(articleUrl);
    m_thread->PostJob(FetchJob(SubscriptionJob{articleUrl, m_readBlock}));
}

void SubscriptionScheduler::OnRead(const FollowedListRead &read)
{
    // Removed before the signal, so a listener that calls readNow for the same address is not
    // refused.
    m_pending.remove(read.articleUrl);
    emit readFinished(read);
}

} // namespace kestrova
