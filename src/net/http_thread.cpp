/*
 * Runs fetch jobs on a background thread's event loop and hands each finding back to a receiver's
 * thread, blocking until it has been applied. PostJob queues a call to m_jobTarget, which lives on
 * this thread, so OnFetchJob dispatches one job at a time. Each job connects with the thread's
 * W3Client, fetches, closes, decodes and scans, then reports through SendResult or
 * SendSubscriptionRead. Both of those go through Deliver, which queues the handler to the receiver
 * and waits on the shared Delivery record. stop() sets m_stopping, aborts the client, marks the
 * Delivery stopping so a waiting Deliver wakes, then quits the loop and joins the thread.
 */
#include "http_thread.h"

#include "platform/url_encoding.h"

#include <QMetaObject>
#include <QUrl>

#include <condition_variable>

#include "platform/hosts.h"
#include "fetch_page.h"
#include "fetch_scans.h"
#include "platform/code_page.h"

namespace kestrova {

namespace {

// Request paths are built as text and sent in the locale's encoding, at most
// this many bytes.
constexpr qsizetype kMaxPathBytes = 255;

} // namespace

// The hand-over of one result to the receiver's thread. Shared with the
// queued call, which may outlive the thread object when stop() released it.
struct CHttpThread::Delivery {
    // Deliver sets Queued, the queued call moves it to Running and then Done, and the waiting
    // thread puts it back to Idle; a Ticket dropped unrun moves Queued to Done.
    enum Phase { Idle, Queued, Running, Done };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Idle;
    // Incremented for each delivery, so a leftover call or ticket from an earlier delivery fails
    // the serial check and cannot change the phase of a later one.
    quint64 serial = 0;
    bool stopping = false;

    // Belongs to one queued call: when Qt drops the call without running it
    // (the receiver went away), the waiting thread is released all the same.
    struct Ticket {
        Ticket(std::shared_ptr<Delivery> d, quint64 s) : delivery(std::move(d)), serial(s) {}
        Ticket(const Ticket &) = delete;
        Ticket &operator=(const Ticket &) = delete;
        const std::shared_ptr<Delivery> delivery;
        const quint64 serial;
        // Runs when the last holder, the queued lambda, is destroyed; after the lambda ran, the
        // phase is no longer Queued, so only a dropped call gets here and sets Done.
        ~Ticket()
        {
            {
                std::lock_guard lock(delivery->mutex);
                if (delivery->serial != serial || delivery->phase != Queued)
                    return;
                delivery->phase = Done;
            }
            delivery->changed.notify_all();
        }
    };
};

QString BestListPath(const QString &boardId)
{
    return kForumBestListPath + QStringLiteral("?bbsId=") + EncodeQueryValue(boardId);
}

QString ArticlePath(const QString &boardId, qint32 articleId)
{
    // One arg() call: the encoded id holds "%" signs that a second call would fill.
    return (kForumArticlePath + QStringLiteral("?bbsId=%1&articleId=%2"))
        .arg(EncodeQueryValue(boardId), QString::number(articleId));
}

QString SubscriptionPath(const QString &articleUrl)
{
    const QUrl url(articleUrl.trimmed());
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    if (url.hasQuery())
        path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return path;
}

CHttpThread::CHttpThread(QObject *parent)
    : QThread(parent), m_delivery(std::make_shared<Delivery>())
{
    // Created without a parent so it can be moved to this thread; calls queued to it run in this
    // thread's event loop.
    m_jobTarget = new QObject;
    m_jobTarget->moveToThread(this);
}

CHttpThread::~CHttpThread()
{
    // The thread is joined before the target is deleted, so no queued job can still reach it.
    stop();
    delete m_jobTarget;
}

void CHttpThread::setResultReceiver(QObject *receiver, ResultHandler handler)
{
    m_receiver = receiver;
    m_handler = std::move(handler);
}

void CHttpThread::setSubscriptionReceiver(QObject *receiver, SubscriptionHandler handler)
{
    std::lock_guard lock(m_subscriptionMutex);
    m_subscriptionReceiver = receiver;
    m_subscriptionHandler = std::move(handler);
}

void CHttpThread::setBoardServerUrl(const QString &url)
{
    std::lock_guard lock(m_urlMutex);
    m_boardServerUrl = url;
}

QString CHttpThread::boardServerUrl() const
{
    std::lock_guard lock(m_urlMutex);
    // Read under the lock because the URL may be set from another thread while a job reads it.
    return m_boardServerUrl.isEmpty() ? BoardServerUrl() : m_boardServerUrl;
}

void CHttpThread::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds stall,
                              std::chrono::milliseconds total)
{
    m_client.setConnectTimeout(connect);
    m_client.setStallTimeout(stall);
    m_client.setTotalTimeout(total);
}

