/*
 * Wraps a QNetworkCookieJar, which applies the browser cookie rules, behind one mutex, so the
 * fetch thread and the user-interface thread can use one shared instance. A second mutex guards
 * the response listener apart from the jar, so the listener runs with the jar unlocked.
 */
#include "cookie_jar.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkCookieJar>

namespace kestrova {

namespace {

// Qt's jar already applies the browser rules (domain and host-only cookies,
// path, secure, expiry, public suffixes); this opens its protected parts.
class RulesJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

} // namespace

struct CookieJar::Impl {
    mutable QMutex mutex;
    RulesJar jar;
    QMutex listenerMutex;
    ResponseCookieListener listener;
};

CookieJar::CookieJar() : d(new Impl) {}

CookieJar &CookieJar::shared()
{
    // A function-local static: it is created once on first use, and its initialisation is
    // thread-safe in C++11 and later.
    static CookieJar jar;
    return jar;
}

void CookieJar::insertCookie(const QNetworkCookie &cookie, const QUrl &origin)
{
    QNetworkCookie c = cookie;
    // Normalising against the origin fills in a missing domain and path; a cookie still without a
    // domain, or without a name, is not stored.
    if (origin.isValid() && !origin.host().isEmpty())
        c.normalize(origin);
    if (c.domain().isEmpty() || c.name().isEmpty())
        return;
    QMutexLocker lock(&d->mutex);
    d->jar.insertCookie(c); // an expired cookie only removes the one it replaces
}

void CookieJar::deleteCookie(const QNetworkCookie &cookie, const QUrl &origin)
{
    QNetworkCookie c = cookie;
    // Normalised the same way as on insert, so it matches the stored cookie's domain and path.
    if (origin.isValid() && !origin.host().isEmpty())
        c.normalize(origin);
    QMutexLocker lock(&d->mutex);
    d->jar.deleteCookie(c);
}

QList<QNetworkCookie> CookieJar::cookiesForUrl(const QUrl &url) const
{
    QMutexLocker lock(&d->mutex);
    return d->jar.cookiesForUrl(url);
}

void CookieJar::setCookiesFromResponse(const QList<QByteArray> &setCookieHeaders, const QUrl &url)
{
    QList<QNetworkCookie> cookies;
    for (const QByteArray &header : setCookieHeaders)
        cookies += QNetworkCookie::parseCookies(header);
    if (cookies.isEmpty())
        return;
    {
        QMutexLocker lock(&d->mutex);
        d->jar.setCookiesFromUrl(cookies, url);
    }
    // This lock is held while the listener runs, so setResponseCookieListener waits for a call in
    // progress. The jar lock is already released here, so a listener that uses the jar does not
    // block on this call.
    QMutexLocker lock(&d->listenerMutex);
    if (d->listener)
        d->listener(cookies, url);
}

void CookieJar::setResponseCookieListener(ResponseCookieListener listener)
{
    QMutexLocker lock(&d->listenerMutex);
    d->listener = std::move(listener);
}

void CookieJar::clear()
{
    QMutexLocker lock(&d->mutex);
    d->jar.setAllCookies({});
}

} // namespace kestrova
