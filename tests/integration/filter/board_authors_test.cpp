// The authors of a board's first ten articles, learned through the fetch
// thread, and the marking of the denied titles once they are known.
#include <set>

#include "filtering_fixture.h"
#include "platform/data_paths.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

class FilteringBoardAuthors : public FilteringTest {
protected:
    const BoardArticle *Remembered(qint32 articleId) const
    {
        const BoardArticleList *board = frame->stores().findBoard(QStringLiteral("D003"));
        if (!board)
            return nullptr;
        for (const BoardArticle &a : board->articles)
            if (a.articleId == articleId)
                return &a;
        return nullptr;
    }
    std::vector<qint32> RememberedIds() const
    {
        std::vector<qint32> result;
        if (const BoardArticleList *board = frame->stores().findBoard(QStringLiteral("D003")))
            for (const BoardArticle &a : board->articles)
                result.push_back(a.articleId);
        return result;
    }
    // Denies the code as soon as the next temporary page has completed: after
    // the rewrite, before any author the fetch thread finds is applied.
    void DenyWhenTheListCompletes(const QString &code)
    {
        onCompletion = [this, code](const Completion &c) {
            if (c.url == TempPageUrl()) {
                Deny(code);
                onCompletion = nullptr;
            }
        };
    }
};

std::vector<qint32> AuthorJobIds(const FetchJob &job)
{
    return std::vector<qint32>(std::get<AuthorJob>(job).articleIds, std::get<AuthorJob>(job).articleIds + std::get<AuthorJob>(job).count);
}

std::vector<qint32> FirstTenIds(int pageNo)
{
    std::vector<qint32> result;
    for (const tolva::Article *a : PageArticles(pageNo))
        if (result.size() < 10)
            result.push_back(a->id);
    return result;
}

// Six or more unknown authors: the best list first, then the article pages for
// what it lacks, then the marks. Later, with one author unknown: the article
// page alone.
TEST_F(FilteringBoardAuthors, AuthorsAreLearnedThroughTheFetchThreadAndTheirTitlesMarked)
{
    // 100298's author has no other article among the first ten, and the best
    // list does not name 100298: only its article page tells who wrote it.
    const QString unlisted = AuthorOf(100298);
    const std::set<int> notInBest(std::begin(ids::kFirstTenNotInBest), std::end(ids::kFirstTenNotInBest));
    ASSERT_EQ(notInBest.count(100298), 1u);
    const std::vector<const tolva::Article *> page = PageArticles(1);
    for (int i = 0; i < 10; ++i) {
        if (page[size_t(i)]->id != 100298) {
            ASSERT_NE(Q(Data().authorOf(*page[size_t(i)]).code), unlisted);
        }
    }

    DenyWhenTheListCompletes(unlisted);
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));

    // Ten unknown: one best-list job; then one author job for the three
    // articles the best list does not name, in list order.
    EXPECT_EQ(RememberedIds(), FirstTenIds(1));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<QString>(jobs[0]));
    EXPECT_EQ(std::get<QString>(jobs[0]), QStringLiteral("D003"));
    EXPECT_TRUE(std::holds_alternative<AuthorJob>(jobs[1]));
    EXPECT_EQ(FieldText(std::get<AuthorJob>(jobs[1]).boardId), QStringLiteral("D003"));
    EXPECT_EQ(AuthorJobIds(jobs[1]), (std::vector<qint32>{100298, 100295, 100293}));
    // What the stores learned: every first-ten author but the one whose link
    // lies beyond what the fetch thread reads of an article page.
    for (qint32 id : FirstTenIds(1)) {
        const BoardArticle *a = Remembered(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a->authorCode, id == ids::kLongPreambleArticle ? QString() : AuthorOf(id)) << id;
        EXPECT_EQ(frame->stores().FindCachedAuthor(QStringLiteral("D003"), id).isEmpty(), notInBest.count(id) == 1) << id;
    }

    // The title is marked in the page on screen; nothing else changed.
    const web::DocumentSnapshot live =
        WaitForLive([](const web::DocumentSnapshot &s) { return s.innerHtml.contains(QStringLiteral("<FONT")); });
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), 1) << live.innerHtml.toStdString();
    ExpectRows(ShownRows(live.innerHtml), page,
               [](const tolva::Article &a) { return ExpectedLinkMarkup(a.title, false, a.id == 100298 ? 1 : 0); });

    // The same board again: only the long-preamble article is unknown, so its
    // page alone is read, and then the titles are marked.
    const QString listed = AuthorOf(ids::kQuoteReplyArticle); // named by the best list
    DenyWhenTheListCompletes(listed);
    const size_t jobsBefore = jobs.size();
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 2));
    ASSERT_EQ(jobs.size(), jobsBefore + 1);
    EXPECT_TRUE(std::holds_alternative<AuthorJob>(jobs.back()));
    EXPECT_EQ(AuthorJobIds(jobs.back()), (std::vector<qint32>{ids::kLongPreambleArticle}));
    EXPECT_EQ(RememberedIds(), FirstTenIds(1));

    // 100300's author was denied after the rewrite: its title is marked now.
    // 100298's author was denied before it: the rewrite greyed its rows; the
    // title the scan read holds the rewrite's font, whose tags are no part of
    // what the reader sees, so the title is found and marked inside it.
    const web::DocumentSnapshot again = WaitForLive([](const web::DocumentSnapshot &s) {
        return s.innerHtml.count(MarkFont(false)) >= 2;
    });
    ExpectRows(ShownRows(again.innerHtml), page, [&](const tolva::Article &a) {
        const bool rewritten = Q(Data().authorOf(a).code) == unlisted;
        return ExpectedLinkMarkup(a.title, rewritten, a.id == ids::kQuoteReplyArticle || a.id == 100298 ? 1 : 0);
    });
}