void CHttpThread::StartAndWaitReady()
{
    // The loop ends once run() has set the flag, or if the thread stopped before that; each
    // tryAcquire gives up after 100 ms so isRunning is checked again.
    start();
    // Waiting on the thread's report rather than polling every 100 ms: the
    // window's start-up does not sleep through the handshake.
    while (m_ready.load() != 1 && isRunning())
        m_readySignal.tryAcquire(1, 100);
}

void CHttpThread::run()
{
    // The flag is stored before the release, so the waiter that wakes up sees it set.
    m_ready.store(1);
    m_readySignal.release();
    exec();
}

void CHttpThread::PostJob(const FetchJob &job)
{
    // After stop() nothing more is queued; OnFetchJob checks again for jobs queued just before.
    if (m_stopping)
        return;
    QMetaObject::invokeMethod(m_jobTarget, [this, job] { OnFetchJob(job); }, Qt::QueuedConnection);
}

void CHttpThread::stop()
{
    // exchange makes every later call return at once, which keeps stop() idempotent.
    if (m_stopping.exchange(true))
        return;
    // Aborted before wait(), so a blocking fetch on the thread does not hold up the join.
    m_client.abort();
    {
        std::lock_guard lock(m_delivery->mutex);
        // Set under the mutex and then notified, so a Deliver waiting on a Queued call wakes and
        // returns, and later Deliver calls queue nothing.
        m_delivery->stopping = true;
    }
    m_delivery->changed.notify_all();
    quit();
    wait();
}

bool CHttpThread::isWaitingForReceiver() const
{
    std::lock_guard lock(m_delivery->mutex);
    return m_delivery->phase == Delivery::Queued;
}

void CHttpThread::OnFetchJob(const FetchJob &job)
{
    if (m_stopping)
        return;
    if (const QString *boardId = std::get_if<QString>(&job))
        RunBestListJob(*boardId);
    else if (const AuthorJob *authorJob = std::get_if<AuthorJob>(&job))
        RunAuthorJob(*authorJob);
    else if (const SubscriptionJob *subscription = std::get_if<SubscriptionJob>(&job))
        RunSubscriptionJob(*subscription);
}

// The path is converted to locale bytes and cut to kMaxPathBytes; true is returned even when
// FetchPage fails, so callers decode whatever body holds.
bool CHttpThread::Fetch(const QString &path, qint64 limit, QByteArray &body)
{
    if (!m_client.ConnectUrl(ToAnsi(boardServerUrl())))
        return false;
    FetchPage(m_client, ToAnsi(path).left(kMaxPathBytes), limit, body);
    m_client.Close();
    return true;
}

void CHttpThread::RunBestListJob(const QString &boardId)
{
    QByteArray body;
    if (!Fetch(BestListPath(boardId), kNoByteLimit, body))
        return;
    const QString page = DecodePage(body);

    // BestBegin and BestEnd bracket the entries, and both are sent even when the scan finds none,
    // as long as the connection succeeded.
    SendResult({FetchResultKind::BestBegin, boardId});
    ScanBestList(
        page,
        [&](const BestEntry &entry) {
            BestEntryRecord record;
            record.articleId = entry.articleId;
            SetField(record.authorCode, entry.authorCode);
            SetField(record.boardId, boardId);
            SendResult({FetchResultKind::BestEntry, record});
        },
        kBestEntryLimit);
    SendResult({FetchResultKind::BestEnd, boardId});
}

void CHttpThread::RunAuthorJob(const AuthorJob &job)
{
    const QString boardId = FieldText(job.boardId);
    // Clamped to 0 through kAuthorJobCapacity so articleIds is never read past its capacity; with
    // a negative count nothing is fetched, but AuthorsDone is still sent.
    const int count = qBound(0, job.count, kAuthorJobCapacity);
    for (int i = 0; i < count && !m_stopping; ++i) {
        const qint32 articleId = job.articleIds[i];
        QByteArray body;
        // A failed connection skips only this article, and the loop goes on with the next one.
        if (!Fetch(ArticlePath(boardId, articleId), kArticleByteLimit, body))
            continue;
        const std::optional<QString> code = FindArticleAuthor(DecodePage(body));
        if (!code)
            continue;
        AuthorCodeRecord record;
        record.articleId = articleId;
        SetField(record.boardId, boardId);
        SetField(record.authorCode, *code);
        SendResult({FetchResultKind::AuthorCode, record});
    }
    SendResult({FetchResultKind::AuthorsDone, boardId});
}

void CHttpThread::RunSubscriptionJob(const SubscriptionJob &job)
{
    FollowedListRead read;
    read.articleUrl = job.articleUrl;
    read.outcome = ReadSubscription(job, read.lines);
    // Lines are kept only for a Read outcome, so any other outcome reaches the receiver with an
    // empty list.
    if (read.outcome != SubscriptionOutcome::Read)
        read.lines.clear();
    SendSubscriptionRead(read);
}

