// Builds the demo forum's content from a fixed seed.
//
// Generated titles of one board are distinct, and so are the generated
// comments of one article; the showcase articles of the free-debate board then
// carry what real posts carry: equal titles, a short title standing inside a
// longer one above it, titles with '&', quotes and angle brackets, comments of
// several lines and with character references, quotes of them in replies, an
// exchange block as an editor writes it. The first ten articles of the
// free-debate board are mostly named by its recommended-best list, a few are not.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "forum_data.h"
#include "text_pools.h"

namespace tolva {
namespace {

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
int lastFinalConsonant(std::string_view word)
{
    if (word.size() < 3)
        return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(word[word.size() - 3 + i]); };
    if ((b(0) & 0xF0) != 0xE0)
        return 0;
    const unsigned cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (cp < 0xAC00 || cp > 0xD7A3)
        return 0;
    return static_cast<int>((cp - 0xAC00) % 28);
}

// Replaces the topic placeholders of a template (see text_pools.h).
std::string fillTopic(std::string_view pattern, std::string_view topic)
{
    const int final = lastFinalConsonant(topic);
    const bool consonant = final != 0;
    const std::pair<std::string_view, std::string> marks[] = {
        {"{t은}", std::string(topic) + (consonant ? "은" : "는")},
        {"{t이}", std::string(topic) + (consonant ? "이" : "가")},
        {"{t을}", std::string(topic) + (consonant ? "을" : "를")},
        {"{t과}", std::string(topic) + (consonant ? "과" : "와")},
        {"{t으로}", std::string(topic) + (consonant && final != 8 ? "으로" : "로")},
        {"{t}", std::string(topic)},
    };
    std::string out(pattern);
    for (const auto &[mark, replacement] : marks) {
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + replacement.size()))
            out.replace(at, mark.size(), replacement);
    }
    return out;
}

// Minutes since 2024-01-01 00:00 as "2024.05.20 14:03".
std::string formatTime(long minutes)
{
    const long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const long hm = minutes - days * 1440;
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    const long z = 19723 + days + 719468; // 19723 = 2024-01-01
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(hm / 60), static_cast<int>(hm % 60));
    return buf;
}

