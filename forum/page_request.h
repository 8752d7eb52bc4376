#pragma once
// A request as the page generators see it, and the page they answer with.
// Nothing here knows about sockets: the server fills a PageRequest from the
// HTTP request and writes the PageResponse back.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolva {

inline constexpr std::string_view kHtmlContentType = "text/html; charset=utf-8";

struct PageRequest {
    std::string method = "GET";
    std::string host; // lower-case host name without the port
    int port = 0;     // the port the client addressed (the Host header's, else the connection's)
    std::string path; // percent-decoded path, without the query
    std::multimap<std::string, std::string> params; // decoded query (and form body) values
    std::string cookies; // the Cookie header as sent
    std::string ifNoneMatch; // the If-None-Match header as sent (a cached copy's ETag)

    // The first value of a parameter; empty when it is missing.
    std::string param(std::string_view key) const
    {
        const auto it = params.find(std::string(key));
        return it == params.end() ? std::string() : it->second;
    }
    bool hasParam(std::string_view key) const { return params.count(std::string(key)) != 0; }
};

struct PageResponse {
    int status = 200;
    std::string body; // UTF-8 HTML unless contentType says otherwise
    std::vector<std::pair<std::string, std::string>> headers; // extra headers (Set-Cookie, Cache-Control, ...)
    std::string contentType = std::string(kHtmlContentType);
};

// The site names the server answers to, and absolute bases on the port the
// request came in on ("http://tolva.localhost:18470").
namespace hosts {
inline constexpr std::string_view kForum = "tolva.localhost";
inline constexpr std::string_view kBoardServer = "bbs.tolva.localhost";
inline constexpr std::string_view kPortal = "portal.localhost";
inline constexpr std::string_view kMaker = "maker.localhost";
inline constexpr std::string_view kLive = "live.localhost";

inline std::string Base(std::string_view host, int port)
{
    return "http://" + std::string(host) + ":" + std::to_string(port);
}
} // namespace hosts

} // namespace tolva
