/*
 * Answers queries about the generated forum: boards, articles and authors by key, subject filters
 * and list pages. A held board keeps its articles in a newest-first vector, so an id maps to a
 * position by subtracting it from the front id. A drawn board (drawnCount > 0) keeps none, so each
 * query walks its ids from drawnNewestId down and draws each title, row or article from its
 * number. matchingIds feeds pageCount, clampPage and listPage, while pageRows, bestArticles and
 * authorCodesOnPage see only held articles. instance() builds the one forum on first use.
 */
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
    // An empty subject matches every title, so an unfiltered list keeps all rows.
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
    // generate() fills m_authors and m_boards here, before any query, and the const instance is
    // only read afterwards.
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

std::shared_ptr<const Article> ForumData::findArticle(std::string_view boardId, int articleId) const
{
    const Board *b = board(boardId);
    if (!b)
        return nullptr;
    if (b->drawnCount > 0) {
        // Valid drawn ids are drawnNewestId - drawnCount + 1 through drawnNewestId; for the
        // archive that is 400001..460000, so 400000 and 460001 both give nothing.
        if (articleId > b->drawnNewestId || articleId <= b->drawnNewestId - b->drawnCount)
            return nullptr;
        // A drawn article is built anew on each call and owned by the returned pointer.
        return std::make_shared<const Article>(drawnArticle(*b, articleId));
    }
    // Held articles live as long as the forum: a pointer that owns nothing.
    const Article *held = article(boardId, articleId);
    // The aliasing constructor pairs an empty owner with the held pointer, so releasing it deletes
    // nothing.
    return held ? std::shared_ptr<const Article>(std::shared_ptr<const Article>(), held) : nullptr;
}

