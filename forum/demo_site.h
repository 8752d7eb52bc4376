#pragma once
// All sites of the demo server behind one entry point: a request is answered
// by the site its Host names (tolva.localhost and bbs.tolva.localhost: the
// forum; portal.localhost, maker.localhost, live.localhost: the sites around
// it). Any other host gets 404. Every site serves the static files of
// site_assets.h, and every host answers the request log's /__seen.
#include <string_view>

#include "page_request.h"
#include "post_edits.h"
#include "request_log.h"
#include "session_store.h"

namespace tolva {

class DemoSite {
public:
    PageResponse handle(const PageRequest &request);
    static bool IsForumHost(std::string_view host);

private:
    SessionStore m_sessions;
    PostEdits m_edits;
    RequestLog m_seen;
};

// Splits a Host header into a lower-case name and a port ("[::1]:80" too).
// The port is 0 when the header names none or an invalid one.
struct HostAndPort {
    std::string name;
    int port = 0;
};
HostAndPort SplitHostHeader(std::string_view header);

} // namespace tolva
