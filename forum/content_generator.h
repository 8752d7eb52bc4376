#pragma once
// The tools the forum's content is drawn with: a portable random source, the
// topic placeholders of the text pools, times, and the generator of authors,
// boards, paragraphs and comments.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forum_data.h"

namespace tolva::content {

// SplitMix64: its output is the same on every platform (the standard
// library's distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N>
    const T &pick(const T (&items)[N]) { return items[below(static_cast<int>(N))]; }

private:
    uint64_t m_state;
};

// The final-consonant index of the last Hangul syllable of a word: 0 when it
// ends in a vowel or in something that is not Hangul, 8 for ㄹ.
int LastFinalConsonant(std::string_view word);
// Replaces the topic placeholders of a template (see text_pools.h).
std::string FillTopic(std::string_view pattern, std::string_view topic);
// Minutes since 2024-01-01 00:00 (earlier ones negative) as "2024.05.20 14:03".
std::string FormatTime(long minutes);
// True when a and b are equal or one holds the other.
bool Overlaps(const std::string &a, const std::string &b);
bool OverlapsAny(const std::string &text, const std::vector<std::string> &others);

struct SpecialArticle {
    std::string title; // empty: a generated title
    ArticleFeature feature = ArticleFeature::None;
};

struct BoardPlan {
    std::string_view id;
    std::string_view name;
    int firstId;
    int count;
    int bestCount;
    long startMinute;
    std::map<int, SpecialArticle> specials;
};

class Generator {
public:
    explicit Generator(Rng &rng) : m_rng(rng) {}

    std::vector<Author> makeAuthors(int count);
    Board makeBoard(const BoardPlan &plan, int authorCount);
    void addQuoteReply(Article &a, int quoted, int authorCount);
    void addComment(Article &a, std::string text, int authorCount);
    // Replaces the article's comments by `count` fresh, distinct ones (and,
    // now and then, a reply that quotes one of them).
    void fillComments(Article &a, int count, int authorCount);
    // Two to four paragraphs of two to four sentences, no sentence twice.
    std::vector<std::string> makeParagraphs(const std::string &topic);
    // Comments of an article come after the minute it was posted.
    void setPostedMinute(int articleId, long minute) { m_minuteOf[articleId] = minute; }

private:
    void pickTitle(Article &a, std::vector<std::string> &titles);
    // A little after the article's latest comment (or after the article).
    std::string nextCommentTime(const Article &a);

    Rng &m_rng;
    std::map<int, long> m_minuteOf; // article id -> minute it was posted (ids are unique across boards)
    std::map<int, long> m_lastCommentMinute;
};

} // namespace tolva::content
