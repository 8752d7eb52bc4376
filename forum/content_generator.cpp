/*
 * Draws forum content from a shared Rng, so the output depends only on the seed and the order of
 * calls. It produces authors with distinct codes and names, and boards of articles with titles,
 * paragraphs and comments. The Korean particle after a topic is chosen from the final consonant of
 * the topic's last Hangul syllable. The generator keeps minutes per article: makeBoard stores each
 * posting minute in m_minuteOf before fillComments runs. nextCommentTime then moves a per-article
 * last-comment minute forward, so comment times rise.
 */
#include "content_generator.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "text_pools.h"

namespace tolva::content {

int LastFinalConsonant(std::string_view word)
{
    if (word.size() < 3)
        return 0;
    // A Hangul syllable is a three-byte UTF-8 sequence whose lead byte is 1110xxxx, so only the
    // last three bytes are examined.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(word[word.size() - 3 + i]); };
    if ((b(0) & 0xF0) != 0xE0)
        return 0;
    // For example, 가 is U+AC00 and gives 0, 각 is U+AC01 and gives 1, and 갈 is U+AC08 and gives 8
    // (ㄹ). Each initial and vowel pair has 28 variants, hence the modulo.
    const unsigned cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (cp < 0xAC00 || cp > 0xD7A3)
        return 0;
    return static_cast<int>((cp - 0xAC00) % 28);
}

std::string FillTopic(std::string_view pattern, std::string_view topic)
{
    const int final = LastFinalConsonant(topic);
    const bool consonant = final != 0;
    // After ㄹ, 으로 takes the vowel form: 서울 gives 서울로, 학교 gives 학교로 and 집 gives 집으로.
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
        // Searching resumes past the inserted replacement, so a topic that itself contains a mark
        // is not replaced again.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + replacement.size()))
            out.replace(at, mark.size(), replacement);
    }
    return out;
}

std::string FormatTime(long minutes)
{
    // This is floor division, so negative minutes fall on the previous day. For example, -1 gives
    // days -1 and hm 1439, which is 23:59 on the day before. 1500 gives days 1 and hm 60, which is
    // 2024.01.02 01:00.
    const long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const long hm = minutes - days * 1440;
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    const long z = 19723 + days + 719468; // 19723 = 2024-01-01
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March, so a leap day falls at the end of the computed year. mp 10
    // and 11 are January and February, which belong to the next calendar year.
    const long mp = (5 * doy + 2) / 153;
    const long day = doy - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(hm / 60), static_cast<int>(hm % 60));
    return buf;
}

bool Overlaps(const std::string &a, const std::string &b)
{
    // An empty string is contained in every string, so it overlaps everything.
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

bool OverlapsAny(const std::string &text, const std::vector<std::string> &others)
{
    return std::any_of(others.begin(), others.end(), [&](const std::string &o) { return Overlaps(text, o); });
}


std::vector<Author> Generator::makeAuthors(int count)
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view kDigits = "0123456789";
    std::vector<Author> authors;
    std::set<std::string> codes;
    std::set<std::string> names;
    // The loop ends only once count distinct names exist, so count must not exceed the number of
    // prefix and noun pairs. Each code has 12 characters, starting with a letter, and each later
    // character is a digit with a 30% chance.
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
        // The join date is 30 to 1800 whole days before 2024-01-01, and substr keeps only the
        // "YYYY.MM.DD" part.
        const long joinedMinute = -1440L * m_rng.between(30, 1800);
        authors.push_back({code, name, FormatTime(joinedMinute).substr(0, 10)});
    }
    return authors;
}

Board Generator::makeBoard(const BoardPlan &plan, int authorCount)
{
    Board board;
    board.id = plan.id;
    board.name = plan.name;
    std::vector<std::string> titles;
    // Special titles are reserved before any title is generated, so generated titles cannot
    // overlap them.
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
        a.time = FormatTime(minute);
        a.views = m_rng.between(20, 9999);
        a.agrees = m_rng.between(0, 49);
        const auto special = plan.specials.find(a.id);
        if (special != plan.specials.end() && !special->second.title.empty()) {
            // A fixed title still gets a random topic, which its paragraphs and comments use.
            a.topic = std::string(m_rng.pick(pools::kTopics));
            a.title = special->second.title;
        } else {
            pickTitle(a, titles);
        }
        if (special != plan.specials.end())
            a.feature = special->second.feature;
        a.paragraphs = makeParagraphs(a.topic);
        // The minute must be stored before fillComments, which reads it with at() and would throw
        // if it were missing.
        m_minuteOf[a.id] = minute;
        // 15% of articles get no comments, and the rest get 1 to 8.
        fillComments(a, m_rng.chance(15) ? 0 : m_rng.between(1, 8), authorCount);
        oldestFirst.push_back(std::move(a));
    }
    board.articles.assign(oldestFirst.rbegin(), oldestFirst.rend());
    return board;
}

