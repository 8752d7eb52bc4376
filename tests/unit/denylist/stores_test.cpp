// The operations of the three in-memory stores.
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "stores_setup.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kestrova;
using test::Entry;

namespace {

// One row of the IsDenied table: the codes the stores start with, the code asked about and the
// expected answer. The name becomes the test's suffix through the lambda given to the
// instantiation, so names must be unique and usable as identifiers.
struct DeniedCase {
    const char *name;
    QStringList list;
    QString code;
    bool denied;
};

// gtest finds this overload by argument-dependent lookup and uses it to show a failing parameter.
// Printing only the case name keeps gtest from dumping the struct's raw bytes.
void PrintTo(const DeniedCase &c, std::ostream *out)
{
    *out << c.name;
}

// Carries no state of its own. Each parameter runs against a KestrovaStores made inside the test.
class StoresIsDenied : public testing::TestWithParam<DeniedCase> {};

TEST_P(StoresIsDenied, ComparesWholeCodesExactly)
{
    const DeniedCase &c = GetParam();
    // New stores for every case, so no entry from another row can change the answer.
    KestrovaStores stores;
    test::SetDenyList(stores, test::Entries(c.list));
    // The whole code must equal an entry exactly. For example, "abc" against {"x", "abc"} is true,
    // but against {"abcd"}, {"ABC"} or {"abc "} it is false.
    EXPECT_EQ(stores.IsDenied(c.code), c.denied);
}

// Generated names read like Cases/StoresIsDenied.Exact.
INSTANTIATE_TEST_SUITE_P(Cases, StoresIsDenied, testing::Values(
    DeniedCase{"Exact", {QStringLiteral("x"), QStringLiteral("abc")}, QStringLiteral("abc"), true},
    DeniedCase{"CaseMatters", {QStringLiteral("ABC")}, QStringLiteral("abc"), false},
    DeniedCase{"TrailingBlankMatters", {QStringLiteral("abc ")}, QStringLiteral("abc"), false},
    DeniedCase{"PrefixIsNotEnough", {QStringLiteral("abcd")}, QStringLiteral("abc"), false},
    DeniedCase{"Korean", {QStringLiteral("차단")}, QStringLiteral("차단"), true},
    DeniedCase{"EmptyList", {}, QStringLiteral("abc"), false},
    // An empty code means "author unknown" and is never denied, even when an
    // empty entry got into the list.
    DeniedCase{"EmptyCodeEmptyEntry", {QString(), QStringLiteral("a")}, QString(), false},
    DeniedCase{"EmptyCode", {QStringLiteral("a")}, QString(), false}),
    [](const testing::TestParamInfo<DeniedCase> &info) { return std::string(info.param.name); });

// AddDenied never checks for duplicates and always appends. Adding "a", "b", "a" leaves three
// entries in that order, and each call is counted as one change.
TEST(Stores, AddAppendsWithoutDuplicateTest)
{
    KestrovaStores stores;
    // The counter only hears changes made after it exists, which here means the three adds.
    test::ChangeCounter changes(stores);
    stores.AddDenied(Entry(QStringLiteral("a")));
    stores.AddDenied(Entry(QStringLiteral("b"), QStringLiteral("n"), 5));
    stores.AddDenied(Entry(QStringLiteral("a")));
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    // The entry at index 1 keeps the profile name given as Entry's second argument.
    EXPECT_EQ(stores.denyList()[1].profileName, QStringLiteral("n"));
    EXPECT_EQ(changes.count(), 3);
}

TEST(Stores, RemoveAndUpdateActOnTheFirstDuplicateOnly)
{
    KestrovaStores stores;
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    // The counter is made after SetDenyList, so filling the list in setup is not counted.
    test::ChangeCounter changes(stores);

    // Only the first entry with code "a" (index 0) takes the name and the time. The one at index 2
    // keeps an empty name and time 0.
    stores.UpdateDeniedProfile(QStringLiteral("a"), QStringLiteral("first"), 100);
    EXPECT_EQ(stores.denyList()[0].profileName, QStringLiteral("first"));
    EXPECT_EQ(stores.denyList()[0].profileCheckedAt, 100);
    EXPECT_TRUE(stores.denyList()[2].profileName.isEmpty());
    EXPECT_EQ(stores.denyList()[2].profileCheckedAt, 0);
    // A profile update counts once among the profiles and once in the total.
    EXPECT_EQ(changes.profiles(), 1);
    EXPECT_EQ(changes.count(), 1);

    // Only the first "a" goes, so {"a","b","a"} becomes {"b","a"} and the total reaches 2.
    stores.RemoveDenied(QStringLiteral("a"));
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(stores.denyList()[1].profileName.isEmpty()); // the second "a" was left as it was
    EXPECT_EQ(changes.count(), 2);

    // Codes that are not there change nothing and announce nothing.
    stores.RemoveDenied(QStringLiteral("zzz"));
    stores.UpdateDeniedProfile(QStringLiteral("zzz"), QStringLiteral("n"), 1);
    stores.MergeDeniedProfile(Entry(QStringLiteral("zzz"), QStringLiteral("n"), 1));
    // The three calls on the absent code "zzz" leave the list unchanged and the count at 2.
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(changes.count(), 2);

    // Clearing a list that has entries counts once. Clearing the list when it is already empty
    // counts nothing, so the count stays at 3.
    stores.ClearDenyList();
    EXPECT_TRUE(stores.denyList().empty());
    EXPECT_EQ(changes.count(), 3);
    stores.ClearDenyList();
    EXPECT_EQ(changes.count(), 3);
}

// The merge copies the name and time into the first entry with code "b", in place, so the list
// keeps its 2 entries.
TEST(Stores, MergeCopiesProfileIntoTheFirstEntryWithTheCode)
{
    KestrovaStores stores;
    test::SetDenyList(stores, test::Entries({QStringLiteral("a"), QStringLiteral("b")}));
    test::ChangeCounter changes(stores);
    stores.MergeDeniedProfile(Entry(QStringLiteral("b"), QStringLiteral("닉네임"), 1700000000));
    EXPECT_EQ(stores.denyList()[1].profileName, QStringLiteral("닉네임"));
    EXPECT_EQ(stores.denyList()[1].profileCheckedAt, 1700000000);
    EXPECT_EQ(stores.denyList().size(), 2u);
    EXPECT_EQ(changes.count(), 1);
    stores.MergeDeniedProfile(Entry(QStringLiteral("b"), QStringLiteral("닉네임"), 1700000000)); // same again
    // A merge that leaves the entry exactly as it was is not announced, so the count stays at 1.
    EXPECT_EQ(changes.count(), 1);
}

// Each change announces the parts of the stores it touched, and only those:
// the listeners of a part (the expiry, the followed lists, the tags) rely on
// hearing of every change of it.
TEST(Stores, EachChangeAnnouncesThePartsItTouched)
{
    constexpr qint64 kNow = 1700000000;
    const DenySource file{DenySourceKind::File, QStringLiteral("/tmp/list.txt")};
    // "before" runs before the counter exists, so its own changes are not counted. The three ints
    // are how many times the list, the profiles and the extras are expected to be announced.
    struct Case {
        const char *name;
        std::function<void(KestrovaStores &)> before; // not counted
        std::function<void(KestrovaStores &)> change;
        int list, profiles, extras;
    };
    // Adds "x" with the file as its source and records an import that brought "x". This gives
    // UndoLastImport something to take back.
    const auto importOfX = [&](KestrovaStores &s) {
        DenyListEntry x = Entry(QStringLiteral("x"));
        x.source = file;
        s.AddDenied(x);
        s.SetLastImport({kNow, file, {QStringLiteral("x")}, {}, {}});
    };
    // The table shows that adding a code that was earlier removed by hand also announces the
    // extras. Undoing an import announces the list only when the imported codes are still there,
    // and the extras in both cases. Calls on a missing code announce nothing.
    const Case cases[] = {
        {"add", {}, [](KestrovaStores &s) { s.AddDenied(Entry(QStringLiteral("n"))); }, 1, 0, 0},
        {"add a code removed by hand", [](KestrovaStores &s) { s.RemoveDeniedByHand(QStringLiteral("a")); },
         [](KestrovaStores &s) { s.AddDenied(Entry(QStringLiteral("a"))); }, 1, 0, 1},
        {"add several", {},
         [](KestrovaStores &s) { s.AddDeniedEntries({Entry(QStringLiteral("n")), Entry(QStringLiteral("m"))}); }, 1, 0, 0},
        {"add several, one removed by hand", [](KestrovaStores &s) { s.RemoveDeniedByHand(QStringLiteral("a")); },
         [](KestrovaStores &s) { s.AddDeniedEntries({Entry(QStringLiteral("n")), Entry(QStringLiteral("a"))}); }, 1, 0, 1},
        {"remove", {}, [](KestrovaStores &s) { s.RemoveDenied(QStringLiteral("a")); }, 1, 0, 0},
        {"remove several", {},
         [](KestrovaStores &s) { s.RemoveDeniedCodes({QStringLiteral("a"), QStringLiteral("b")}); }, 1, 0, 0},
        {"remove by hand", {}, [](KestrovaStores &s) { s.RemoveDeniedByHand(QStringLiteral("a")); }, 1, 0, 1},
        {"clear", {}, [](KestrovaStores &s) { s.ClearDenyList(); }, 1, 0, 0},
        {"expired", {}, [&](KestrovaStores &s) { EXPECT_EQ(s.RemoveExpired(kNow), 1); }, 1, 0, 0},
        {"profile", {},
         [](KestrovaStores &s) { s.UpdateDeniedProfile(QStringLiteral("a"), QStringLiteral("이름"), 5); }, 0, 1, 0},
        {"note", {}, [](KestrovaStores &s) { s.SetDeniedNote(QStringLiteral("a"), QStringLiteral("메모")); }, 0, 0, 1},
        {"expiry", {}, [&](KestrovaStores &s) { s.SetDeniedExpiry(QStringLiteral("a"), kNow + 60); }, 0, 0, 1},
        {"source", {}, [&](KestrovaStores &s) { s.SetDeniedSource(QStringLiteral("a"), file); }, 0, 0, 1},
        {"followed lists", {},
         [](KestrovaStores &s) { s.SetSubscriptions({DenySubscription{QStringLiteral("http://f/1"), 0, {}, {}}}); }, 0, 0, 1},
        {"last import", {}, [&](KestrovaStores &s) { s.SetLastImport({kNow, file, {}, {}, {}}); }, 0, 0, 1},
        {"undo taking codes off", importOfX, [](KestrovaStores &s) { EXPECT_TRUE(s.UndoLastImport()); }, 1, 0, 1},
        {"undo of codes gone since", [&](KestrovaStores &s) { importOfX(s); s.RemoveDenied(QStringLiteral("x")); },
         [](KestrovaStores &s) { EXPECT_TRUE(s.UndoLastImport()); }, 0, 0, 1},
        {"word filter", {}, [](KestrovaStores &s) { s.SetWordFilter({QStringLiteral("예산")}); }, 0, 0, 1},
        {"author tag", {},
         [](KestrovaStores &s) { s.SetAuthorTag({QStringLiteral("a"), QStringLiteral("친구"), QStringLiteral("#3366FF")}); },
         0, 0, 1},
        {"nothing", {}, [](KestrovaStores &s) { s.RemoveDenied(QStringLiteral("none")); s.SetDeniedNote(QStringLiteral("none"), QStringLiteral("n")); },
         0, 0, 0},
    };
    // Every case starts from "a", "b" and "c". Code "c" expired one second before kNow, so
    // RemoveExpired(kNow) removes exactly one entry.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KestrovaStores stores;
        // A fixed clock keeps the expiry and import times independent of the real time.
        stores.setClock([&] { return kNow; });
        DenyListEntry expired = Entry(QStringLiteral("c"));
        expired.expiresAt = kNow - 1;
        test::SetDenyList(stores, {Entry(QStringLiteral("a")), Entry(QStringLiteral("b")), expired});
        if (c.before)
            c.before(stores);
        test::ChangeCounter changes(stores);
        c.change(stores);
        // Each part is checked on its own, so a change that announces one part too many also
        // fails.
        EXPECT_EQ(changes.list(), c.list);
        EXPECT_EQ(changes.profiles(), c.profiles);
        EXPECT_EQ(changes.extras(), c.extras);
    }
}

