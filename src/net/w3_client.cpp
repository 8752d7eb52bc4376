#include "w3_client.h"

#include <QList>
#include <QNetworkCookie>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "cookie_jar.h"

namespace kestrova {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Body bytes kept ahead of the reader before the transfer pauses: the socket
// stops being read, so a caller that stops reading stops the download.
constexpr qsizetype kReadAhead = 64 * 1024;
// The longest host name the name system allows.
constexpr qsizetype kMaxHostBytes = 253;
// Redirects followed by one request (the system's pages use none or one).
constexpr int kMaxRedirects = 10;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM *Multi(void *session) { return static_cast<CURLM *>(session); }

// A host name as it may stand in a URL: letters, digits, "-", ".", "_" and
// non-ASCII bytes (international names). Anything else ("@", "#", "?", "\",
// blanks, controls) could make the URL name another host or request.
bool IsPlainHostName(const QByteArray &host)
{
    if (host.isEmpty() || host.size() > kMaxHostBytes)
        return false;
    return std::all_of(host.begin(), host.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c >= 0x80;
    });
}

// The request path as it goes on the request line: starting with "/", with
// blanks, controls and non-ASCII bytes percent-encoded (they cannot stand in
// a request line; everything else is sent as given).
QByteArray RequestPath(const QByteArray &path)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(path.size() + 1);
    if (!path.startsWith('/'))
        out.append('/');
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) {
            out.append('%');
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xf]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

// Loopback names never go through a proxy; other proxy settings come from the
// environment as usual.
QByteArray NoProxyList()
{
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty())
        list = qgetenv("NO_PROXY");
    if (list.trimmed() == "*")
        return list;
    if (!list.isEmpty())
        list.append(',');
    list.append("localhost,127.0.0.1,::1");
    return list;
}

// "Cookie: a=b; c=d" for the jar's cookies of `url`; empty when none.
QByteArray CookieHeader(const QUrl &url)
{
    QByteArray value;
    const QList<QNetworkCookie> cookies = CookieJar::shared().cookiesForUrl(url);
    for (const QNetworkCookie &cookie : cookies) {
        const QByteArray pair = cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
        if (pair.contains('\r') || pair.contains('\n') || pair.contains('\0'))
            continue;
        if (!value.isEmpty())
            value.append("; ");
        value.append(pair);
    }
    return value.isEmpty() ? QByteArray() : "Cookie: " + value;
}

bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// One libcurl transfer: the connect check or a GET, with the body bytes
// received but not yet read.
struct W3Client::Transfer {
    CURL *easy = nullptr;
    curl_slist *headers = nullptr;
    QByteArray url;
    QByteArray agent;

    QByteArray pending; // received body bytes from `readPos` on
    qsizetype readPos = 0;
    qsizetype wanted = 0;  // bytes the reader waits for
    bool paused = false;

    long status = 0;
    bool headComplete = false;
    QByteArray location;
    QList<QByteArray> setCookies;

    bool done = false;
    bool failed = false; // stalled or aborted: no more waiting on this one
    CURLcode result = CURLE_OK;
    qint64 delivered = 0;
    Clock::time_point lastProgress = Clock::now();

    qsizetype available() const { return pending.size() - readPos; }

    void take(char *out, qsizetype n)
    {
        std::memcpy(out, pending.constData() + readPos, size_t(n));
        readPos += n;
        delivered += n;
        if (readPos == pending.size()) {
            pending.clear();
            readPos = 0;
        } else if (readPos > kReadAhead) {
            pending.remove(0, readPos);
            readPos = 0;
        }
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const size_t len = size * count;
        t->lastProgress = Clock::now();
        t->headComplete = true;
        if (len > 0 && t->available() >= std::max(kReadAhead, t->wanted)) {
            t->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        t->pending.append(data, qsizetype(len));
        return len;
    }

    static size_t onHeader(char *data, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const size_t len = size * count;
        t->lastProgress = Clock::now();
        QByteArray line(data, qsizetype(len));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HTTP/")) {
            // A new response head (an interim one may come before the final one).
            const QList<QByteArray> words = line.split(' ');
            t->status = words.size() > 1 ? words[1].toLong() : 0;
            t->location.clear();
            t->setCookies.clear();
            t->headComplete = false;
        } else if (line.isEmpty()) {
            if (t->status >= 200 || t->status < 100) {
                t->headComplete = true;
                if (!t->setCookies.isEmpty())
                    CookieJar::shared().setCookiesFromResponse(t->setCookies, QUrl::fromEncoded(t->url));
            }
        } else {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) {
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "set-cookie")
                    t->setCookies.append(value);
                else if (name == "location")
                    t->location = value;
            }
        }
        return len;
    }
};

