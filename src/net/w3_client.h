#pragma once
// The small blocking HTTP client through which the program reads forum pages
// outside the web engine: one connection and one request at a time, used only
// by the thread of its owner (the fetch thread, or a tab's list-page fetch).
//
// Calling order of every fetch: ConnectUrl; when it succeeded, FetchPage
// (Request, then Read until it returns 0); then Close. Every fetch opens a
// fresh session; the request opens the one connection it uses.
//
// Built on libcurl's multi interface so that the body is pulled as the caller
// reads it: a caller that stops reading stops the download, and Close ends the
// transfer. Failures carry a short reason that stays inside the client; the
// caller sees only false or a zero count.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "url_parts.h"

namespace kestrova {

inline constexpr const char *kW3UserAgent = "Mozilla/4.0 (compatible; )";

class W3Client {
public:
    W3Client();
    virtual ~W3Client();
    W3Client(const W3Client &) = delete;
    W3Client &operator=(const W3Client &) = delete;

    // Splits `url` (see SplitUrl) and connects with the user agent
    // kW3UserAgent. True when connected.
    bool ConnectUrl(const QByteArray &url);
    // Opens a session for host:port and remembers them; nothing goes over the
    // network yet: a server that refuses or does not answer fails the request.
    // Fails for a host name or port that cannot stand in a URL. port 0 means
    // the scheme kind's default. user and password may be empty (absent).
    virtual bool Connect(const QByteArray &host, int port, const QByteArray &user,
                         const QByteArray &password, int schemeKind, const QByteArray &agent);
    // Connects, sends a GET for `path` (from the first "/" on, with its query)
    // and waits for the response head. Throws W3Failure.
    virtual bool SendGet(const QByteArray &path, const QByteArray &referrer = {});
    // SendGet with its failures contained: false and no request afterwards.
    bool Request(const QByteArray &path);
    // Up to `size` body bytes into `buffer`: blocks until `size` bytes came or
    // the body ended. 0 at the end of the body or on failure.
    int Read(char *buffer, int size);
    // Ends the transfer and closes request, connection and session.
    void Close();

    // Time-outs: connecting, a transfer that receives nothing for this long,
    // and the whole of one request from sending it to the last body byte (a
    // server that trickles never stalls). Each ends the request or the read
    // in progress as a failure; a total of 0 means none.
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }
    void setTotalTimeout(std::chrono::milliseconds timeout) { m_totalTimeout = timeout; }
    std::chrono::milliseconds connectTimeout() const { return m_connectTimeout; }
    std::chrono::milliseconds stallTimeout() const { return m_stallTimeout; }
    std::chrono::milliseconds totalTimeout() const { return m_totalTimeout; }
    // A response body longer than this ends there, as if the server had closed.
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

    // Thread-safe: makes the operation in progress (connect, request, read) fail
    // at once, and every later one fail too, until clearAbort().
    void abort();
    void clearAbort();

    // Where the client stands (for tests and owners).
    bool isConnected() const { return m_connected; }
    bool hasRequest() const { return m_request != nullptr; }
    // Of the last successful Connect; user and password are those last given
    // for this same server (a connect to another server forgets them).
    const QByteArray &host() const { return m_host; }
    int port() const { return m_port; }
    int schemeKind() const { return m_schemeKind; }
    const QByteArray &user() const { return m_user; }
    const QByteArray &password() const { return m_password; }
    // HTTP status of the current request's response head; 0 without one.
    long responseStatus() const { return m_status; }
    // Why the last request or read failed, for owners that tell the user
    // (the reason text itself stays inside). Cleared by each request.
    enum class Failure { None, Refused, TimedOut, Aborted, Other };
    Failure lastFailure() const { return m_failure; }

    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
    static constexpr std::chrono::milliseconds kDefaultStallTimeout{30000};
    static constexpr qint64 kDefaultMaxBodyBytes = 64ll * 1024 * 1024;

private:
    struct Transfer;
    // Runs the session until `ready()` holds or the transfer finished (true),
    // or until nothing arrived for `stallLimit` or abort() (false).
    template <typename Ready>
    bool drive(Transfer &transfer, Ready ready, std::chrono::milliseconds stallLimit);
    // Records why `transfer` ended without what was wanted.
    void noteFailure(const Transfer &transfer);
    Transfer *startTransfer(const QByteArray &url, const QByteArray &referrer, bool withCredentials);
    void endTransfer(Transfer *&transfer);
    void closeRequest();
    void closeSession();
    static QByteArray BaseUrl(int schemeKind, const QByteArray &host, int port);

    // Session: a libcurl multi handle (CURLM *); guarded by m_sessionMutex
    // against abort() from another thread.
    void *m_session = nullptr;
    // Connection: host and port set; the request makes the TCP connection.
    bool m_connected = false;
    // Request: the running transfer.
    Transfer *m_request = nullptr;

    QByteArray m_host;
    QByteArray m_user;
    QByteArray m_password;
    // The server (scheme://host:port) the user and password were given for.
    QByteArray m_credentialOrigin;
    int m_port = 0;
    int m_schemeKind = SchemeHttp;
    QByteArray m_agent;
    long m_status = 0;
    Failure m_failure = Failure::None;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();

    std::chrono::milliseconds m_connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds m_stallTimeout = kDefaultStallTimeout;
    std::chrono::milliseconds m_totalTimeout{0};
    qint64 m_maxBodyBytes = kDefaultMaxBodyBytes;

    std::mutex m_sessionMutex;
    std::atomic<bool> m_aborted{false};
};

// A failure inside the client, with its internal reason (never shown or logged).
struct W3Failure {
    const char *reason;
};

} // namespace kestrova
