#include "cookie_bridge.h"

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
}

} // namespace kestrova::web