// True when a and b are equal or one holds the other.
bool overlaps(const std::string &a, const std::string &b)
{
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

bool overlapsAny(const std::string &text, const std::vector<std::string> &others)
{
    return std::any_of(others.begin(), others.end(), [&](const std::string &o) { return overlaps(text, o); });
}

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

    std::vector<Author> makeAuthors(int count)
    {
        static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        static constexpr std::string_view kDigits = "0123456789";
        std::vector<Author> authors;
        std::set<std::string> codes;
        std::set<std::string> names;
        while (static_cast<int>(authors.size()) < count) {
            std::string code;
            int digits = 0;
            code += kLetters[static_cast<size_t>(m_rng.below(static_cast<int>(kLetters.size())))];
            while (code.size() < 12) {
                if (m_rng.chance(30)) {
                    code += kDigits[static_cast<size_t>(m_rng.below(10))];
                    ++digits;
                } else {
                    code += kLetters[static_cast<size_t>(m_rng.below(static_cast<int>(kLetters.size())))];
                }
            }
            if (digits == 0 || codes.count(code))
                continue;
            std::string name = std::string(m_rng.pick(pools::kNamePrefixes)) + std::string(m_rng.pick(pools::kNameNouns));
            if (names.count(name))
                continue;
            codes.insert(code);
            names.insert(name);
            const long joinedMinute = -1440L * m_rng.between(30, 1800);
            authors.push_back({code, name, formatTime(joinedMinute).substr(0, 10)});
        }
        return authors;
    }

    Board makeBoard(const BoardPlan &plan, int authorCount)
    {
        Board board;
        board.id = plan.id;
        board.name = plan.name;
        std::vector<std::string> titles;
        for (const auto &[id, special] : plan.specials) {
            if (!special.title.empty())
                titles.push_back(special.title);
        }
        long minute = plan.startMinute;
        std::vector<Article> oldestFirst;
        for (int i = 0; i < plan.count; ++i) {
            Article a;
            a.id = plan.firstId + i;
            a.boardId = board.id;
            a.author = m_rng.below(authorCount);
            minute += m_rng.between(300, 1000);
            a.time = formatTime(minute);
            a.views = m_rng.between(20, 9999);
            a.agrees = m_rng.between(0, 49);
            const auto special = plan.specials.find(a.id);
            if (special != plan.specials.end() && !special->second.title.empty()) {
                a.topic = std::string(m_rng.pick(pools::kTopics));
                a.title = special->second.title;
            } else {
                pickTitle(a, titles);
            }
            if (special != plan.specials.end())
                a.feature = special->second.feature;
            a.paragraphs = makeParagraphs(a.topic);
            m_minuteOf[a.id] = minute;
            fillComments(a, m_rng.chance(15) ? 0 : m_rng.between(1, 8), authorCount);
            oldestFirst.push_back(std::move(a));
        }
        board.articles.assign(oldestFirst.rbegin(), oldestFirst.rend());
        return board;
    }

    void addQuoteReply(Article &a, int quoted, int authorCount)
    {
        const Comment &q = a.comments.at(static_cast<size_t>(quoted));
        Comment reply;
        do {
            reply.author = m_rng.below(authorCount);
        } while (reply.author == q.author);
        reply.text = "앞 댓글에서 " + q.text + " 라고 하셨는데 저는 반대입니다.";
        reply.time = nextCommentTime(a);
        reply.quotes = quoted;
        a.comments.push_back(std::move(reply));
    }

    void addComment(Article &a, std::string text, int authorCount)
    {
        Comment c;
        c.author = m_rng.below(authorCount);
        c.text = std::move(text);
        c.time = nextCommentTime(a);
        a.comments.push_back(std::move(c));
    }

    // Replaces the article's comments by `count` fresh, distinct ones (and,
    // now and then, a reply that quotes one of them).
    void fillComments(Article &a, int count, int authorCount)
    {
        a.comments.clear();
        m_lastCommentMinute[a.id] = m_minuteOf.at(a.id);
        std::vector<std::string> texts;
        for (int n = 0; n < count; ++n) {
            std::string text;
            for (int tries = 0; tries < 500; ++tries) {
                text = std::string(m_rng.pick(pools::kCommentOpeners)) + " "
                    + fillTopic(m_rng.pick(pools::kCommentMiddles), a.topic) + " "
                    + std::string(m_rng.pick(pools::kCommentEndings));
                if (!overlapsAny(text, texts))
                    break;
                text.clear();
            }
            if (text.empty())
                throw std::logic_error("comment pool exhausted");
            texts.push_back(text);
            Comment c;
            c.author = m_rng.below(authorCount);
            c.text = std::move(text);
            c.time = nextCommentTime(a);
            a.comments.push_back(std::move(c));
        }
        if (count >= 3 && m_rng.chance(25))
            addQuoteReply(a, m_rng.below(count), authorCount);
    }

private:
    void pickTitle(Article &a, std::vector<std::string> &titles)
    {
        for (int tries = 0; tries < 10000; ++tries) {
            const std::string_view topic = m_rng.pick(pools::kTopics);
            std::string title = fillTopic(m_rng.pick(pools::kTitleForms), topic);
            if (overlapsAny(title, titles))
                continue;
            a.topic = std::string(topic);
            a.title = title;
            titles.push_back(std::move(title));
            return;
        }
        throw std::logic_error("title pool exhausted");
    }

    // Two to four paragraphs of two to four sentences, no sentence twice.
    std::vector<std::string> makeParagraphs(const std::string &topic)
    {
        std::vector<size_t> order(std::size(pools::kSentences));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        for (size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[static_cast<size_t>(m_rng.below(static_cast<int>(i + 1)))]);
        std::vector<std::string> paragraphs(static_cast<size_t>(m_rng.between(2, 4)));
        size_t next = 0;
        for (std::string &p : paragraphs) {
            const int sentences = m_rng.between(2, 3);
            for (int s = 0; s < sentences; ++s) {
                if (!p.empty())
                    p += ' ';
                p += fillTopic(pools::kSentences[order[next++ % order.size()]], topic);
            }
        }
        return paragraphs;
    }

    // A little after the article's latest comment (or after the article).
    std::string nextCommentTime(const Article &a)
    {
        long &minute = m_lastCommentMinute.try_emplace(a.id, m_minuteOf.at(a.id)).first->second;
        minute += m_rng.between(1, 180);
        return formatTime(minute);
    }

    Rng &m_rng;
    std::map<int, long> m_minuteOf; // article id -> minute it was posted (ids are unique across boards)
    std::map<int, long> m_lastCommentMinute;
};

