#pragma once
// The cookies the program's own HTTP requests send and keep. The web engine's
// cookie store is mirrored into it, so a page fetched by the program shows
// what the logged-in user sees, and the cookies of the program's responses go
// back to that store through a listener. Thread-safe: the fetch thread and the
// user-interface thread share one jar.
#include <QList>
#include <QNetworkCookie>
#include <QUrl>

#include <functional>

namespace kestrova {

class CookieJar {
public:
    static CookieJar &shared();

    // Cookies as the engine reports them (origin may be empty: then the
    // cookie's own domain decides).
    void insertCookie(const QNetworkCookie &cookie, const QUrl &origin = {});
    void deleteCookie(const QNetworkCookie &cookie, const QUrl &origin = {});
    // Browser rules: domain, path, secure, expiry.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const;
    // Set-Cookie lines of a response to `url`.
    void setCookiesFromResponse(const QList<QByteArray> &setCookieHeaders, const QUrl &url);
    // Told of the cookies of every response, as parsed and before the jar's
    // own rules (the listener's store applies its own), on the thread of the
    // fetch. One listener; an empty one removes it. Setting waits for a call
    // in progress, so a listener that is removed is not called afterwards.
    using ResponseCookieListener = std::function<void(const QList<QNetworkCookie> &, const QUrl &)>;
    void setResponseCookieListener(ResponseCookieListener listener);
    void clear();

private:
    CookieJar();
    struct Impl;
    Impl *d;
};

} // namespace kestrova
