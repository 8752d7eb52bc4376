#pragma once
// Reads the followed deny lists again on the fetch thread: each once when
// started and then every interval (six hours unless set otherwise), and
// reports each read as it comes back. What a read means for the deny list is
// up to whoever listens; nothing here changes a store.
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <chrono>

#include "net/fetch_records.h"

namespace kestrova {

class CHttpThread;

class SubscriptionScheduler : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultInterval = std::chrono::hours(6);

    // Reads go to `thread` as jobs behind those already queued; `readBlock`
    // finds the block's lines in each page (on the fetch thread).
    SubscriptionScheduler(CHttpThread *thread, BlockLinesReader readBlock, QObject *parent = nullptr);
    ~SubscriptionScheduler() override;

    // The article addresses of the followed lists; a list followed anew waits
    // for the next round (or readNow).
    void setFollowed(const QStringList &articleUrls);
    QStringList followed() const { return m_followed; }

    void setInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds interval() const { return m_interval; }

    // A round now, then one every interval.
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    // Queues a read of every followed list whose last read has come back.
    void readAll();
    // Queues a read of one list (followed or not), unless one is on its way.
    void readNow(const QString &articleUrl);
    // Reads sent to the thread whose result has not come back.
    int pendingReads() const { return int(m_pending.size()); }

signals:
    // One read of a followed list came back (on this object's thread).
    void readFinished(const kestrova::FollowedListRead &read);

private:
    void OnRead(const FollowedListRead &read);

    QPointer<CHttpThread> m_thread;
    BlockLinesReader m_readBlock;
    QStringList m_followed;
    QSet<QString> m_pending;
    std::chrono::milliseconds m_interval = kDefaultInterval;
    QTimer m_timer;
};

} // namespace kestrova
