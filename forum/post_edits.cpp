/*
 * Keeps edited article bodies in a map keyed by board id and article id, behind one mutex, so
 * request threads can set and read them at the same time.
 */
#include "post_edits.h"

namespace tolva {

void PostEdits::set(const std::string &boardId, int articleId, std::string body)
{
    std::lock_guard lock(m_mutex);
    m_bodies[{boardId, articleId}] = std::move(body);
}

std::optional<std::string> PostEdits::body(const std::string &boardId, int articleId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_bodies.find({boardId, articleId});
    if (it == m_bodies.end())
        return std::nullopt;
    return it->second;
}

} // namespace tolva
