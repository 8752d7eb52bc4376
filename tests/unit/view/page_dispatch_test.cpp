// What a tab does with each kind of completed forum page, against real
// stores and documents built from snapshots: the filters and marks, the
// board rows and the author jobs they lead to, the author a page shows, and
// the page's count.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"
#include "forum_pages.h"
#include "platform/data_paths.h"
#include "platform/hosts.h"
#include "platform/workspace.h"
#include "stores_setup.h"
#include "view/page_dispatch.h"

namespace kestrova {
namespace {

using filter::test::PageBuilder;
using filter::test::Row;

// Prefixes the forum's base address; every caller passes a path starting with a slash.
QString ForumUrl(const QString &pathAndQuery)
{
    return ForumBaseUrl() + pathAndQuery;
}

// The "D003" board code in this query is what the tests later expect in the stores and in a posted
// best-list job.
const QString kBoardList = QStringLiteral("/gaia/do/debate/list?bbsId=D003");

// Wires one PageDispatch to real stores, a FetchJobs over those stores and a workspace; members
// are built in declaration order, so `stores`, `jobs` and `workspace` exist before `pages` takes
// their addresses.
class PageDispatchTest : public testing::Test {
protected:
    // Every job FetchJobs posts is captured in `posted` instead of being run, so tests can count
    // and inspect jobs without fetching anything.
    PageDispatchTest() { jobs.postJob = [this](const FetchJob &job) { posted.push_back(job); }; }

    // Replaces the whole deny list with exactly these codes, each with empty remaining fields and
    // 0; an empty list clears earlier denials, which the looped cases rely on.
    void Deny(const QStringList &codes)
    {
        std::deque<DenyListEntry> entries;
        for (const QString &code : codes)
            entries.push_back({code, {}, 0});
        test::SetDenyList(stores, entries);
    }
    // Keeps the document alive with what it marked.
    web::HtmlDocument *Document(const web::DocumentSnapshot &snapshot)
    {
        // Each snapshot is heap-held so the document built over it keeps a stable reference as the
        // vectors grow; both live until the fixture ends.
        snapshots.push_back(std::make_unique<web::DocumentSnapshot>(snapshot));
        documents.push_back(std::make_unique<web::HtmlDocument>(*snapshots.back()));
        return documents.back().get();
    }
    // Dispatches an ordinary page: no list URL in the fourth field and no greyed ids in the fifth,
    // which only the rewritten-list cases fill in.
    PageFindings Dispatch(const QString &url, const web::DocumentSnapshot &snapshot, bool top = true)
    {
        return pages.dispatch({Document(snapshot), url, top, {}, {}});
    }
    // Reads marks from the most recently built document only, so it must follow at least one
    // Document or Dispatch call in the test.
    QStringList Marked() const
    {
        return filter::test::MarkedTexts(*documents.back(), *snapshots.back());
    }

