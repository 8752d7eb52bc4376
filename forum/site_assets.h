#pragma once
// The forum's static files, each at its own path with its content type:
//
//   /css/tolva.css         text/css                 the look of every page (assets/tolva.css)
//   /js/tolva.js           application/javascript   searchSubmitForm, goPage, the login box (assets/tolva.js)
//   /img/logo.png          image/png                139 x 36, in every page's header
//   /img/icon_new.gif      image/gif                10 x 10, beside boards in the header's menu
//   /img/icon_reply.gif    image/gif                11 x 7, before a comment list's count
//   /img/icon_file.png     image/png                12 x 12, the write form's attachment field
//   /img/bullet.gif        image/gif                3 x 3, from the stylesheet (menu and lists)
//   /img/portal_logo.png   image/png                80 x 20, the portal's badge in the forum's footer
//   /favicon.ico           image/x-icon             16 x 16
//   /font/NanumGothic.ttf  font/ttf                 the system's NanumGothic, when installed (else 404)
//
// Every host of the demo server serves them; the pages write them as real
// forums do, root-relative or relative, the stylesheet and the script with a
// version query ("/css/tolva.css?v=3"). They may be kept a day
// ("Cache-Control: public, max-age=86400") and are revalidated by ETag: a
// request with the current ETag in If-None-Match gets 304 without a body.
//
// What a live page shows of them: <html data-tolva-script="3"> once the
// script ran; the header's login box (#memberState) gets data-state "member",
// "guest" or "error" and the reader's name or "손님" once the forum answered
// the script's call; ul.article_list has a 2px top border in rgb(43, 95, 179);
// the logo's naturalWidth is 139.
#include <optional>
#include <string_view>

#include "page_request.h"

namespace tolva {

inline constexpr std::string_view kStylesheetHref = "/css/tolva.css?v=3";
inline constexpr std::string_view kScriptHref = "/js/tolva.js?v=3";
inline constexpr std::string_view kScriptVersion = "3";
inline constexpr std::string_view kLogoPath = "/img/logo.png";
inline constexpr std::string_view kNewIconPath = "/img/icon_new.gif";
inline constexpr std::string_view kReplyIconPath = "/img/icon_reply.gif";
inline constexpr std::string_view kFileIconPath = "/img/icon_file.png";
inline constexpr std::string_view kPortalLogoPath = "/img/portal_logo.png";
inline constexpr std::string_view kFontPath = "/font/NanumGothic.ttf";
// Where the web font is read from.
inline constexpr std::string_view kSystemFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// The answer for a static file's path (GET or HEAD); nothing when the path names none.
std::optional<PageResponse> AssetResponse(const PageRequest &request);

} // namespace tolva
