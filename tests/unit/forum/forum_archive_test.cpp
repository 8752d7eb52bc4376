// The archive board (articles drawn from their numbers) and list pages of any
// size, without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "forum_data.h"

namespace {

using tolva::ForumData;
using tolva::ListedArticle;
namespace ids = tolva::ids;

// Every test reads the same process-wide instance, and only through a const reference, so one
// test's reads cannot change what the next one sees.
const ForumData &Data()
{
    return ForumData::instance();
}

// Dereferences the board lookup without checking it, so the archive board has to exist for any
// test here to run.
const tolva::Board &Archive()
{
    return *Data().board(ids::kArchiveBoard);
}

// Ids run upward from kArchiveFirstId, one per drawn article, so the newest id is the first id
// plus the count minus one. The paging cases below show the count is 60000: four pages of 13000
// plus a last page of 8000.
constexpr int kNewestArchiveId = ids::kArchiveFirstId + ids::kArchiveArticles - 1;

// The archive holds no article objects; its rows are drawn from their ids. Drawing the same page
// twice must give the same rows, and each row must agree with the article findArticle builds for
// that id.
TEST(ForumArchive, RowsAreDrawnTheSameEveryTimeAndMatchTheirArticles)
{
    const tolva::Board &archive = Archive();
    EXPECT_TRUE(archive.articles.empty());
    EXPECT_EQ(archive.drawnCount, ids::kArchiveArticles);
    const ForumData::ListPage first = Data().listPage(archive, 1, 200);
    ASSERT_EQ(first.rows.size(), 200u);
    EXPECT_EQ(first.total, static_cast<size_t>(ids::kArchiveArticles));
    // 60000 rows at 200 per page divide exactly into 300 pages, so there is no short last page.
    EXPECT_EQ(first.pageCount, ids::kArchiveArticles / 200);
    const ForumData::ListPage again = Data().listPage(archive, 1, 200);
    std::set<std::string> titles;
    for (size_t i = 0; i < first.rows.size(); ++i) {
        const ListedArticle &row = first.rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.id, kNewestArchiveId - static_cast<int>(i));
        EXPECT_EQ(row.title, again.rows[i].title);
        EXPECT_EQ(row.author, again.rows[i].author);
        if (i > 0) {
            // Times fall strictly down the list, which fits ids that also fall by one per row.
            EXPECT_LT(row.time, first.rows[i - 1].time);
        }
        // Older than everything on the live boards.
        EXPECT_LT(row.time, Data().board(ids::kFreeBoard)->articles.back().time);
        // No drawn title holds any of these substrings, so archive rows never contain markup
        // characters or the word "key".
        for (const char *never : {"key", "&", "\"", "<", ">"})
            EXPECT_EQ(row.title.find(never), std::string::npos) << row.title;
        titles.insert(row.title);
        // findArticle also builds drawn articles, unlike article(). Its fields must equal the
        // listed row, where row.comments is a count compared with the article's comment list.
        const auto article = Data().findArticle(ids::kArchiveBoard, row.id);
        ASSERT_TRUE(article);
        EXPECT_EQ(article->title, row.title);
        EXPECT_EQ(article->author, row.author);
        EXPECT_EQ(article->time, row.time);
        EXPECT_EQ(article->views, row.views);
        EXPECT_EQ(article->agrees, row.agrees);
        EXPECT_EQ(article->comments.size(), row.comments);
        EXPECT_GE(article->paragraphs.size(), 2u);
        // Every comment is later than the article it belongs to.
        for (const tolva::Comment &c : article->comments)
            EXPECT_GT(c.time, article->time);
    }
    // Titles vary, and some repeat: the pools are far smaller than the board.
    EXPECT_GT(titles.size(), 150u);
    // Fewer distinct titles than rows proves that at least one title repeats within the first 200
    // rows.
    EXPECT_LT(titles.size(), first.rows.size());
    // article() finds only held articles, so a drawn id gives nullptr, while findArticle answers
    // for drawn ids too.
    EXPECT_EQ(Data().article(ids::kArchiveBoard, kNewestArchiveId), nullptr); // held articles only
    // One past the newest id and one below the first id both lie outside the drawn range and find
    // nothing. The first id itself is found.
    EXPECT_FALSE(Data().findArticle(ids::kArchiveBoard, kNewestArchiveId + 1));
    EXPECT_FALSE(Data().findArticle(ids::kArchiveBoard, ids::kArchiveFirstId - 1));
    EXPECT_TRUE(Data().findArticle(ids::kArchiveBoard, ids::kArchiveFirstId));
    // For a held board, findArticle hands back the held article itself: the same address article()
    // returns.
    EXPECT_EQ(Data().findArticle(ids::kFreeBoard, 100300).get(), Data().article(ids::kFreeBoard, 100300));
}

TEST(ForumArchive, BestRowsAndAuthorCountsCoverTheDrawnArticles)
{
    // bestRows gives one listed row per entry of bestIds, and every best row needs at least 50
    // agrees.
    const std::vector<ListedArticle> best = Data().bestRows(Archive());
    ASSERT_EQ(best.size(), Archive().bestIds.size());
    ASSERT_GE(best.size(), 20u);
    for (const ListedArticle &row : best)
        EXPECT_GE(row.agrees, 50) << row.id;
    // bestIds is sorted descending, so its reversed range is ascending.
    EXPECT_TRUE(std::is_sorted(Archive().bestIds.rbegin(), Archive().bestIds.rend()));

    // The per-author counts must add up to every held and every drawn article on all boards.
    int total = 0;
    for (size_t author = 0; author < Data().authors().size(); ++author)
        total += Data().articleCountOf(static_cast<int>(author));
    int expected = 0;
    for (const tolva::Board &b : Data().boards())
        expected += static_cast<int>(b.articles.size()) + b.drawnCount;
    EXPECT_EQ(total, expected);
    // That total is 300 free-board articles, boards of 60 and 30, and 60000 drawn ones: 60390.
    EXPECT_EQ(expected, ids::kFreeBoardArticles + 60 + 30 + ids::kArchiveArticles);
}

