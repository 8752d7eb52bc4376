#pragma once
// Host names of the forum and the sites around it.
//
// The compiled-in defaults point at the demo forum on loopback (names under
// ".localhost" resolve to 127.0.0.1 in Qt WebEngine and in libcurl). The
// environment variables below point them at another server, for example a
// demo forum started on a free port by a test:
//   KESTROVA_FORUM_HOST           e.g. "tolva.localhost:18470"
//   KESTROVA_BOARD_SERVER_URL     e.g. "http://bbs.tolva.localhost:18470/"
//   KESTROVA_PORTAL_HOME_URL      e.g. "http://portal.localhost:18470/"
//   KESTROVA_MAKER_URL            e.g. "http://maker.localhost:18470"
//   KESTROVA_PLAYER_POPUP_PREFIX  e.g. "http://live.localhost:18470/opentv/opentv_pop.asp?"
// ForumBaseUrl follows ForumHost. Values are read once, on first use.

#include <QString>
#include <QStringList>

namespace kestrova {

inline constexpr int kDemoForumPort = 18470;

// The forum's paths (on the forum host and on the board server alike): the
// debate folder, and in it a board's list, an article, an article's comment
// list and a board's best articles; an author's profile.
inline constexpr QLatin1String kForumDebateFolder("/gaia/do/debate/");
inline constexpr QLatin1String kForumListPath("/gaia/do/debate/list");
inline constexpr QLatin1String kForumArticlePath("/gaia/do/debate/read");
inline constexpr QLatin1String kForumCommentListPath("/gaia/do/debate/commentList");
inline constexpr QLatin1String kForumBestListPath("/gaia/do/debate/agreeBasedBestArticleContent");
inline constexpr QLatin1String kForumProfilePath("/profile/list");

// The forum host ("tolva.localhost:18470"); also the tail of the board server's host.
const QString &ForumHost();
// "http://" + ForumHost(), no trailing slash.
const QString &ForumBaseUrl();
// "http://" + board server host + "/": list pages and background fetches come from here.
const QString &BoardServerUrl();
// The portal's home page, where every new tab starts.
const QString &PortalHomeUrl();
// "http://" + live-streaming host + "/opentv/opentv_pop.asp?".
const QString &PlayerPopupPrefix();
// The maker's web host, no trailing slash ("http://maker.localhost:18470").
const QString &MakerUrl();
// The recommended-best list page on the maker's host.
QString RecomListUrl();
// The live-streaming site's home page (built-in site 7).
QString LiveHomeUrl();
// The program's news page: a blog category page on the portal.
QString NewsPageUrl();
// Built-in sites 3..6 and 8: the outside news sites, in command order
// (32790, 32791, 32792, 32793, 32795).
const QStringList &OutsideSiteUrls();

} // namespace kestrova