    KestrovaStores stores;
    FetchJobs jobs{stores};
    Workspace workspace;
    PageDispatch pages{&stores, &jobs, &workspace};
    std::vector<FetchJob> posted;
    std::vector<std::unique_ptr<web::DocumentSnapshot>> snapshots;
    std::vector<std::unique_ptr<web::HtmlDocument>> documents;
};

TEST_F(PageDispatchTest, ABoardsRowsAreRememberedAndLeadToTheirFollowUp)
{
    const struct {
        const char *name;
        int rows;
        // The first `known` rows are stored before dispatch, so the rest are the unknown ones.
        int known;            // rows whose author the stores know already
        QStringList denied;
        const char *job;      // "best", "authors" or ""
        QStringList marked;
    } cases[] = {
        {"six or more unknown: the best list", 10, 0, {}, "best", {}},
        {"one to five unknown: those articles", 10, 7, {}, "authors", {}},
        {"all known: the denied titles now", 10, 10, {"Code2", "Code5"}, "", {"제목 2", "제목 5"}},
        {"fewer rows than a scan reads: nothing yet", 9, 0, {}, "", {}},
    };
    // Each case clears stored board articles and captured jobs and replaces the deny list, so no
    // case sees another's state.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stores.ClearBoardArticles();
        posted.clear();
        Deny(c.denied);
        const std::vector<Row> rows = filter::test::NumberedRows(c.rows);
        for (int i = 0; i < c.known; ++i)
            stores.RememberBoardArticle("D003", {rows[i].id.toInt(), rows[i].code, rows[i].title});

        // For example, with 10 rows and 7 known, 3 authors stay unknown and one author job with
        // count 3 is posted; with 10 unknown the job is the board code "D003" itself; with 9 rows
        // no job is posted at all.
        Dispatch(ForumUrl(kBoardList), filter::test::SerialisedListPage(rows).Snapshot());

        EXPECT_EQ(stores.CountUnknownAuthors("D003"), c.rows - c.known);
        ASSERT_EQ(posted.size(), QByteArray(c.job).isEmpty() ? 0u : 1u);
        if (QByteArray(c.job) == "best") {
            EXPECT_EQ(std::get<QString>(posted[0]), "D003");
        } else if (QByteArray(c.job) == "authors") {
            EXPECT_EQ(std::get<AuthorJob>(posted[0]).count, c.rows - c.known);
        }
        // Only the all-known case marks titles, rows 2 and 5, and the page count then reports
        // those 2 titles; the workspace's web filter is never toggled in this test.
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(pages.count().titles(), c.marked.size());
    }
}

// The same snapshot is dispatched twice, each time into a fresh document, so the second Marked()
// sees only the marks made after the filter was turned on.
TEST_F(PageDispatchTest, TheWebFilterMarksAListPageOnlyWhenItIsOn)
{
    Deny({"Code3"});
    const web::DocumentSnapshot page = filter::test::SerialisedListPage(filter::test::NumberedRows(3)).Snapshot();
    Dispatch(ForumUrl(kBoardList), page);
    EXPECT_EQ(Marked(), QStringList());
    EXPECT_TRUE(pages.count().isEmpty());

    workspace.toggleUseWebFilter();
    Dispatch(ForumUrl(kBoardList), page);
    EXPECT_EQ(Marked(), QStringList{"제목 3"});
    EXPECT_EQ(pages.count().titles(), 1);
}

TEST_F(PageDispatchTest, TheRewrittenListCountsItsGreyedTitlesAndScansItsOwnBoard)
{
    const web::DocumentSnapshot page = filter::test::SerialisedListPage(filter::test::NumberedRows(10)).Snapshot();
    // The address is the temporary page, but the fourth field names the real board list, which is
    // where "D003" and its best-list job come from; id 100002 appears twice yet only 2 titles are
    // counted.
    pages.dispatch({Document(page), TempPageUrl(), true, ForumUrl(kBoardList), {100002, 100005, 100002}});
    EXPECT_EQ(pages.count().titles(), 2);
    EXPECT_EQ(stores.CountUnknownAuthors("D003"), 10);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::get<QString>(posted[0]), "D003");

    // A frame completing later adds to the page's count (the comment list,
    // the third frame of the document); the next page starts anew.
    Deny({"Bad"});
    web::DocumentSnapshot withComments = page;
    withComments.frames = {PageBuilder().Snapshot(), PageBuilder().Snapshot(),
                           filter::test::SerialisedComments({{"Bad", "나쁜", "댓글"}, {"Good", "좋은", "다른 댓글"}})
                               .Snapshot(ForumUrl("/gaia/do/debate/commentList?articleId=1"))};
    // Dispatched as a non-top frame at the comment-list address: the denied "Bad" comment adds 1
    // comment while the 2 titles from the list remain.
    pages.dispatch({Document(withComments), ForumUrl("/gaia/do/debate/commentList?articleId=1"), false, {}, {}});
    EXPECT_EQ(pages.count().titles(), 2);
    EXPECT_EQ(pages.count().comments(), 1);
    Dispatch(ForumUrl("/elsewhere"), PageBuilder().Text("x").Snapshot());
    EXPECT_TRUE(pages.count().isEmpty());
}

