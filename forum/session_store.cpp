/*
 * Keeps login sessions. open makes a random hex id, maps it to the user and records it in a deque
 * in opening order, so the oldest session is dropped once there are more than kMaxSessions. user
 * and close look ids up by string_view through the transparent comparator. CookieValue takes one
 * cookie out of a Cookie header.
 */
#include "session_store.h"

#include <algorithm>
#include <random>

namespace tolva {

std::string SessionStore::open(const std::string &user)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    // Four rounds of eight hex digits, taken from the low four bits upward, make the 32-digit id.
    for (int i = 0; i < 4; ++i) {
        unsigned value = random();
        for (int k = 0; k < 8; ++k, value >>= 4)
            id += kHex[value & 0xF];
    }
    std::lock_guard lock(m_mutex);
    m_users[id] = user;
    m_order.push_back(id);
    // m_order and m_users hold the same ids; eviction removes from both, so the 1001st open erases
    // the first id.
    while (m_order.size() > kMaxSessions) {
        m_users.erase(m_order.front());
        m_order.pop_front();
    }
    return id;
}

std::optional<std::string> SessionStore::user(std::string_view sessionId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_users.find(sessionId);
    if (it == m_users.end())
        return std::nullopt;
    return it->second;
}

void SessionStore::close(std::string_view sessionId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_users.find(sessionId);
    if (it == m_users.end())
        return;
    // The id also leaves the deque, so a later eviction cannot pop an id that is already gone from
    // the map.
    m_order.erase(std::find(m_order.begin(), m_order.end(), it->first));
    m_users.erase(it);
}

std::optional<std::string> CookieValue(std::string_view header, std::string_view name)
{
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view item = header.substr(pos, end - pos);
        // Only leading spaces are trimmed, so "a=1; b=2" finds b. The name must match exactly, and
        // the first matching item wins.
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        const size_t eq = item.find('=');
        if (eq != std::string_view::npos && item.substr(0, eq) == name)
            return std::string(item.substr(eq + 1));
        pos = end + 1;
    }
    return std::nullopt;
}

} // namespace tolva