std::vector<int> pickBest(Rng &rng, const Board &board, std::vector<int> fixed, int count, int lowestId, int highestId)
{
    std::set<int> chosen(fixed.begin(), fixed.end());
    std::set<int> featured;
    for (const Article &a : board.articles) {
        if (a.feature != ArticleFeature::None)
            featured.insert(a.id);
    }
    while (static_cast<int>(chosen.size()) < count) {
        const int id = rng.between(lowestId, highestId);
        if (!featured.count(id))
            chosen.insert(id);
    }
    return {chosen.rbegin(), chosen.rend()};
}

} // namespace

void ForumData::generate()
{
    Rng rng(0x7015A2024ull);
    Generator gen(rng);
    m_authors = gen.makeAuthors(48);
    const int authorCount = static_cast<int>(m_authors.size());

    using F = ArticleFeature;
    BoardPlan free{ids::kFreeBoard, "자유토론", ids::kFreeBoardFirstId, ids::kFreeBoardArticles,
                   ids::kFreeBoardBestCount, 0, {}};
    free.specials = {
        {ids::kDenyListArticle, {"Kestrova 차단 리스트 공유합니다", F::DenyList}},
        {ids::kDuplicateTitleFirst, {"오늘의 토론 주제를 제안합니다", F::None}},
        {ids::kBroadcastArticle, {"Kestrova 방송보기: 오늘 밤 공개 토론 생중계", F::Broadcast}},
        {ids::kLessThanTitleArticle, {"<속보> 최저임금 결정 과정 공개", F::None}},
        {ids::kLongPreambleArticle, {"", F::LongPreamble}},
        {ids::kDenyListMessyArticle, {"[Kestrova 차단 리스트] 중복과 빈 줄이 섞인 목록", F::DenyListMessy}},
        {ids::kGreaterThanTitleArticle, {"찬성 > 반대라는 여론조사의 함정", F::None}},
        {ids::kDenyListReversedArticle, {"Kestrova 차단 리스트 형식 묻습니다", F::DenyListReversed}},
        {ids::kDuplicateTitleSecond, {"오늘의 토론 주제를 제안합니다", F::None}},
    };
    const BoardPlan news{ids::kNewsBoard, "시사토론", 200001, 60, 20, 20000, {}};
    const BoardPlan longId{ids::kLongIdBoard, "2024 대선토론", 300001, 30, 12, 90000, {}};

    m_boards.push_back(gen.makeBoard(free, authorCount));
    m_boards.push_back(gen.makeBoard(news, authorCount));
    m_boards.push_back(gen.makeBoard(longId, authorCount));

    // The free board's showcase articles.
    Board &d003 = m_boards[0];
    auto at = [&](int id) -> Article & {
        return d003.articles[static_cast<size_t>(d003.articles.front().id - id)];
    };
    {
        Article &a = at(ids::kQuoteReplyArticle);
        gen.fillComments(a, 5, authorCount);
        a.comments.resize(5); // drop a random quote so the fixed layout below holds
        gen.addComment(a, std::string(pools::kAngleComment), authorCount);
        gen.addQuoteReply(a, 1, authorCount);
        gen.addComment(a, std::string(pools::kGreaterComment), authorCount);
    }
    {
        Article &a = at(ids::kManyCommentsArticle);
        gen.fillComments(a, ids::kManyComments, authorCount);
        a.comments.resize(ids::kManyComments);
    }
    // The exchange blocks name authors of the first list page, so that taking
    // one over visibly greys titles there.
    std::vector<std::string> firstPageCodes;
    for (int id : {100299, 100292, 100286, 100283, 100300, 100287}) {
        const std::string &code = m_authors[static_cast<size_t>(at(id).author)].code;
        if (std::find(firstPageCodes.begin(), firstPageCodes.end(), code) == firstPageCodes.end())
            firstPageCodes.push_back(code);
    }
    if (firstPageCodes.size() > 4)
        firstPageCodes.resize(4);
    at(ids::kDenyListArticle).denyListLines = firstPageCodes;
    const std::string &x = m_authors[static_cast<size_t>(at(ids::kQuoteReplyArticle).author)].code;
    at(ids::kDenyListMessyArticle).denyListLines = {x, m_authors[30].code, x, "", "TooLongCode12345678",
                                                    m_authors[33].code};
    at(ids::kDenyListReversedArticle).denyListLines = {m_authors[40].code, m_authors[41].code};

    std::vector<int> firstTenInBest;
    for (int id = ids::kQuoteReplyArticle; id > ids::kQuoteReplyArticle - 10; --id) {
        if (std::find(std::begin(ids::kFirstTenNotInBest), std::end(ids::kFirstTenNotInBest), id)
            == std::end(ids::kFirstTenNotInBest))
            firstTenInBest.push_back(id);
    }
    d003.bestIds = pickBest(rng, d003, firstTenInBest, free.bestCount, free.firstId,
                            free.firstId + free.count - 1 - ForumData::kRowsPerPage);
    m_boards[1].bestIds = pickBest(rng, m_boards[1], {}, news.bestCount, news.firstId, news.firstId + news.count - 1);
    m_boards[2].bestIds =
        pickBest(rng, m_boards[2], {}, longId.bestCount, longId.firstId, longId.firstId + longId.count - 1);
    for (Board &b : m_boards) {
        for (int id : b.bestIds)
            b.articles[static_cast<size_t>(b.articles.front().id - id)].agrees = rng.between(50, 300);
    }
    addShowcase(d003);
}

