#pragma once
// CHttpThread: the one background thread. It reads the pages the user never
// opens (a board's recommended-best list, single article pages, the articles
// of followed deny lists) with its own W3Client and hands every finding back
// to the main frame.
//
// Jobs are queued to the thread's event loop and run one at a time, in the
// order posted. Each result is applied on the receiver's thread while this
// thread waits, so a result's record stays valid for the whole handling and
// every store change happens on the user-interface thread. stop() (also run by
// the destructor) aborts the fetch in progress, releases a pending delivery,
// quits the loop and joins the thread.
#include <QByteArray>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "fetch_records.h"
#include "w3_client.h"

namespace kestrova {

class CHttpThread : public QThread {
    Q_OBJECT
public:
    // Applies one result on the receiver's thread; the result is the
    // thread's own, valid only during the call.
    using ResultHandler = std::function<void(const FetchResult &result)>;
    // Takes the read of a followed deny list, the same way.
    using SubscriptionHandler = std::function<void(const FollowedListRead &read)>;

    explicit CHttpThread(QObject *parent = nullptr);
    ~CHttpThread() override;

    // Where results go: `handler` runs on `receiver`'s thread. Set before
    // jobs are posted.
    void setResultReceiver(QObject *receiver, ResultHandler handler);
    // Where the reads of followed deny lists go; may be set while the thread
    // runs. A null receiver drops them.
    void setSubscriptionReceiver(QObject *receiver, SubscriptionHandler handler);
    // The board server to read from; empty means BoardServerUrl().
    void setBoardServerUrl(const QString &url);
    QString boardServerUrl() const;
    // Time-outs of the thread's client: connect, no progress, and the total
    // for each page it fetches (0: none). Set before start.
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds stall,
                     std::chrono::milliseconds total = std::chrono::milliseconds(0));

    // Starts the thread and waits until its loop runs.
    void StartAndWaitReady();
    bool isReady() const { return m_ready.load() == 1; }

    // Queues a job; it runs after those posted before it.
    void PostJob(const FetchJob &job);

    // Aborts the current fetch, releases a waiting delivery, quits the loop
    // and joins the thread. Call from the receiver's thread. Idempotent.
    void stop();

    // True while a result waits for the receiver to take it.
    bool isWaitingForReceiver() const;

protected:
    void run() override;

private:
    struct Delivery;
    void OnFetchJob(const FetchJob &job);
    void RunBestListJob(const QString &boardId);
    void RunAuthorJob(const AuthorJob &job);
    void RunSubscriptionJob(const SubscriptionJob &job);
    SubscriptionOutcome ReadSubscription(const SubscriptionJob &job, QStringList &lines);
    // ConnectUrl, FetchPage, Close. False when the connection failed.
    bool Fetch(const QString &path, qint64 limit, QByteArray &body);
    // Hands one result to the receiver and waits until it was applied (or
    // until stop()).
    void SendResult(const FetchResult &result);
    void SendSubscriptionRead(const FollowedListRead &read);
    // Runs `apply` on the receiver's thread and waits until it ran, or
    // until stop() (then it never runs).
    void Deliver(QObject *receiver, const std::function<void()> &apply);

    W3Client m_client;              // used only on this thread
    QObject *m_jobTarget = nullptr; // lives on this thread; jobs are queued to it
    QPointer<QObject> m_receiver;
    ResultHandler m_handler;
    std::shared_ptr<Delivery> m_delivery;
    mutable std::mutex m_subscriptionMutex;
    QPointer<QObject> m_subscriptionReceiver;
    SubscriptionHandler m_subscriptionHandler;

    mutable std::mutex m_urlMutex;
    QString m_boardServerUrl;

    std::atomic<int> m_ready{0};
    QSemaphore m_readySignal; // released once the ready flag is set
    std::atomic<bool> m_stopping{false};
};

// The request paths of the two jobs, with the board id percent-encoded
// (EncodeQueryValue), so a board id taken from a page cannot change the request.
QString BestListPath(const QString &boardId);
QString ArticlePath(const QString &boardId, qint32 articleId);
// The request path of a followed list's article address: its path and query,
// percent-encoded, without the fragment; "/" when it has no path.
QString SubscriptionPath(const QString &articleUrl);

} // namespace kestrova