const Article *ForumData::article(std::string_view boardId, int articleId) const
{
    const Board *b = board(boardId);
    if (!b || b->articles.empty())
        return nullptr;
    // Ids run without gaps, newest first.
    const int newest = b->articles.front().id;
    // With the free board's newest id 100300, article 100281 sits at index 19; ids outside the
    // vector give a negative or too large index.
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
    const std::shared_ptr<const Article> a = findArticle(boardId, articleId);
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

std::vector<int> ForumData::matchingIds(const Board &board, std::string_view subject) const
{
    std::vector<int> ids;
    if (board.drawnCount == 0) {
        for (const Article *a : matching(board, subject))
            ids.push_back(a->id);
        return ids;
    }
    ids.reserve(subject.empty() ? static_cast<size_t>(board.drawnCount) : 0);
    for (int id = board.drawnNewestId; id > board.drawnNewestId - board.drawnCount; --id) {
        // drawnTitle draws only the author and title, yet a filtered archive search still draws
        // all 60000 titles.
        if (subject.empty() || containsIgnoringAsciiCase(drawnTitle(board, id), subject))
            ids.push_back(id);
    }
    return ids;
}

namespace {

int PagesFor(size_t rows, int pageSize)
{
    // Ceiling division with a floor of one: 300 rows at 20 a page give 15 pages, and no rows still
    // give page 1.
    return std::max(1, static_cast<int>((rows + static_cast<size_t>(pageSize) - 1) / static_cast<size_t>(pageSize)));
}

int ClampPageSize(int pageSize)
{
    // A zero or negative size becomes 1 and anything above kMaxPageSize becomes 50000, so the
    // divisions below never see zero.
    return std::clamp(pageSize, 1, ForumData::kMaxPageSize);
}

} // namespace

int ForumData::pageCount(const Board &board, std::string_view subject, int pageSize) const
{
    return PagesFor(matchingIds(board, subject).size(), ClampPageSize(pageSize));
}

int ForumData::clampPage(const Board &board, int pageNo, std::string_view subject, int pageSize) const
{
    return std::clamp(pageNo, 1, pageCount(board, subject, pageSize));
}

ForumData::ListPage ForumData::listPage(const Board &board, int pageNo, int pageSize, std::string_view subject) const
{
    pageSize = ClampPageSize(pageSize);
    const std::vector<int> ids = matchingIds(board, subject);
    ListPage page;
    page.total = ids.size();
    page.pageCount = PagesFor(ids.size(), pageSize);
    page.pageNo = std::clamp(pageNo, 1, page.pageCount);
    // On page 15 of 300 rows at 20, first is 280 and last 300; with no matches both stay 0 and the
    // page is empty.
    const size_t first = static_cast<size_t>(page.pageNo - 1) * static_cast<size_t>(pageSize);
    const size_t last = std::min(ids.size(), first + static_cast<size_t>(pageSize));
    page.rows.reserve(last > first ? last - first : 0);
    for (size_t i = first; i < last; ++i)
        page.rows.push_back(board.drawnCount > 0 ? drawnRow(board, ids[i]) : RowOf(*article(board.id, ids[i])));
    return page;
}

ListedArticle ForumData::RowOf(const Article &a)
{
    return {a.id, a.author, a.title, a.time, a.views, a.agrees, a.comments.size()};
}

std::vector<const Article *> ForumData::pageRows(const Board &board, int pageNo, std::string_view subject) const
{
    const std::vector<const Article *> all = matching(board, subject);
    // The rows are always kRowsPerPage, matching the default page size that clampPage uses.
    const size_t first = static_cast<size_t>(clampPage(board, pageNo, subject) - 1) * kRowsPerPage;
    if (first >= all.size())
        return {};
    const size_t last = std::min(all.size(), first + kRowsPerPage);
    return {all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(last)};
}

int ForumData::pageOf(const Board &board, int articleId, int pageSize) const
{
    pageSize = ClampPageSize(pageSize);
    if (board.drawnCount > 0) {
        const int index = board.drawnNewestId - articleId;
        // The archive's newest article, 460000, has index 0 and is on page 1; 459980 has index 20
        // and is on page 2 at 20 rows.
        return index >= 0 && index < board.drawnCount ? index / pageSize + 1 : 1;
    }
    // The position in the unfiltered, newest-first vector decides the page.
    for (size_t i = 0; i < board.articles.size(); ++i) {
        if (board.articles[i].id == articleId)
            return static_cast<int>(i) / pageSize + 1;
    }
    return 1;
}

std::vector<std::string> ForumData::authorCodesOnPage(std::string_view boardId, int pageNo) const
{
    std::vector<std::string> codes;
    if (const Board *b = board(boardId)) {
        // pageRows reads held articles only, so the archive yields no codes.
        for (const Article *a : pageRows(*b, pageNo))
            codes.push_back(authorOf(*a).code);
    }
    return codes;
}

std::vector<const Article *> ForumData::bestArticles(const Board &board) const
{
    std::vector<const Article *> rows;
    for (int id : board.bestIds) {
        // Ids that article() cannot find are skipped, so a drawn board gives an empty list here.
        if (const Article *a = article(board.id, id))
            rows.push_back(a);
    }
    return rows;
}

std::vector<ListedArticle> ForumData::bestRows(const Board &board) const
{
    std::vector<ListedArticle> rows;
    for (int id : board.bestIds)
        rows.push_back(board.drawnCount > 0 ? drawnRow(board, id) : RowOf(*article(board.id, id)));
    return rows;
}

int ForumData::articleCountOf(int author) const
{
    int count = 0;
    for (const Board &b : m_boards) {
        for (const Article &a : b.articles)
            count += a.author == author ? 1 : 0;
        // On held boards drawnCount is 0 and this loop does nothing; on the archive it draws one
        // author for each of 60000 ids per call.
        for (int id = b.drawnNewestId; id > b.drawnNewestId - b.drawnCount; --id)
            count += drawnAuthor(id) == author ? 1 : 0;
    }
    return count;
}

} // namespace tolva
