#include "cookie_bridge.h"

#include <QMetaObject>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "net/cookie_jar.h"

namespace kestrova::web {

void MirrorEngineCookies(QWebEngineProfile *profile)
{
    if (!profile)
        return;
    QWebEngineCookieStore *store = profile->cookieStore();
    static const char kMirrored[] = "kestrovaCookiesMirrored";
    if (store->property(kMirrored).toBool())
        return;
    store->setProperty(kMirrored, true);
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store,
                     [](const QNetworkCookie &cookie) { CookieJar::shared().insertCookie(cookie); });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store,
                     [](const QNetworkCookie &cookie) { CookieJar::shared().deleteCookie(cookie); });
    store->loadAllCookies();

    // The other way: cookies set on the program's own fetches go into the
    // engine's store (on its thread), where the engine's rules decide on
    // them; the store's cookieAdded then brings them back into the jar as
    // the engine keeps them.
    CookieJar::shared().setResponseCookieListener([store](const QList<QNetworkCookie> &cookies, const QUrl &url) {
        QMetaObject::invokeMethod(
            store,
            [store, cookies, url] {
                for (const QNetworkCookie &cookie : cookies)
                    store->setCookie(cookie, url);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(store, &QObject::destroyed, [] { CookieJar::shared().setResponseCookieListener({}); });
}

} // namespace kestrova::web
