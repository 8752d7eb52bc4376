#pragma once
// The one engine profile every browser of the program shares: one cookie
// store, one HTTP cache on disk in the per-user cache directory, and local
// pages that may not read other local files or remote URLs from script.
class QWebEngineProfile;

namespace kestrova::web {

// Made on first use, owned by the application object.
QWebEngineProfile *SharedProfile();

} // namespace kestrova::web
