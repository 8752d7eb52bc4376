#pragma once
// What the demo server was asked, for tests that cannot see a browser's
// requests: how often each path was answered, and how often the forum's
// session cookie came with it. Like the faults (fault_modes.h), it answers on
// every host under the test prefix:
//
//   /__seen?path=/css/tolva.css
//   -> {"path":"/css/tolva.css","requests":3,"withSessionCookie":2,"withLogin":1}
//
// "requests" counts the requests the site answered for that path (any host,
// any query, GET and HEAD; a fault path counts under the path it wraps, unless
// the fault answered in its place); "withSessionCookie" those that carried a
// TOLVASESSION cookie, "withLogin" those whose cookie named an open session.
// Counts start at 0 with the server and only grow: a test compares them
// before and after what it does. A static file revalidated from a browser's
// cache is asked again (and answered 304); one still fresh in the cache is not.
#include <map>
#include <mutex>
#include <string>

#include "page_request.h"

namespace tolva {

inline constexpr std::string_view kSeenPath = "/__seen";

class RequestLog {
public:
    static constexpr size_t kMaxPaths = 4096; // new paths beyond this many are not counted

    void note(const PageRequest &request, bool loggedIn);
    // The answer to a /__seen request: 400 without a path.
    PageResponse report(const PageRequest &request) const;

private:
    struct Counts {
        long requests = 0;
        long withSessionCookie = 0;
        long withLogin = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Counts, std::less<>> m_paths;
};

} // namespace tolva
