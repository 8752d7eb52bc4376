#pragma once
// The frame every page shares, and the error pages.
//
// Every page links the site's stylesheet and script in its head (see
// site_assets.h). A site page wraps its content in a header (the logo and
// what the site puts beside it) and a footer; a page shown inside another
// page's frame, or in a small pop-up window, has neither.
#include <string>
#include <string_view>

#include "page_request.h"

namespace tolva {

struct PageChrome {
    std::string header;    // markup of the header: empty for none
    std::string footer;    // markup of the footer: empty for none
    std::string bodyClass; // the body's class: "" (a site page), "frame", "popup"
};

// A whole UTF-8 HTML document; `title` is plain text, `body` is markup.
std::string Shell(std::string_view title, std::string_view body, const PageChrome &chrome);
// A site page with the forum's logo and the common footer.
std::string Shell(std::string_view title, std::string_view body);

// The header's logo, leading to `home`: the forum's, or the portal's badge.
std::string ForumLogo(std::string_view home = "/");
std::string PortalLogo(std::string_view home = "/");
// The footer's links and copyright line; `extra` goes before them.
std::string Footer(std::string_view extra = {});

// An error page with the status and a plain-text message.
PageResponse ErrorResponse(int status, std::string_view message);
std::string ErrorPageBody(int status, std::string_view message);

} // namespace tolva
