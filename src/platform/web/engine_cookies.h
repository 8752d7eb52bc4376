#pragma once
// The engine's cookie store, seen without the engine's types: what it holds,
// every later change, and a way to hand it cookies of its own.
#include <QList>
#include <QNetworkCookie>
#include <QUrl>

#include <functional>

class QWebEngineProfile;

namespace kestrova::web {

struct EngineCookieWatch {
    std::function<void(const QNetworkCookie &)> added;
    std::function<void(const QNetworkCookie &)> removed;
    std::function<void()> storeGone; // the profile's store was destroyed
};

// Reports every cookie the profile's store holds now and every later change.
// Once per profile: a second call does nothing and returns false.
bool WatchEngineCookies(QWebEngineProfile *profile, EngineCookieWatch watch);

// Hands cookies to the profile's store as if `url` had set them; the engine's
// rules (domain, path, expiry, HttpOnly) decide what it keeps. Safe from any
// thread: the store takes them on its own.
void SetEngineCookies(QWebEngineProfile *profile, const QList<QNetworkCookie> &cookies, const QUrl &url);

} // namespace kestrova::web
