#pragma once
// Keeps the program's own cookie jar (used by its HTTP requests) in step with
// the engine's cookie store, so a page the program fetches itself is fetched
// as the logged-in user sees it, and a cookie a fetch was given reaches the
// pages the engine loads next.
class QWebEngineProfile;

namespace kestrova {

// Copies every cookie the profile has now and every later change into
// CookieJar::shared(), and hands the cookies of the program's own responses to
// the profile's store. Calling it again for the same profile does nothing.
void MirrorEngineCookies(QWebEngineProfile *profile);

} // namespace kestrova