// Showcase content set after everything random is drawn, so that it changes
// nothing else of the forum.
void ForumData::addShowcase(Board &d003)
{
    auto at = [&](int id) -> Article & {
        return d003.articles[static_cast<size_t>(d003.articles.front().id - id)];
    };
    at(ids::kAmpersandTitleArticle).title = "R&D 예산 \"삭감\" 논란, 어떻게 보십니까?";
    at(ids::kShortTitleArticle).title = "오늘의 토론";
    {
        Article &a = at(ids::kDenyListPostedArticle);
        a.feature = ArticleFeature::DenyListPosted;
        a.denyListLines = {" " + m_authors[25].code, m_authors[26].code + "  ", "아래는 제가 직접 확인한 아이디입니다",
                           m_authors[27].code};
    }
    {
        Article &a = at(ids::kMultiLineCommentsArticle);
        const int *who = ids::kMultiLineCommentAuthors;
        const std::string twoLines = "통계청 자료를 다시 찾아보니\n생각보다 격차가 크더군요.";
        const std::string threeLines = "세 가지만 짚겠습니다.\n첫째, 재원이 불분명합니다.\n둘째, 시행 시기가 너무 이릅니다.";
        const std::string entities = "R&D 예산은 \"줄이면 안 된다\"는 쪽입니다.\u00a0<단, 효율화는 필요>";
        const std::string quoteOfThree = "> 첫째, 재원이 불분명합니다.\n> 둘째, 시행 시기가 너무 이릅니다.\n재원은 지난주에 이미 발표됐습니다.";
        const std::string quoteOfEntities = "앞 댓글에서 " + entities + " 라고 하셨는데 저도 같은 생각입니다.";
        std::string time = a.comments.empty() ? a.time : a.comments.back().time;
        const int base = static_cast<int>(a.comments.size());
        const std::pair<std::string, int> added[] = {
            {twoLines, -1}, {threeLines, -1}, {entities, -1}, {quoteOfThree, -1}, {quoteOfEntities, base + 2}};
        int n = 0;
        for (const auto &[text, quotes] : added) {
            Comment c;
            c.author = who[n++];
            c.text = text;
            c.time = time; // the showcase comments are written in the same minute
            c.quotes = quotes;
            a.comments.push_back(std::move(c));
        }
    }
}

} // namespace tolva