// The lookup is keyed by the board and the article id together, and the first matching record in
// insertion order wins. ("D003", 11) matches no record, and "d003" fails because the board
// compares case-sensitively.
TEST(Stores, CachedAuthorIsTheFirstMatchingRecord)
{
    KestrovaStores stores;
    test::SetAuthorCache(stores, {{QStringLiteral("D003"), 10, QStringLiteral("first")},
                            {QStringLiteral("D001"), 11, QStringLiteral("otherBoard")},
                            {QStringLiteral("D003"), 10, QStringLiteral("second")}});
    EXPECT_EQ(stores.FindCachedAuthor(QStringLiteral("D003"), 10), QStringLiteral("first"));
    EXPECT_EQ(stores.FindCachedAuthor(QStringLiteral("D001"), 11), QStringLiteral("otherBoard"));
    EXPECT_TRUE(stores.FindCachedAuthor(QStringLiteral("D003"), 11).isEmpty());
    EXPECT_TRUE(stores.FindCachedAuthor(QStringLiteral("d003"), 10).isEmpty());
}

// The author defaults to empty, which CountUnknownAuthors counts as unknown.
BoardArticle Article(qint32 id, const QString &title, const QString &author = QString())
{
    BoardArticle article;
    article.articleId = id;
    article.title = title;
    article.authorCode = author;
    return article;
}