TEST(ForumArchive, SubjectSearchReadsTheDrawnTitles)
{
    // Titles containing "[펌]" must be more than 100 but fewer than a quarter of the archive, which
    // is 15000.
    const std::vector<int> hits = Data().matchingIds(Archive(), "[펌]");
    ASSERT_GT(hits.size(), 100u);
    EXPECT_LT(hits.size(), static_cast<size_t>(ids::kArchiveArticles / 4));
    // A filtered page indexes the hit list in its own order, so page 2 at 20 per page is hits[20]
    // through hits[39].
    const ForumData::ListPage page = Data().listPage(Archive(), 2, 20, "[펌]");
    ASSERT_EQ(page.rows.size(), 20u);
    for (size_t i = 0; i < page.rows.size(); ++i) {
        EXPECT_EQ(page.rows[i].id, hits[20 + i]);
        // rfind with position 0 returns 0 only when the title starts with "[펌] ".
        EXPECT_EQ(page.rows[i].title.rfind("[펌] ", 0), 0u) << page.rows[i].title;
    }
    EXPECT_TRUE(Data().matchingIds(Archive(), "없는 제목 문자열").empty());
}

// Page sizes are clamped into 1..kMaxPageSize, page numbers into the pages there are.
TEST(ForumListPages, APageSizeCutsTheBoardIntoPagesOfThatMany)
{
    // The expected outcome of listing one page: how many rows it has, the id of its top row, and
    // how many pages the board has at that size.
    struct Case {
        std::string_view board;
        int pageNo;
        int pageSize;
        size_t rows;
        int firstId;
        int pageCount;
    };
    // The free board holds ids 100001 to 100300. At 7 per page, page 3 starts at 100300 - 14 =
    // 100286, and 300 rows make 43 pages: 42 full pages and 6 rows left over. Page 99 is clamped
    // to 43, and a size of 0 is clamped to 1, which gives 300 pages whose second starts at 100299.
    // At 13000 per page, page 5 starts at newest - 52000. A size of 70000 is cut down to
    // kMaxPageSize and yields 2 pages.
    const Case cases[] = {
        {ids::kFreeBoard, 1, 20, 20, 100300, 15},
        {ids::kFreeBoard, 1, 300, 300, 100300, 1},
        {ids::kFreeBoard, 1, 5000, 300, 100300, 1},
        {ids::kFreeBoard, 3, 7, 7, 100286, 43},
        {ids::kFreeBoard, 43, 7, 6, 100006, 43},
        {ids::kFreeBoard, 99, 7, 6, 100006, 43},
        {ids::kFreeBoard, 2, 0, 1, 100299, 300},
        {ids::kArchiveBoard, 1, 13000, 13000, kNewestArchiveId, 5},
        {ids::kArchiveBoard, 5, 13000, 8000, kNewestArchiveId - 52000, 5},
        {ids::kArchiveBoard, 1, 70000, static_cast<size_t>(ForumData::kMaxPageSize), kNewestArchiveId, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.board) + " page " + std::to_string(c.pageNo) + " of " + std::to_string(c.pageSize));
        const tolva::Board &board = *Data().board(c.board);
        const ForumData::ListPage page = Data().listPage(board, c.pageNo, c.pageSize);
        ASSERT_EQ(page.rows.size(), c.rows);
        EXPECT_EQ(page.rows.front().id, c.firstId);
        EXPECT_EQ(page.pageCount, c.pageCount);
        // pageCount with an empty filter must agree with the count listPage reports.
        EXPECT_EQ(Data().pageCount(board, {}, c.pageSize), c.pageCount);
        // Within a page, ids fall by exactly one per row.
        for (size_t i = 1; i < page.rows.size(); ++i)
            ASSERT_EQ(page.rows[i].id, page.rows[i - 1].id - 1);
    }
    // The held boards list the same rows as their articles.
    const std::vector<const tolva::Article *> held = Data().pageRows(*Data().board(ids::kNewsBoard), 2);
    const ForumData::ListPage listed = Data().listPage(*Data().board(ids::kNewsBoard), 2);
    ASSERT_EQ(listed.rows.size(), held.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(listed.rows[i].id, held[i]->id);
        EXPECT_EQ(listed.rows[i].title, held[i]->title);
        EXPECT_EQ(listed.rows[i].comments, held[i]->comments.size());
    }
    // newest - 20 is the 21st row, so at the default 20 per page it is on page 2, and at 1000 per
    // page on page 1. On the free board, 100280 is 20 rows below the top; 20 / 7 = 2 counting from
    // zero, so it is on page 3.
    EXPECT_EQ(Data().pageOf(Archive(), kNewestArchiveId - 20), 2);
    EXPECT_EQ(Data().pageOf(Archive(), kNewestArchiveId - 20, 1000), 1);
    EXPECT_EQ(Data().pageOf(*Data().board(ids::kFreeBoard), 100280, 7), 3);
}

} // namespace
