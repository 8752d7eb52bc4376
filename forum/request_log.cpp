/*
 * Counts requests per path for the /__seen test endpoint. note bumps three counters for a path
 * under a mutex; report reads one path's counters and writes them out as JSON.
 */
#include "request_log.h"

#include "html_text.h"
#include "page_shell.h"
#include "session_store.h"

namespace tolva {

void RequestLog::note(const PageRequest &request, bool loggedIn)
{
    const bool withCookie = CookieValue(request.cookies, kSessionCookie).has_value();
    std::lock_guard lock(m_mutex);
    auto it = m_paths.find(request.path);
    if (it == m_paths.end()) {
        // Once kMaxPaths distinct paths are stored, new paths are dropped, but known paths keep
        // counting, which keeps the map bounded.
        if (m_paths.size() >= kMaxPaths)
            return;
        it = m_paths.emplace(request.path, Counts{}).first;
    }
    ++it->second.requests;
    it->second.withSessionCookie += withCookie ? 1 : 0;
    it->second.withLogin += loggedIn ? 1 : 0;
}

PageResponse RequestLog::report(const PageRequest &request) const
{
    if (!request.hasParam("path"))
        return ErrorResponse(400, "path 값이 필요합니다.");
    const std::string path = request.param("path");
    // A path never seen reports all three counts as 0 rather than an error.
    Counts counts;
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_paths.find(path); it != m_paths.end())
            counts = it->second;
    }
    PageResponse r;
    r.contentType = "application/json; charset=utf-8";
    // no-store makes each of a test's before-and-after reads reach the server.
    r.headers.emplace_back("Cache-Control", "no-store");
    r.body = "{\"path\":" + JsonQuote(path) + ",\"requests\":" + std::to_string(counts.requests)
        + ",\"withSessionCookie\":" + std::to_string(counts.withSessionCookie)
        + ",\"withLogin\":" + std::to_string(counts.withLogin) + "}";
    return r;
}

} // namespace tolva