// Ids come back in the stored order, oldest first.
std::vector<qint32> IdsOf(const BoardArticleList &board)
{
    std::vector<qint32> ids;
    for (const BoardArticle &a : board.articles)
        ids.push_back(a.articleId);
    return ids;
}

// Article 1 is dropped once 21 articles go into a list capped at kBoardArticleLimit, so ids 2 to
// 21 remain. findBoard gives null until a board has seen an article.
TEST(Stores, BoardListKeepsTheLastTwentyArticlesSeen)
{
    KestrovaStores stores;
    EXPECT_EQ(stores.findBoard(QStringLiteral("D003")), nullptr);
    for (qint32 id = 1; id <= 21; ++id)
        stores.RememberBoardArticle(QStringLiteral("D003"), Article(id, QStringLiteral("t%1").arg(id)));
    const BoardArticleList *board = stores.findBoard(QStringLiteral("D003"));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->articles.size(), size_t(kBoardArticleLimit));
    EXPECT_EQ(board->articles.front().articleId, 2);
    EXPECT_EQ(board->articles.back().articleId, 21);
    // All 21 articles went to one board, so there is one board list.
    EXPECT_EQ(stores.boardArticles().size(), 1u);
}

TEST(Stores, ArticleSeenAgainMovesToTheEndKeepingItsAuthor)
{
    KestrovaStores stores;
    const QString board = QStringLiteral("D003");
    stores.RememberBoardArticle(board, Article(1, QStringLiteral("one")));
    stores.RememberBoardArticle(board, Article(2, QStringLiteral("two")));
    stores.RememberBoardArticle(board, Article(3, QStringLiteral("three")));
    // The author is set while article 1 is still at the front.
    stores.SetArticleAuthor(board, 1, QStringLiteral("author1"));
    // The article seen again moves to the end and takes the new title. It keeps "author1" even
    // though the new Article has an empty author.
    stores.RememberBoardArticle(board, Article(1, QStringLiteral("one, edited")));
    const BoardArticleList *list = stores.findBoard(board);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(IdsOf(*list), (std::vector<qint32>{2, 3, 1}));
    EXPECT_EQ(list->articles.back().authorCode, QStringLiteral("author1"));
    EXPECT_EQ(list->articles.back().title, QStringLiteral("one, edited"));

    // A full list stays full when an article already in it comes again.
    for (qint32 id = 4; id <= 20; ++id)
        stores.RememberBoardArticle(board, Article(id, QString()));
    ASSERT_EQ(list->articles.size(), 20u);
    // Article 2 is already in the list, so it moves to the end instead of pushing out the oldest.
    // The size stays at 20 and 3 becomes the front.
    stores.RememberBoardArticle(board, Article(2, QStringLiteral("two again")));
    EXPECT_EQ(list->articles.size(), 20u);
    EXPECT_EQ(list->articles.front().articleId, 3);
    EXPECT_EQ(list->articles.back().articleId, 2);
}

