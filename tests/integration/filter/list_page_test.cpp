// Board list pages in a running program: the rewrite into the temporary page
// (web filter off), the filter of the loaded page (web filter on), and the
// reload of a rewritten page.
#include <set>

#include "platform/hosts.h"
#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "res/resource.h"
#include "test_environment.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

// Authors with rows on page 1 of the free-debate board: K8724j13uI8D wrote
// 100298 (among the first ten, named by no best list) and 100287; the other
// wrote "<속보> ..." (100294, a title with angle brackets) and 100284, whose
// title equals that of 100296 by someone else.
const int kGreyedAuthorArticles[] = {100298, 100294};

std::set<QString> DeniedCodes()
{
    std::set<QString> codes;
    for (int id : kGreyedAuthorArticles)
        codes.insert(AuthorOf(id));
    return codes;
}

bool WrittenBy(const tolva::Article &article, const std::set<QString> &codes)
{
    return codes.count(Q(Data().authorOf(article).code)) != 0;
}

class FilteringListPage : public FilteringTest {};

class FilteringRewriteColour : public FilteringTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FilteringRewriteColour, DeniedTitlesAreGreyedInTheTemporaryPage)
{
    const bool wholeWhite = GetParam();
    SetWholeWhite(wholeWhite);
    const std::set<QString> denied = DeniedCodes();
    for (const QString &code : denied)
        Deny(code);

    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    // The tab shows the temporary page; the address box names the forum page.
    EXPECT_EQ(view->GetLocationURL(), TempPageUrl());
    EXPECT_EQ(view->currentUrl(), TempPageUrl());
    EXPECT_EQ(view->listUrl(), ListUrl());
    EXPECT_EQ(AddressText(), ListUrl());

    const std::vector<const tolva::Article *> page = PageArticles(1);
    int greyed = 0;
    for (const tolva::Article *a : page)
        greyed += WrittenBy(*a, denied) ? 1 : 0;
    ASSERT_EQ(greyed, 4);

    // The file as written: the plain font tags around exactly the denied rows' titles.
    const QString file = QString::fromUtf8(ReadFileBytes(TempPagePath()));
    const QString open = wholeWhite ? QStringLiteral("<font color=#FFFFFF>") : QStringLiteral("<font color=#DFDFDF>");
    EXPECT_EQ(file.count(QStringLiteral("<font ")), greyed);
    for (const tolva::Article *a : page) {
        const QString link = QStringLiteral("articleId=%1&pageNo=1\">").arg(a->id);
        EXPECT_EQ(file.contains(link + open + SerialisedText(a->title) + QStringLiteral("</font></a>")),
                  WrittenBy(*a, denied))
            << a->id;
    }
    // The links work from the local file: they point at the board server.
    EXPECT_TRUE(file.contains(QStringLiteral("href=\"") + BoardServerUrl() + QStringLiteral("gaia/do/debate/read?bbsId=D003")));
    EXPECT_FALSE(file.contains(QStringLiteral("href=\"read?bbsId")));

    // The document as the engine loaded it.
    ExpectRows(ShownRows(completions.last().innerHtml), page, [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, WrittenBy(a, denied), 0, wholeWhite);
    });
}

INSTANTIATE_TEST_SUITE_P(Colours, FilteringRewriteColour, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("WholeWhite") : std::string("Grey");
                         });

TEST_F(FilteringListPage, WebFilterMarksTheLoadedListUnderItsOwnAddress)
{
    SetUseWebFilter(true);
    const std::set<QString> denied = DeniedCodes();
    for (const QString &code : denied)
        Deny(code);

    ASSERT_TRUE(Open(ListUrl()));
    EXPECT_EQ(view->GetLocationURL(), ListUrl());
    EXPECT_EQ(AddressText(), ListUrl());
    EXPECT_TRUE(view->listUrl().isEmpty()) << "nothing was rewritten";
    for (const Completion &c : completions)
        EXPECT_NE(c.url, TempPageUrl());

    // The titles of the first ten rows are marked once more when their
    // authors are known (all but the article whose author link lies beyond
    // what the fetch thread reads).
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    const std::vector<const tolva::Article *> page = PageArticles(1);
    auto marksOf = [&](const tolva::Article &a) {
        if (!WrittenBy(a, denied))
            return 0;
        const bool firstTen = a.id > ids::kQuoteReplyArticle - 10;
        return firstTen && a.id != ids::kLongPreambleArticle ? 2 : 1;
    };
    int expectedFonts = 0;
    for (const tolva::Article *a : page)
        expectedFonts += marksOf(*a);
    ASSERT_EQ(expectedFonts, 6);
    const web::DocumentSnapshot live =
        WaitForLive([&](const web::DocumentSnapshot &s) { return s.innerHtml.count(QStringLiteral("<FONT")) >= expectedFonts; });
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), expectedFonts) << live.innerHtml.toStdString();
    ExpectRows(ShownRows(live.innerHtml), page,
               [&](const tolva::Article &a) { return ExpectedLinkMarkup(a.title, false, marksOf(a)); });
}

struct LinkCase {
    const char *name;
    const char *script;  // what the user does on the rewritten page
    const char *subject; // the title search of the list that follows
    int pageNo;
};

void PrintTo(const LinkCase &c, std::ostream *out)
{
    *out << c.name;
}

class FilteringRewrittenLinks : public FilteringTest, public ::testing::WithParamInterface<LinkCase> {};

// The rewritten page's links and its search form lead to the board server,
// where the tab takes them over again.
TEST_P(FilteringRewrittenLinks, ListsReachedFromTheRewrittenPageAreRewrittenToo)
{
    const LinkCase c = GetParam();
    const std::set<QString> denied = DeniedCodes();
    for (const QString &code : denied)
        Deny(code);
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));

    const int from = int(completions.size());
    RunInPage(QString::fromUtf8(c.script));
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
    const QString prefix = BoardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003");
    EXPECT_TRUE(view->listUrl().startsWith(prefix)) << view->listUrl().toStdString();
    EXPECT_EQ(AddressText(), view->listUrl());

    const tolva::Board &board = *Data().board(ids::kFreeBoard);
    const std::vector<const tolva::Article *> rows = Data().pageRows(board, c.pageNo, c.subject);
    ASSERT_FALSE(rows.empty());
    ExpectRows(ShownRows(completions.last().innerHtml), rows, [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, WrittenBy(a, denied), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilteringRewrittenLinks,
    ::testing::Values(LinkCase{"PageLink", "document.querySelector('.paging a').click();", "", 2},
                      LinkCase{"SearchForm",
                               "var f = document.forms.searchForm; f.searchValue.value = '재택근무'; f.submit();",
                               "재택근무", 1}),
    [](const ::testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });

TEST_F(FilteringListPage, ReloadFetchesAndRewritesAgain)
{
    const QString first = AuthorOf(100298);
    const QString later = AuthorOf(100294);
    Deny(first);
    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    const std::vector<const tolva::Article *> page = PageArticles(1);
    ExpectRows(ShownRows(completions.last().innerHtml), page, [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, WrittenBy(a, {first}), 0);
    });
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));

    Deny(later);
    const int from = int(completions.size());
    frame->OnCommand(res::ID_REFRESH); // 32806
    ASSERT_GE(WaitForCompletion(TempPageUrl(), from), 0);
    EXPECT_EQ(AddressText(), ListUrl());
    ExpectRows(ShownRows(completions.last().innerHtml), page, [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, WrittenBy(a, {first, later}), 0);
    });
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(TempPagePath())).count(QStringLiteral("<font color=#DFDFDF>")), 4);
}

} // namespace
} // namespace kestrova::test
