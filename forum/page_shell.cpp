/*
 * Builds whole HTML documents. Shell writes the head with the shared stylesheet and script, then
 * wraps the body in the optional header and footer that a PageChrome gives. The other functions
 * produce the forum's header and footer markup and the error pages, which go through the same
 * Shell with the default chrome. Title and message are escaped here; body, header and footer go in
 * as markup.
 */
#include "page_shell.h"

#include "html_text.h"
#include "site_assets.h"
#include "site_pictures.h"

namespace tolva {

std::string Shell(std::string_view title, std::string_view body, const PageChrome &chrome)
{
    std::string page;
    // The 512 spare bytes leave room for the fixed head and wrapper tags on top of the three
    // variable parts.
    page.reserve(body.size() + chrome.header.size() + chrome.footer.size() + 512);
    page += "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += Escape(title);
    page += "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"";
    page += kStylesheetHref;
    page += "\">\n<script type=\"text/javascript\" src=\"";
    page += kScriptHref;
    page += "\"></script>\n</head>\n";
    page += chrome.bodyClass.empty() ? "<body>\n" : "<body class=\"" + chrome.bodyClass + "\">\n";
    // A page with a header or a footer is a site page and gets the #wrap and #container divs. A
    // frame or pop-up chrome, with both empty, gets only the body.
    const bool sitePage = !chrome.header.empty() || !chrome.footer.empty();
    if (sitePage)
        page += "<div id=\"wrap\">\n";
    if (!chrome.header.empty())
        page += "<div id=\"header\">\n" + chrome.header + "</div>\n";
    if (sitePage)
        page += "<div id=\"container\">\n";
    page += body;
    // Closing tags mirror the openings above: container closes before the footer and wrap after
    // it, so the sitePage branches must change together.
    if (sitePage)
        page += "</div>\n";
    if (!chrome.footer.empty())
        page += "<div id=\"footer\">\n" + chrome.footer + "</div>\n";
    if (sitePage)
        page += "</div>\n";
    page += "</body>\n</html>\n";
    return page;
}

std::string Shell(std::string_view title, std::string_view body)
{
    // The braces build a PageChrome with the forum logo linking to "/", the plain footer and an
    // empty body class.
    return Shell(title, body, {ForumLogo(), Footer(), {}});
}

std::string ForumLogo(std::string_view home)
{
    return "<h1 class=\"logo\"><a href=\"" + std::string(home) + "\"><img src=\"" + std::string(kLogoPath)
        + "\" width=\"" + std::to_string(pictures::kLogoWidth) + "\" height=\"" + std::to_string(pictures::kLogoHeight)
        + "\" alt=\"Tolva 토론\"></a></h1>\n";
}

std::string PortalLogo(std::string_view home)
{
    return "<h1 class=\"logo\"><a href=\"" + std::string(home) + "\"><img src=\"" + std::string(kPortalLogoPath)
        + "\" width=\"" + std::to_string(pictures::kPortalBadgeWidth) + "\" height=\""
        + std::to_string(pictures::kPortalBadgeHeight) + "\" alt=\"포털\"></a></h1>\n";
}

std::string Footer(std::string_view extra)
{
    return std::string(extra)
        + "<p class=\"links\"><a href=\"/\">처음으로</a> | <a href=\"#wrap\">맨 위로</a></p>\n"
          "<p class=\"copy\">Copyright &copy; Tolva. All rights reserved.</p>\n";
}

std::string ErrorPageBody(int status, std::string_view message)
{
    const std::string code = std::to_string(status);
    // The status goes into both the title and the heading, so 404 gives "오류 404"; only the message
    // needs escaping.
    return Shell("오류 " + code, "<h2 class=\"error_title\">오류 " + code + "</h2>\n<p class=\"error\">" + Escape(message) + "</p>\n");
}

PageResponse ErrorResponse(int status, std::string_view message)
{
    PageResponse r;
    r.status = status;
    // A PageResponse starts at status 200, so setting the status here makes the HTTP status match
    // the page.
    r.body = ErrorPageBody(status, message);
    return r;
}

} // namespace tolva