// The same article id on two boards gives two separate entries, and setting an author on one
// leaves the other unknown.
TEST(Stores, BoardsAreKeptApart)
{
    KestrovaStores stores;
    stores.RememberBoardArticle(QStringLiteral("D003"), Article(1, QStringLiteral("a")));
    stores.RememberBoardArticle(QStringLiteral("D001"), Article(1, QStringLiteral("b")));
    stores.SetArticleAuthor(QStringLiteral("D001"), 1, QStringLiteral("x"));
    EXPECT_EQ(stores.boardArticles().size(), 2u);
    EXPECT_EQ(stores.CountUnknownAuthors(QStringLiteral("D003")), 1);
    EXPECT_EQ(stores.CountUnknownAuthors(QStringLiteral("D001")), 0);
    // A board that was never seen counts 0 unknown authors.
    EXPECT_EQ(stores.CountUnknownAuthors(QStringLiteral("never seen")), 0);
}

// Each article is looked up by (board, id) in the cache. A non-empty answer overwrites, even where
// an author was already set, while a miss or an empty answer leaves the author as it was.
TEST(Stores, FillFromCacheSetsEveryFoundAuthor)
{
    KestrovaStores stores;
    const QString board = QStringLiteral("D003");
    for (qint32 id : {1, 2, 3, 4})
        stores.RememberBoardArticle(board, Article(id, QString()));
    stores.SetArticleAuthor(board, 2, QStringLiteral("old2"));
    stores.SetArticleAuthor(board, 4, QStringLiteral("keep4"));
    // Articles 1 and 3 have no author yet.
    EXPECT_EQ(stores.CountUnknownAuthors(board), 2);
    test::SetAuthorCache(stores, {{board, 1, QStringLiteral("new1")},
                            {board, 2, QStringLiteral("new2")},
                            {QStringLiteral("D001"), 3, QStringLiteral("otherBoard")},
                            {board, 4, QString()}});
    stores.FillAuthorsFromCache(board);
    const BoardArticleList *list = stores.findBoard(board);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->articles[0].authorCode, QStringLiteral("new1"));
    EXPECT_EQ(list->articles[1].authorCode, QStringLiteral("new2")); // also where one was set
    EXPECT_TRUE(list->articles[2].authorCode.isEmpty());             // the cache has it for another board only
    EXPECT_EQ(list->articles[3].authorCode, QStringLiteral("keep4"));  // an empty answer changes nothing
    // Only article 3 is still unknown.
    EXPECT_EQ(stores.CountUnknownAuthors(board), 1);

    stores.FillAuthorsFromCache(QStringLiteral("never seen")); // nothing to do, nothing made
    // Filling for a board that was never seen does not create a board entry.
    EXPECT_EQ(stores.findBoard(QStringLiteral("never seen")), nullptr);
}

// A missing board is not created, and a missing article id leaves the count at 1. Only the article
// that exists takes the author.
TEST(Stores, SetArticleAuthorIgnoresMissingBoardsAndArticles)
{
    KestrovaStores stores;
    stores.SetArticleAuthor(QStringLiteral("D003"), 1, QStringLiteral("x"));
    EXPECT_TRUE(stores.boardArticles().empty());
    stores.RememberBoardArticle(QStringLiteral("D003"), Article(1, QString()));
    stores.SetArticleAuthor(QStringLiteral("D003"), 2, QStringLiteral("x"));
    EXPECT_EQ(stores.CountUnknownAuthors(QStringLiteral("D003")), 1);
    stores.SetArticleAuthor(QStringLiteral("D003"), 1, QStringLiteral("x"));
    EXPECT_EQ(stores.CountUnknownAuthors(QStringLiteral("D003")), 0);
}

} // namespace