W3Client::W3Client()
{
    InitCurlOnce();
}

W3Client::~W3Client()
{
    // Owners close after every fetch; closing here as well keeps a forgotten
    // transfer from outliving its client.
    Close();
}

void W3Client::abort()
{
    std::lock_guard lock(m_sessionMutex);
    m_aborted = true;
    if (m_session)
        curl_multi_wakeup(Multi(m_session));
}

void W3Client::clearAbort()
{
    m_aborted = false;
}

bool W3Client::ConnectUrl(const QByteArray &url)
{
    const UrlParts parts = SplitUrl(url);
    return Connect(parts.host, parts.port, parts.user, parts.password, parts.schemeKind, kW3UserAgent);
}

QByteArray W3Client::BaseUrl(int schemeKind, const QByteArray &host, int port)
{
    const char *scheme = schemeKind == SchemeHttps ? "https://" : "http://";
    return scheme + host + ':' + QByteArray::number(port);
}

W3Client::Transfer *W3Client::startTransfer(const QByteArray &url, const QByteArray &referrer,
                                            bool withCredentials)
{
    auto *t = new Transfer;
    t->url = url;
    t->agent = m_agent;
    t->easy = curl_easy_init();
    if (!t->easy) {
        delete t;
        return nullptr;
    }
    static const QByteArray noProxy = NoProxyList();
    CURL *e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(m_connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, t->agent.constData());
    if (!referrer.isEmpty())
        curl_easy_setopt(e, CURLOPT_REFERER, referrer.constData());
    // Credentials go only where the server asks for them, and only to the
    // server they were given for.
    if (withCredentials && !m_user.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, m_password.constData());
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    t->headers = curl_slist_append(t->headers, "Accept: */*");
    const QByteArray cookie = CookieHeader(QUrl::fromEncoded(t->url));
    if (!cookie.isEmpty())
        t->headers = curl_slist_append(t->headers, cookie.constData());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    if (curl_multi_add_handle(Multi(m_session), e) != CURLM_OK) {
        curl_slist_free_all(t->headers);
        curl_easy_cleanup(e);
        delete t;
        return nullptr;
    }
    return t;
}

void W3Client::endTransfer(Transfer *&t)
{
    if (!t)
        return;
    curl_multi_remove_handle(Multi(m_session), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    delete t;
    t = nullptr;
}

template <typename Ready>
bool W3Client::drive(Transfer &t, Ready ready, milliseconds stallLimit)
{
    CURLM *multi = Multi(m_session);
    t.lastProgress = Clock::now();
    for (;;) {
        if (m_aborted) {
            m_failure = Failure::Aborted;
            return false;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            t.done = true;
            t.result = CURLE_FAILED_INIT;
        }
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == t.easy) {
                t.done = true;
                t.result = msg->data.result;
            }
        }
        if (ready() || t.done)
            return true;
        const auto now = Clock::now();
        const auto idle = std::chrono::duration_cast<milliseconds>(now - t.lastProgress);
        if (idle >= stallLimit || now >= m_deadline) {
            m_failure = Failure::TimedOut;
            return false;
        }
        qint64 wait = (stallLimit - idle).count();
        if (m_deadline != Clock::time_point::max())
            wait = qMin<qint64>(wait, std::chrono::ceil<milliseconds>(m_deadline - now).count());
        curl_multi_poll(multi, nullptr, 0, int(std::clamp<qint64>(wait, 1, 1000)), nullptr);
    }
}

void W3Client::noteFailure(const Transfer &t)
{
    switch (t.result) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        m_failure = Failure::Refused;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        m_failure = Failure::TimedOut;
        break;
    default:
        m_failure = Failure::Other;
        break;
    }
}

bool W3Client::Connect(const QByteArray &host, int port, const QByteArray &user,
                       const QByteArray &password, int schemeKind, const QByteArray &agent)
{
    Close();
    try {
        if (m_aborted)
            throw W3Failure{"open internet failed..."};
        {
            std::lock_guard lock(m_sessionMutex);
            m_session = curl_multi_init();
        }
        if (!m_session)
            throw W3Failure{"open internet failed..."};
        if (schemeKind != SchemeFtp && schemeKind != SchemeHttp && schemeKind != SchemeHttps)
            throw W3Failure{"connect failed..."};
        if (!IsPlainHostName(host) || port < 0 || port > 65535)
            throw W3Failure{"connect failed..."};
        // No connection of its own: the request opens the one it uses, so a
        // fetch costs one connection, and a server that refuses fails the
        // request (the caller then goes on with an empty page).
        m_host = host;
        m_port = port == 0 ? DefaultPort(schemeKind) : port;
        m_schemeKind = schemeKind;
        // Credentials stay remembered for later connects to the same server
        // only: a connect elsewhere forgets them rather than carry them along.
        const QByteArray origin = BaseUrl(m_schemeKind, m_host.toLower(), m_port);
        if (!user.isEmpty()) {
            m_user = user;
            m_password = password;
            m_credentialOrigin = origin;
        } else if (origin != m_credentialOrigin) {
            m_user.clear();
            m_password.clear();
            m_credentialOrigin.clear();
        }
        m_agent = agent;
        m_connected = true;
        return true;
    } catch (const W3Failure &) {
        m_connected = false;
        closeSession();
        return false;
    }
}

