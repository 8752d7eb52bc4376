#include "app/cookie_bridge.h"

#include "net/cookie_jar.h"
#include "platform/web/engine_cookies.h"

namespace kestrova {

void MirrorEngineCookies(QWebEngineProfile *profile)
{
    web::EngineCookieWatch watch;
    watch.added = [](const QNetworkCookie &cookie) { CookieJar::shared().insertCookie(cookie); };
    watch.removed = [](const QNetworkCookie &cookie) { CookieJar::shared().deleteCookie(cookie); };
    watch.storeGone = [] { CookieJar::shared().setResponseCookieListener({}); };
    if (!web::WatchEngineCookies(profile, std::move(watch)))
        return;
    // The other way: cookies set on the program's own fetches go into the
    // engine's store, where the engine's rules decide on them; the store's
    // report of the added cookie then brings it back into the jar as the
    // engine keeps it.
    CookieJar::shared().setResponseCookieListener([profile](const QList<QNetworkCookie> &cookies, const QUrl &url) {
        web::SetEngineCookies(profile, cookies, url);
    });
}

} // namespace kestrova
