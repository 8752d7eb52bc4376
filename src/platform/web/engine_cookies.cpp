/*
 * Connects a profile's cookie store to plain callbacks and hands cookies to it. A dynamic property
 * on the store marks it as watched, which is what makes a second WatchEngineCookies on the same
 * profile return false. Cookie writes are queued to the store's thread and check again that the
 * store still exists.
 */
#include "engine_cookies.h"

#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace kestrova::web {

bool WatchEngineCookies(QWebEngineProfile *profile, EngineCookieWatch watch)
{
    if (!profile)
        return false;
    QWebEngineCookieStore *store = profile->cookieStore();
    static const char kWatched[] = "kestrovaCookiesWatched";
    if (store->property(kWatched).toBool())
        return false;
    // The flag is set before connecting, so the callbacks are attached only once per store.
    store->setProperty(kWatched, true);
    if (watch.added)
        QObject::connect(store, &QWebEngineCookieStore::cookieAdded, store, watch.added);
    if (watch.removed)
        QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, store, watch.removed);
    if (watch.storeGone)
        QObject::connect(store, &QObject::destroyed, watch.storeGone);
    // This comes after the connections, so cookies already stored also reach `added` through
    // cookieAdded.
    store->loadAllCookies();
    return true;
}

void SetEngineCookies(QWebEngineProfile *profile, const QList<QNetworkCookie> &cookies, const QUrl &url)
{
    if (!profile)
        return;
    QPointer<QWebEngineCookieStore> store = profile->cookieStore();
    QMetaObject::invokeMethod(
        store.data(),
        [store, cookies, url] {
            // The store may be destroyed before the queued call runs.
            if (!store)
                return;
            for (const QNetworkCookie &cookie : cookies)
                store->setCookie(cookie, url);
        },
        Qt::QueuedConnection);
}

} // namespace kestrova::web
