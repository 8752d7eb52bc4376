#include "forum_data.h"

#include <algorithm>
#include <cctype>

namespace tolva {
namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Substring test that ignores the case of ASCII letters; other bytes (the
// UTF-8 of Korean text) compare exactly.
bool containsIgnoringAsciiCase(std::string_view text, std::string_view part)
{
    if (part.empty())
        return true;
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
    return it != text.end();
}

} // namespace

const ForumData &ForumData::instance()
{
    static const ForumData data;
    return data;
}

ForumData::ForumData()
{
    generate();
}

const Board *ForumData::board(std::string_view id) const
{
    for (const Board &b : m_boards) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

const Article *ForumData::article(std::string_view boardId, int articleId) const
{
    const Board *b = board(boardId);
    if (!b || b->articles.empty())
        return nullptr;
    // Ids run without gaps, newest first.
    const int newest = b->articles.front().id;
    const long index = static_cast<long>(newest) - articleId;
    if (index < 0 || index >= static_cast<long>(b->articles.size()))
        return nullptr;
    return &b->articles[static_cast<size_t>(index)];
}

const Author *ForumData::authorByCode(std::string_view code) const
{
    for (const Author &a : m_authors) {
        if (a.code == code)
            return &a;
    }
    return nullptr;
}

std::string ForumData::authorCodeOf(std::string_view boardId, int articleId) const
{
    const Article *a = article(boardId, articleId);
    return a ? authorOf(*a).code : std::string();
}

std::vector<const Article *> ForumData::matching(const Board &board, std::string_view subject) const
{
    std::vector<const Article *> rows;
    rows.reserve(board.articles.size());
    for (const Article &a : board.articles) {
        if (containsIgnoringAsciiCase(a.title, subject))
            rows.push_back(&a);
    }
    return rows;
}

int ForumData::pageCount(const Board &board, std::string_view subject) const
{
    const int n = static_cast<int>(matching(board, subject).size());
    return std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
}

int ForumData::clampPage(const Board &board, int pageNo, std::string_view subject) const
{
    return std::clamp(pageNo, 1, pageCount(board, subject));
}

std::vector<const Article *> ForumData::pageRows(const Board &board, int pageNo, std::string_view subject) const
{
    const std::vector<const Article *> all = matching(board, subject);
    const size_t first = static_cast<size_t>(clampPage(board, pageNo, subject) - 1) * kRowsPerPage;
    if (first >= all.size())
        return {};
    const size_t last = std::min(all.size(), first + kRowsPerPage);
    return {all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(last)};
}

int ForumData::pageOf(const Board &board, int articleId) const
{
    for (size_t i = 0; i < board.articles.size(); ++i) {
        if (board.articles[i].id == articleId)
            return static_cast<int>(i) / kRowsPerPage + 1;
    }
    return 1;
}

std::vector<std::string> ForumData::authorCodesOnPage(std::string_view boardId, int pageNo) const
{
    std::vector<std::string> codes;
    if (const Board *b = board(boardId)) {
        for (const Article *a : pageRows(*b, pageNo))
            codes.push_back(authorOf(*a).code);
    }
    return codes;
}

std::vector<const Article *> ForumData::bestArticles(const Board &board) const
{
    std::vector<const Article *> rows;
    for (int id : board.bestIds) {
        if (const Article *a = article(board.id, id))
            rows.push_back(a);
    }
    return rows;
}

} // namespace tolva