// An article page carries the list page that holds it: its first ten rows are
// remembered and their authors learned, and denied titles are marked in the
// article page's list.
TEST_F(FilteringBoardAuthors, ArticlePageScansItsBoardList)
{
    const int articleId = 100250; // on page 3, by an author with no row among its first ten
    const tolva::Board &board = *Data().board(ids::kFreeBoard);
    ASSERT_EQ(Data().pageOf(board, articleId), 3);
    const QString denied = AuthorOf(100260); // wrote 100260 and 100259, named by no best list
    Deny(denied);

    const QString url = ArticleUrl(articleId);
    ASSERT_TRUE(Open(url));
    EXPECT_EQ(view->authorCode(), AuthorOf(articleId));
    EXPECT_EQ(RememberedIds(), FirstTenIds(3));
    ASSERT_FALSE(jobs.empty());
    EXPECT_TRUE(std::holds_alternative<QString>(jobs[0]));
    EXPECT_EQ(std::get<QString>(jobs[0]), QStringLiteral("D003"));

    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    for (qint32 id : FirstTenIds(3))
        EXPECT_EQ(Remembered(id)->authorCode, AuthorOf(id)) << id;
    const std::vector<const tolva::Article *> rows = PageArticles(3);
    int expectedMarks = 0;
    for (size_t i = 0; i < 10; ++i)
        expectedMarks += Q(Data().authorOf(*rows[i]).code) == denied ? 1 : 0;
    ASSERT_EQ(expectedMarks, 2);
    const web::DocumentSnapshot live = WaitForLive([&](const web::DocumentSnapshot &s) {
        return s.innerHtml.count(MarkFont(false)) >= expectedMarks;
    });
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), expectedMarks) << live.innerHtml.toStdString();
    ExpectRows(ShownRows(live.innerHtml), rows, [&](const tolva::Article &a) {
        const bool firstTen = a.id > rows.front()->id - 10;
        return ExpectedLinkMarkup(a.title, false, firstTen && Q(Data().authorOf(a).code) == denied ? 1 : 0);
    });
}

} // namespace
} // namespace kestrova::test