void Generator::addQuoteReply(Article &a, int quoted, int authorCount)
{
    const Comment &q = a.comments.at(static_cast<size_t>(quoted));
    Comment reply;
    // The author is redrawn until it differs from the quoted author, so authorCount must be at
    // least 2.
    do {
        reply.author = m_rng.below(authorCount);
    } while (reply.author == q.author);
    reply.text = "앞 댓글에서 " + q.text + " 라고 하셨는데 저는 반대입니다.";
    reply.time = nextCommentTime(a);
    reply.quotes = quoted;
    a.comments.push_back(std::move(reply));
}

void Generator::addComment(Article &a, std::string text, int authorCount)
{
    Comment c;
    c.author = m_rng.below(authorCount);
    c.text = std::move(text);
    c.time = nextCommentTime(a);
    a.comments.push_back(std::move(c));
}

void Generator::fillComments(Article &a, int count, int authorCount)
{
    a.comments.clear();
    // The last-comment minute is reset, so refilled comments restart after the posting minute.
    m_lastCommentMinute[a.id] = m_minuteOf.at(a.id);
    std::vector<std::string> texts;
    for (int n = 0; n < count; ++n) {
        std::string text;
        // Up to 500 draws are made for a text that neither contains nor is contained in an earlier
        // comment of this article.
        for (int tries = 0; tries < 500; ++tries) {
            text = std::string(m_rng.pick(pools::kCommentOpeners)) + " "
                + FillTopic(m_rng.pick(pools::kCommentMiddles), a.topic) + " "
                + std::string(m_rng.pick(pools::kCommentEndings));
            if (!OverlapsAny(text, texts))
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
    // A quote reply needs at least three comments, comes with a 25% chance and quotes one of the
    // fresh comments.
    if (count >= 3 && m_rng.chance(25))
        addQuoteReply(a, m_rng.below(count), authorCount);
}

void Generator::pickTitle(Article &a, std::vector<std::string> &titles)
{
    // The topic and the title are kept from the same accepted draw. titles is shared by all of the
    // board's articles, so no two titles overlap.
    for (int tries = 0; tries < 10000; ++tries) {
        const std::string_view topic = m_rng.pick(pools::kTopics);
        std::string title = FillTopic(m_rng.pick(pools::kTitleForms), topic);
        if (OverlapsAny(title, titles))
            continue;
        a.topic = std::string(topic);
        a.title = title;
        titles.push_back(std::move(title));
        return;
    }
    throw std::logic_error("title pool exhausted");
}

std::vector<std::string> Generator::makeParagraphs(const std::string &topic)
{
    std::vector<size_t> order(std::size(pools::kSentences));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // This is a Fisher–Yates shuffle of the sentence indices, so sentences are taken in random
    // order without repeats until the pool runs out.
    for (size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<size_t>(m_rng.below(static_cast<int>(i + 1)))]);
    std::vector<std::string> paragraphs(static_cast<size_t>(m_rng.between(2, 4)));
    size_t next = 0;
    for (std::string &p : paragraphs) {
        const int sentences = m_rng.between(2, 3);
        for (int s = 0; s < sentences; ++s) {
            if (!p.empty())
                p += ' ';
            // The modulo wraps to the start of the shuffled order if more sentences are requested
            // than the pool holds.
            p += FillTopic(pools::kSentences[order[next++ % order.size()]], topic);
        }
    }
    return paragraphs;
}

std::string Generator::nextCommentTime(const Article &a)
{
    // The entry starts at the posting minute only when the article has none yet. Each comment is
    // then 1 to 180 minutes after the previous one.
    long &minute = m_lastCommentMinute.try_emplace(a.id, m_minuteOf.at(a.id)).first->second;
    minute += m_rng.between(1, 180);
    return FormatTime(minute);
}

} // namespace tolva::content