TEST_F(PageDispatchTest, ThePageTellsTheTabItsAuthorAndWhatItOffers)
{
    const QString article = ForumUrl("/gaia/do/debate/read?bbsId=D003&articleId=7");
    // The profile key in this link is the author code the article should report; `&amp;` is the
    // escaped ampersand as it appears in markup.
    const QString author = "<A href=\"" + ForumBaseUrl() + "/profile/list?key=Qw7RtPz3LmKa&amp;group_id=1\">이름</A>";
    const QString block = "<P>KestrovaDenyListStart<BR>A1<BR>KestrovaDenyListEnd</P>";
    const QString player = "Kestrova 방송보기 <A href=\"" + PlayerPopupPrefix() + "szBjId=t&amp;isAutoPlay=1&amp;x=2\">보기</A>";
    const struct {
        const char *name;
        QString url;
        QString markup;
        bool top;
        // nullopt means the page names no author at all, while an empty string means an article
        // whose author link is missing.
        std::optional<QString> author;
        bool block;
        bool offersPlayer;
    } cases[] = {
        {"an article posting a list", article, author + block + player, true, "Qw7RtPz3LmKa", true, false},
        {"an article offering a broadcast", article, author + player, true, "Qw7RtPz3LmKa", false, true},
        {"an article without an author link", article, block, true, QString(""), false, false},
        {"a profile", ForumUrl("/profile/list?key=Ab12&group_id=1"), "<H2>프로필</H2><EM>토론왕</EM>", true, "Ab12", false, false},
        {"a profile in a frame", ForumUrl("/profile/list?key=Ab12&group_id=1"), "<H2>프로필</H2><EM>토론왕</EM>", false,
         std::nullopt, false, false},
        {"a comment list", ForumUrl("/gaia/do/debate/commentList?articleId=7"), author, false, std::nullopt, false, false},
        {"no forum page", ForumUrl("/elsewhere"), author, true, std::nullopt, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PageFindings found = Dispatch(c.url, PageBuilder().Markup(c.markup).Snapshot(c.url), c.top);
        EXPECT_EQ(found.authorCode, c.author);
        EXPECT_EQ(found.carriesDenyListBlock, c.block);
        // The article HTML handed back must contain the block's start marker exactly when the
        // block was found.
        EXPECT_EQ(found.articleHtml.contains("KestrovaDenyListStart"), c.block);
        EXPECT_EQ(found.playerUrl.has_value(), c.offersPlayer);
    }
}

// The profile name is written to the denied entry only on a top-level dispatch; the framed
// dispatch first leaves it empty.
TEST_F(PageDispatchTest, AProfilePageNamesItsDeniedAuthorOnlyAsThePageItself)
{
    Deny({"Ab12"});
    const QString url = ForumUrl("/profile/list?key=Ab12&group_id=1");
    const web::DocumentSnapshot page = PageBuilder().Markup("<H2>프로필</H2><EM>토론왕</EM>").Snapshot(url);
    Dispatch(url, page, false);
    EXPECT_EQ(stores.FindDenied("Ab12")->profileName, "");
    Dispatch(url, page, true);
    EXPECT_EQ(stores.FindDenied("Ab12")->profileName, "토론왕");
}

TEST_F(PageDispatchTest, WithoutStoresNothingIsDeniedRememberedOrFetched)
{
    // With no stores, jobs or workspace, the greyed id still counts 1 title, yet nothing is
    // denied, no list is treated as whole-white and marking changes nothing.
    PageDispatch alone(nullptr, nullptr, nullptr);
    const std::vector<Row> rows = filter::test::NumberedRows(10);
    const web::DocumentSnapshot page = filter::test::SerialisedListPage(rows).Snapshot();
    alone.dispatch({Document(page), TempPageUrl(), true, ForumUrl(kBoardList), {100001}});
    EXPECT_EQ(alone.count().titles(), 1);
    EXPECT_FALSE(alone.isDeniedFn()("Code1"));
    EXPECT_FALSE(alone.wholeWhite());
    alone.markDeniedTitles(documents.back().get(), "D003");
    EXPECT_EQ(Marked(), QStringList());
}

} // namespace
} // namespace kestrova