bool W3Client::SendGet(const QByteArray &path, const QByteArray &referrer)
{
    m_failure = Failure::Other;
    if (!m_connected || !m_session)
        throw W3Failure{"handle not opened..."};
    if (m_schemeKind == SchemeFtp)
        throw W3Failure{"request failed..."};
    closeRequest();
    m_status = 0;
    m_deadline = m_totalTimeout.count() > 0 ? Clock::now() + m_totalTimeout : Clock::time_point::max();

    QByteArray url = BaseUrl(m_schemeKind, m_host, m_port) + RequestPath(path);
    bool sameServer = true;
    for (int hop = 0;; ++hop) {
        m_request = startTransfer(url, referrer, sameServer);
        if (!m_request)
            throw W3Failure{"request failed..."};
        Transfer &t = *m_request;
        if (!drive(t, [&t] { return t.headComplete; }, m_stallTimeout))
            throw W3Failure{"request failed..."};
        if (!t.headComplete) {
            noteFailure(t);
            throw W3Failure{"request failed..."};
        }
        m_status = t.status;
        m_failure = Failure::None;
        if (!IsRedirect(t.status) || t.location.isEmpty() || hop >= kMaxRedirects)
            return true;
        // Follow the redirect like a browser: http(s) only, never from https
        // down to http.
        const QUrl from = QUrl::fromEncoded(t.url);
        const QUrl to = from.resolved(QUrl::fromEncoded(t.location));
        const bool allowed = to.isValid() && IsPlainHostName(to.host(QUrl::FullyEncoded).toLatin1())
            && (to.scheme() == "https" || (to.scheme() == "http" && from.scheme() == "http"));
        if (!allowed)
            return true;
        closeRequest();
        url = to.toEncoded(QUrl::RemoveFragment);
        // A redirect elsewhere (host, port or scheme) goes without credentials.
        const int toKind = to.scheme() == "https" ? SchemeHttps : SchemeHttp;
        sameServer = sameServer
            && BaseUrl(toKind, to.host(QUrl::FullyEncoded).toLatin1().toLower(),
                       to.port(DefaultPort(toKind)))
                == BaseUrl(m_schemeKind, m_host.toLower(), m_port);
    }
}

bool W3Client::Request(const QByteArray &path)
{
    try {
        if (SendGet(path))
            return true;
    } catch (const W3Failure &) {
    }
    closeRequest();
    return false;
}

int W3Client::Read(char *buffer, int size)
{
    try {
        if (!m_request)
            throw W3Failure{"connection failed..."};
        Transfer &t = *m_request;
        if (size <= 0)
            return 0;
        const qint64 allowed = m_maxBodyBytes - t.delivered - t.available();
        const qsizetype want = size;
        t.wanted = want;
        if (t.available() < want && !t.done && !t.failed && allowed > 0) {
            if (t.paused) {
                t.paused = false;
                curl_easy_pause(t.easy, CURLPAUSE_CONT);
            }
            const qsizetype cap = qsizetype(qMin<qint64>(want, t.available() + allowed));
            if (!drive(t, [&t, cap] { return t.available() >= cap || t.paused; }, m_stallTimeout))
                t.failed = true;
        }
        const qint64 left = m_maxBodyBytes - t.delivered;
        const qsizetype n = qsizetype(qMin<qint64>(qMin<qint64>(want, t.available()), qMax<qint64>(left, 0)));
        if (n == 0) {
            if (t.failed)
                throw W3Failure{"response failed..."};
            if (t.done && t.result != CURLE_OK) {
                noteFailure(t);
                throw W3Failure{"response failed..."};
            }
            return 0;
        }
        t.take(buffer, n);
        return int(n);
    } catch (const W3Failure &) {
        closeRequest();
        return 0;
    }
}

void W3Client::closeRequest()
{
    endTransfer(m_request);
}

void W3Client::closeSession()
{
    std::lock_guard lock(m_sessionMutex);
    if (m_session)
        curl_multi_cleanup(Multi(m_session));
    m_session = nullptr;
}

void W3Client::Close()
{
    closeRequest();
    m_connected = false;
    closeSession();
}

} // namespace kestrova
