/*
 * Tests the list-page rewrite, the request path and the temporary page file. Pages come from
 * RawListPage, and each expected page comes from the same builder with rewritten set and per-row
 * marks, so every rewrite case compares whole pages. The deny-list fixture supplies the predicate.
 * The cases cover link replacement, wrapping of denied titles, the thirty-link limit, authors
 * taken from the next link, truncated input, request paths, and writing or failing to write the
 * temporary file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/hosts.h"
#include "deny_list_fixture.h"
#include "filter/list_rewrite.h"
#include "forum_pages.h"
#include "test_environment.h"

namespace kestrova::filter {
namespace {

using test::RawListPage;
using test::Row;
using test::DenyList;

// The exact tags the rewrite puts around denied titles: grey in normal mode and white when
// wholeWhite is true, as the DeniedTitlesAreWrapped cases pair them.
const QString kGrey = QStringLiteral("<font color=#DFDFDF>");
const QString kWhite = QStringLiteral("<font color=#FFFFFF>");

// With an empty deny list, only the link rewrite takes effect.
TEST(FilterListRewrite, RelativeLinksBecomeAbsoluteEverywhere)
{
    const std::vector<Row> rows = test::NumberedRows(3);
    const DenyList nobody({});
    // Every occurrence, also the one inside the script, and the search form tag.
    EXPECT_EQ(RewriteListPageText(RawListPage(rows), BoardServerUrl(), nobody.predicate(), false),
              RawListPage(rows, {}, true));
}

// A server other than BoardServerUrl() shows that the output uses the server that is passed in.
TEST(FilterListRewrite, ReplacementTableTextsAreExact)
{
    const QString server = QStringLiteral("http://bbs.example.localhost/");
    const DenyList nobody({});
    const struct {
        const char *page;
        const char *expected;
    } cases[] = {
        {"x read?bbsId y read?bbsId", "x http://bbs.example.localhost/gaia/do/debate/read?bbsId y "
                                      "http://bbs.example.localhost/gaia/do/debate/read?bbsId"},
        {"<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\" >",
         "<form name=\"searchForm\" method=\"get\" action=\"http://bbs.example.localhost/gaia/do/debate/list\" "
         "onsubmit=\"return searchSubmitForm(this)\" >"},
        // The form tag must match exactly, blank before ">" included.
        {"<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\">",
         "<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\">"},
        {"<a href=\"list?pageNo=2\"><a href=\"write\">",
         "<a href=\"http://bbs.example.localhost/gaia/do/debate/list?pageNo=2\">"
         "<a href=\"http://bbs.example.localhost/gaia/do/debate/write\">"},
        // Case-sensitive; single-quoted links are not the forum's and stay.
        {"<A HREF=\"list\"> a href='list' READ?BBSID", "<A HREF=\"list\"> a href='list' READ?BBSID"},
        {"", ""},
    };
    // The trace names the input page, so a failure shows which row of the table broke.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(RewriteListPageText(QString::fromUtf8(c.page), server, nobody.predicate(), false),
                  QString::fromUtf8(c.expected));
    }
}

// Row 4's title holds tags and an emoji, so a wrapped title has to come back exactly as it stands.
TEST(FilterListRewrite, DeniedTitlesAreWrapped)
{
    std::vector<Row> rows = test::NumberedRows(6);
    rows[3].title = QStringLiteral("넷째 <b>굵은</b> 제목 😀");
    const struct {
        QStringList denied;
        bool wholeWhite;
        QStringList marks;
        QList<qint32> greyed; // the article numbers reported
    } cases[] = {
        {{}, false, {}, {}},
        {{QStringLiteral("Code4")}, false, {"", "", "", kGrey}, {100004}},
        {{QStringLiteral("Code4")}, true, {"", "", "", kWhite}, {100004}},
        {{QStringLiteral("Code1"), QStringLiteral("Code6")}, false, {kGrey, "", "", "", "", kGrey}, {100001, 100006}},
        // Listed twice, wrapped once.
        {{QStringLiteral("Code2"), QStringLiteral("Code2")}, false, {"", kGrey}, {100002}},
        // Exact comparison: no prefix, no other case.
        {{QStringLiteral("Code"), QStringLiteral("code3"), QStringLiteral("Code3 ")}, false, {}, {}},
    };
    for (const auto &c : cases) {
        // The trace names the deny list and the colour of the case.
        SCOPED_TRACE(c.denied.join(QLatin1Char(',')).toStdString() + (c.wholeWhite ? " white" : " grey"));
        const DenyList deny(c.denied);
        // The rewrite fills greyed with the reported article numbers, and it is compared with each
        // case's list.
        QList<qint32> greyed;
        EXPECT_EQ(RewriteListPageText(RawListPage(rows), BoardServerUrl(), deny.predicate(), c.wholeWhite, &greyed),
                  RawListPage(rows, c.marks, true));
        EXPECT_EQ(greyed, c.greyed);
    }
}

// All 35 rows are denied. QStringList(30, kGrey) gives marks for rows 1 to 30 only, because
// RawListPage leaves rows past the end of marks unwrapped.
TEST(FilterListRewrite, OnlyTheFirstThirtyLinksAreExamined)
{
    const std::vector<Row> rows = test::NumberedRows(35);
    QStringList everyCode;
    for (const Row &row : rows)
        everyCode.append(row.code);
    const DenyList deny(everyCode);
    const QString rewritten = RewriteListPageText(RawListPage(rows), BoardServerUrl(), deny.predicate(), false);
    // Rows 31 to 35 are denied as well but stay unmarked.
    EXPECT_EQ(rewritten, RawListPage(rows, QStringList(30, kGrey), true));
    // Counting the tag also catches extra grey tags that a whole-page comparison would report less
    // clearly.
    EXPECT_EQ(rewritten.count(kGrey), 30);
}

// Row 2 gets a null code, so RawListPage writes no author link for it. The rewrite then pairs row
// 2's title with row 3's author link, so both rows 2 and 3 are grey.
TEST(FilterListRewrite, CodeComesFromTheNextAuthorLink)
{
    std::vector<Row> rows = test::NumberedRows(4);
    rows[1].code = QString(); // row 2 has no author link: it takes row 3's author
    const DenyList deny({QStringLiteral("Code3")});
    EXPECT_EQ(RewriteListPageText(RawListPage(rows), BoardServerUrl(), deny.predicate(), false),
              RawListPage(rows, {"", kGrey, kGrey}, true));
}

// Rows 3 to 5 have no author links, so after row 2 no profile key follows any title.
TEST(FilterListRewrite, MissingAuthorTailEndsTheMarking)
{
    std::vector<Row> rows = test::NumberedRows(5);
    rows[2].code = QString();
    rows[3].code = QString();
    rows[4].code = QString();
    const DenyList deny({QStringLiteral("Code1"), QStringLiteral("Code2")});
    // Rows 1 and 2 are marked; behind row 3 no "key=" ... "&group_id" follows,
    // so the rest is written unmarked (and nothing is lost).
    EXPECT_EQ(RewriteListPageText(RawListPage(rows), BoardServerUrl(), deny.predicate(), false),
              RawListPage(rows, {kGrey, kGrey}, true));
}

// Ten thousand rows with a 40-character code on row 6. Row 10000 is denied too but lies past the
// first thirty links. A marks list of size 6 wraps only row 6.
TEST(FilterListRewrite, FirstThirtyOfTenThousandRows)
{
    std::vector<Row> rows = test::NumberedRows(10000);
    rows[5].code = QStringLiteral("Ab3dEf6hIj9kLm2oPq5sTu8wXy1zAb4dEf7hIj0k"); // 40 characters
    const DenyList deny({rows[5].code, rows[9999].code});
    QStringList marks(6);
    marks[5] = kGrey;
    EXPECT_EQ(RewriteListPageText(RawListPage(rows), BoardServerUrl(), deny.predicate(), false),
              RawListPage(rows, marks, true));
}

// Every prefix of the page, from empty to complete, is rewritten. Each opening tag must have its
// closing tag, and undoing the additions must give the prefix back.
TEST(FilterListRewrite, TruncatedPagesKeepTheirTagsBalanced)
{
    const std::vector<Row> rows = test::NumberedRows(4);
    const DenyList deny({QStringLiteral("Code1"), QStringLiteral("Code2"), QStringLiteral("Code3"),
                         QStringLiteral("Code4")});
    const QString page = RawListPage(rows);
    for (qsizetype cut = 0; cut <= page.size(); ++cut) {
        const QString rewritten = RewriteListPageText(page.left(cut), BoardServerUrl(), deny.predicate(), false);
        ASSERT_EQ(rewritten.count(kGrey), rewritten.count(QStringLiteral("</font>"))) << cut;
        // Nothing of the page is lost: removing what the rewrite added gives it back.
        QString undone = rewritten;
        undone.remove(kGrey).remove(QStringLiteral("</font>"));
        // Removing the absolute prefix works because the raw page was built with rewritten false,
        // so it has no such prefix of its own.
        undone.replace(BoardServerUrl() + QStringLiteral("gaia/do/debate/"), QString());
        ASSERT_EQ(undone, page.left(cut)) << cut;
    }
}

// The cases cover a dropped fragment, percent-encoding of non-ASCII text as UTF-8 and of CR LF, a
// query with no path giving "/", a URL without a scheme, and an empty URL giving "/".
TEST(FilterListRewrite, RequestPathStartsAtTheFirstSlashBehindTheHost)
{
    const struct {
        const char *url;
        const char *path;
    } cases[] = {
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003", "/gaia/do/debate/list?bbsId=D003"},
        {"http://bbs.tolva.localhost:18470/gaia/do/debate/list?bbsId=D003&pageNo=2",
         "/gaia/do/debate/list?bbsId=D003&pageNo=2"},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003#top", "/gaia/do/debate/list?bbsId=D003"},
        {"http://tolva.localhost:18470/gaia/do/debate/list?searchValue=%EC%9E%90+x",
         "/gaia/do/debate/list?searchValue=%EC%9E%90+x"},
        // Text that may not stand in a request line is percent-encoded as UTF-8.
        {"http://tolva.localhost/gaia/do/debate/list?searchValue=자유 토론",
         "/gaia/do/debate/list?searchValue=%EC%9E%90%EC%9C%A0%20%ED%86%A0%EB%A1%A0"},
        {"http://tolva.localhost/list?x=1\r\nHost: other\r\n", "/list?x=1%0D%0AHost:%20other%0D%0A"},
        {"http://tolva.localhost", "/"},
        {"http://tolva.localhost?bbsId=D003", "/"},
        {"tolva.localhost/gaia/do/debate/list", "/gaia/do/debate/list"},
        {"", "/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ListRequestPath(QString::fromUtf8(c.url)), QString::fromUtf8(c.path));
    }
}

// Equal bytes mean the file holds exactly the UTF-8 of the string: no byte-order mark and no
// line-end conversion.
TEST(FilterListRewrite, TempPageIsWrittenAsUtf8AndReplaced)
{
    const QString dir = kestrova::test::MakeTempDir(QStringLiteral("temp-page"));
    const QString path = dir + QStringLiteral("/Temp.html");
    const QString longPage = QStringLiteral("<html>게시판 리스트 😀\r\n") + QString(5000, QLatin1Char('x'));
    ASSERT_TRUE(WriteTempPage(path, longPage));
    EXPECT_EQ(kestrova::test::ReadFileBytes(path), longPage.toUtf8());

    // A shorter page replaces the whole file; line ends stay as they were.
    const QString shortPage = QStringLiteral("<p>짧은\n페이지\r\n</p>");
    ASSERT_TRUE(WriteTempPage(path, shortPage));
    EXPECT_EQ(kestrova::test::ReadFileBytes(path), shortPage.toUtf8());

    // An empty page from a failed fetch still gives a (blank) page.
    ASSERT_TRUE(WriteTempPage(path, QString()));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(kestrova::test::ReadFileBytes(path).isEmpty());
}

// Three failing targets: a parent directory that does not exist, a directory standing at the path,
// and an empty path. Each must return false.
TEST(FilterListRewrite, UnwritableTempPageFails)
{
    const QString dir = kestrova::test::MakeTempDir(QStringLiteral("temp-page-fail"));
    EXPECT_FALSE(WriteTempPage(dir + QStringLiteral("/missing/Temp.html"), QStringLiteral("x")));
    // A directory named Temp.html blocks creating a file at that path.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("Temp.html")));
    EXPECT_FALSE(WriteTempPage(dir + QStringLiteral("/Temp.html"), QStringLiteral("x")));
    EXPECT_FALSE(WriteTempPage(QString(), QStringLiteral("x")));
}

} // namespace
} // namespace kestrova::filter