SubscriptionOutcome CHttpThread::ReadSubscription(const SubscriptionJob &job, QStringList &lines)
{
    // The whole page up to the cap: the block stands in the article's body,
    // below the head the author jobs read. One byte past the cap tells a
    // page that is too large; the client's deadline bounds the read too.
    if (!m_client.ConnectUrl(ToAnsi(boardServerUrl())))
        return SubscriptionOutcome::Unreachable;
    QByteArray body;
    const bool answered = FetchPage(m_client, ToAnsi(SubscriptionPath(job.articleUrl)).left(kMaxPathBytes),
                                    kFollowedListByteCap + 1, body);
    // Status and failure are captured before Close and decide the outcome.
    const long status = m_client.responseStatus();
    const W3Client::Failure failure = m_client.lastFailure();
    m_client.Close();
    // A timeout wins over every other outcome; a 2xx answer that broke off is Unreachable. A
    // complete 2xx body of kFollowedListByteCap + 1 bytes is TooLarge.
    if (failure == W3Client::Failure::TimedOut)
        return SubscriptionOutcome::TimedOut;
    if (!answered)
        return SubscriptionOutcome::Unreachable;
    if (status < 200 || status > 299)
        return SubscriptionOutcome::ServerError;
    if (failure != W3Client::Failure::None)
        return SubscriptionOutcome::Unreachable; // the page broke off
    if (body.size() > kFollowedListByteCap)
        return SubscriptionOutcome::TooLarge;
    // A job without a readBlock gives NoBlock.
    const std::optional<QStringList> block = job.readBlock ? job.readBlock(DecodePage(body)) : std::nullopt;
    if (!block)
        return SubscriptionOutcome::NoBlock;
    lines = *block;
    return SubscriptionOutcome::Read;
}

void CHttpThread::SendResult(const FetchResult &result)
{
    // A local copy, which the lambda captures by reference, lives until Deliver returns, because
    // Deliver waits for the call.
    const ResultHandler handler = m_handler;
    if (!handler)
        return;
    Deliver(m_receiver.data(), [&handler, &result] { handler(result); });
}

void CHttpThread::SendSubscriptionRead(const FollowedListRead &read)
{
    QObject *receiver = nullptr;
    SubscriptionHandler handler;
    {
        // Read under the mutex because setSubscriptionReceiver may run on another thread; a null
        // receiver makes Deliver drop the read.
        std::lock_guard lock(m_subscriptionMutex);
        receiver = m_subscriptionReceiver.data();
        handler = m_subscriptionHandler;
    }
    if (!handler)
        return;
    Deliver(receiver, [&handler, &read] { handler(read); });
}

void CHttpThread::Deliver(QObject *receiver, const std::function<void()> &apply)
{
    if (m_stopping || !receiver)
        return;
    // With a receiver on this thread there is nothing to wait for, so the handler runs directly.
    if (receiver->thread() == QThread::currentThread()) {
        apply();
        return;
    }

    const std::shared_ptr<Delivery> delivery = m_delivery;
    quint64 serial;
    {
        std::lock_guard lock(delivery->mutex);
        // Once stop() has marked the record, no new call is queued.
        if (delivery->stopping)
            return;
        serial = ++delivery->serial;
        delivery->phase = Delivery::Queued;
    }
    // Shared with the queued lambda; after the reset below, the lambda holds the only reference,
    // so its destruction, run or not, decides whether the Ticket releases the waiter.
    auto ticket = std::make_shared<Delivery::Ticket>(delivery, serial);
    const bool queued = QMetaObject::invokeMethod(
        receiver,
        [ticket, apply] {
            Delivery &d = *ticket->delivery;
            {
                std::lock_guard lock(d.mutex);
                // Checked under the lock so the call and stop() agree on whether it may still run.
                if (d.serial != ticket->serial || d.phase != Delivery::Queued)
                    return; // released by stop(): the record is gone
                d.phase = Delivery::Running;
            }
            // Runs on the receiver's thread while this thread blocks, which keeps the captured
            // handler and result valid.
            apply();
            {
                std::lock_guard lock(d.mutex);
                d.phase = Delivery::Done;
            }
            d.changed.notify_all();
        },
        Qt::QueuedConnection);
    ticket.reset();
    if (!queued)
        return;

    std::unique_lock lock(delivery->mutex);
    // Wakes when the call has finished, or when stop() came while it was still Queued; a call
    // already Running is waited for until Done.
    delivery->changed.wait(lock, [&] {
        return delivery->phase == Delivery::Done
            || (delivery->stopping && delivery->phase == Delivery::Queued);
    });
    // Released before the receiver took it: the call must not run later.
    delivery->phase = Delivery::Idle;
}

} // namespace kestrova
