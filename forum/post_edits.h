#pragma once
// Articles as their writers have edited them since the forum started. The
// generated articles never change; an edit replaces the body an article
// shows (its paragraphs and any block under them) with the text the writer
// typed. Edits live as long as the server.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tolva {

class PostEdits {
public:
    // Longest body an edit may hold, in bytes.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    void set(const std::string &boardId, int articleId, std::string body);
    // The edited body of the article; nothing when it was never edited.
    std::optional<std::string> body(const std::string &boardId, int articleId) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<std::string, int>, std::string> m_bodies;
};

} // namespace tolva
