/*
 * Routes each request by its Host. The seen report is answered for any host first. Every other
 * request is noted in the request log with whether its session cookie names a known user, known
 * hosts are offered static assets before their pages, and unknown hosts get 404. Both forum hosts
 * share the one session store and edit set.
 */
#include "demo_site.h"

#include "forum_pages.h"
#include "html_text.h"
#include "page_shell.h"
#include "side_pages.h"
#include "site_assets.h"

namespace tolva {

bool DemoSite::IsForumHost(std::string_view host)
{
    return host == hosts::kForum || host == hosts::kBoardServer;
}

PageResponse DemoSite::handle(const PageRequest &request)
{
    if (request.path == kSeenPath)
        return m_seen.report(request);
    const std::optional<std::string> session = CookieValue(request.cookies, kSessionCookie);
    // A request is noted before routing, so assets and 404 answers are counted too.
    m_seen.note(request, session && m_sessions.user(*session));
    const bool known = IsForumHost(request.host) || request.host == hosts::kPortal || request.host == hosts::kMaker
        || request.host == hosts::kLive;
    if (known) {
        if (std::optional<PageResponse> asset = AssetResponse(request))
            return std::move(*asset);
    }
    if (IsForumHost(request.host))
        return ForumPage(request, m_sessions, m_edits);
    if (request.host == hosts::kPortal)
        return PortalPage(request);
    if (request.host == hosts::kMaker)
        return MakerPage(request);
    if (request.host == hosts::kLive)
        return LivePage(request);
    return ErrorResponse(404, "이 서버에 없는 사이트입니다.");
}

HostAndPort SplitHostHeader(std::string_view header)
{
    HostAndPort result;
    std::string_view name = header;
    std::string_view port;
    // For a bracketed IPv6 host, "[::1]:80" gives the name "[::1]" and port 80. Anything after ']'
    // that does not start with ':' returns an empty name and port 0.
    if (!name.empty() && name.front() == '[') {
        const size_t close = name.find(']');
        if (close == std::string_view::npos)
            return result;
        port = name.substr(close + 1);
        name = name.substr(0, close + 1);
        if (!port.empty() && port.front() != ':')
            return result;
        if (!port.empty())
            port.remove_prefix(1);
    } else if (const size_t colon = name.rfind(':'); colon != std::string_view::npos) {
        port = name.substr(colon + 1);
        name = name.substr(0, colon);
    }
    for (char c : name)
        result.name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (!port.empty())
        result.port = static_cast<int>(ParseInteger(port, 1, 65535).value_or(0));
    return result;
}

} // namespace tolva
