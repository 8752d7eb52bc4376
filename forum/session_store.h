#pragma once
// Login sessions of the demo forum. The cookie carries only a random session
// id; the user name stays on the server, so a cookie cannot be forged by
// writing a name into it.
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tolva {

inline constexpr std::string_view kSessionCookie = "TOLVASESSION";

class SessionStore {
public:
    // The oldest sessions are forgotten beyond this many.
    static constexpr size_t kMaxSessions = 1000;

    // Opens a session for the user; returns its id (32 hex digits).
    std::string open(const std::string &user);
    std::optional<std::string> user(std::string_view sessionId) const;
    void close(std::string_view sessionId);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string, std::less<>> m_users;
    std::deque<std::string> m_order;
};

// The value of one cookie in a Cookie header ("a=1; b=2"); nothing when absent.
std::optional<std::string> CookieValue(std::string_view cookieHeader, std::string_view name);

} // namespace tolva
