// The scans of recommended-best and article pages, and the decoding of a body.
#include <gtest/gtest.h>

#include "forum_pages.h"
#include "net/fetch_scans.h"

namespace kestrova {
namespace {

using test::BestListPage;
using test::BestRow;

// Collects each entry passed to the callback and checks that the returned count matches the number
// of callbacks. The limit defaults to 50.
std::vector<BestEntry> Scan(const QString &page, int limit = 50)
{
    std::vector<BestEntry> found;
    const int count = ScanBestList(page, [&](const BestEntry &e) { found.push_back(e); }, limit);
    EXPECT_EQ(count, int(found.size()));
    return found;
}

// BestListPage builds a page from (id, author code) rows, and the entries come back in page order.
TEST(ScanBestListTest, ReadsEveryWellFormedEntryInOrder)
{
    const auto found = Scan(BestListPage("D1", {{"123", "Qw7RtPz3LmKa"}, {"456", "Zx9"}}));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].articleId, 123);
    EXPECT_EQ(found[0].authorCode, "Qw7RtPz3LmKa");
    EXPECT_EQ(found[1].articleId, 456);
    EXPECT_EQ(found[1].authorCode, "Zx9");
}

// 60 rows are offered, and the scan stops after 50: ids 1000 through 1049.
TEST(ScanBestListTest, StopsAtTheLimit)
{
    const auto found = Scan(BestListPage("D1", test::NumberedRows(60)));
    ASSERT_EQ(found.size(), 50u);
    EXPECT_EQ(found.front().articleId, 1000);
    EXPECT_EQ(found.back().articleId, 1049);
}

// The appended row has a number and a link but no author key. Scanning stops there and keeps the
// two entries already found.
TEST(ScanBestListTest, StopsAtAnEntryWithoutKeyButKeepsTheOnesBefore)
{
    QString page = BestListPage("D1", {{"1", "a"}, {"2", "b"}});
    page += QStringLiteral("<td class=\"gLno\">9</td><td><a href=\"/read?articleId=3&x\">last</a></td> no author here");
    const auto found = Scan(page);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].articleId, 2);
}

// The scan passes the full 40-character code through. Cutting to 31 happens only when it is stored
// in BestEntryRecord.
TEST(ScanBestListTest, LongAuthorCodesArriveWhole)
{
    const QString code(40, u'k');
    const auto found = Scan(BestListPage("D1", {{"5", code}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].authorCode, code); // the record cuts, not the scan
}

// Each broken piece stops short of a complete entry and yields nothing. The marker match is
// case-sensitive ("gLNO" fails), and a cut-off entry is dropped. Junk before a good entry does not
// stop the scan, and a truncated entry after a good one leaves the count at 1.
TEST(ScanBestListTest, MalformedPagesGiveFewerFindings)
{
    const QString good = test::BestEntryHtml("D1", {"1", "a"});
    const struct {
        QString page;
        size_t entries;
    } cases[] = {
        {"", 0},
        {"gLno", 0},
        {"gLno\">", 0},
        {"<td class=\"gLno\">1</td> articleId=", 0},
        {"<td class=\"gLno\">1</td> articleId=12& href=\"x", 0},
        {"<td class=\"gLno\">1</td> articleId=12& href=\"x\">title</a> key=abc", 0},
        {"<td class=\"gLno\">1</td> articleId=12& href=\"x\">title</a> key=abc&\">name", 0},
        {QString(good).replace("gLno", "gLNO"), 0},
        {good.left(good.size() - 20), 0},
        {good, 1},
        {good + good.left(good.size() - 20), 1},
        {QStringLiteral("\uFFFD\uFFFD gLno \u0000 ") + good, 1},
        {good + good, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Scan(c.page).size(), c.entries) << c.page.toStdString();
}

// Ids are read as a leading integer, allowing a leading space and a sign: " -42x" gives -42. A
// non-numeric or empty id gives 0, and the entry is still kept.
TEST(ScanBestListTest, IdTextsReadAsLeadingNumbers)
{
    const auto found = Scan(BestListPage("D1", {{"123", "a"}, {"abc", "b"}, {" -42x", "c"}, {"", "d"}}));
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].articleId, 123);
    EXPECT_EQ(found[1].articleId, 0);
    EXPECT_EQ(found[2].articleId, -42);
    EXPECT_EQ(found[3].articleId, 0);
}

// The code is whatever lies between "profile/list?key=" and the next "&". An empty code between
// them gives an empty string, not nullopt. A "key=" outside that marker is ignored, a code with no
// "&" after it gives nullopt, and the marker is case-sensitive.
TEST(FindArticleAuthorTest, Table)
{
    const struct {
        QString page;
        std::optional<QString> code;
    } cases[] = {
        {test::ArticlePage("Qw7RtPz3LmKa"), QString("Qw7RtPz3LmKa")},
        {"<a href=/profile/list?key=&x>", QString("")},
        {"key=before profile/list?key=after&", QString("after")},
        {"<a href=/profile/list?key=abc>", std::nullopt},  // no "&" after the code
        {"<a href=/profile/list>no code</a>", std::nullopt},
        {"profile/list", std::nullopt},
        {"profile/lis", std::nullopt},
        {"profile/listkey", std::nullopt},
        {"", std::nullopt},
        {"PROFILE/LIST?key=a&", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindArticleAuthor(c.page), c.code) << c.page.toStdString();
}

// The first line's three bytes must decode to a single character, so the result is UTF-8 and not
// Latin-1.
TEST(DecodePageTest, Utf8UpToTheFirstZero)
{
    EXPECT_EQ(DecodePage(QByteArray("\xea\xb8\x80 ok")), QStringLiteral("글 ok"));
    // The explicit length 7 keeps the zero byte and "def" in the array; without it the constructor
    // would stop at the zero. Decoding then ends at the zero, giving "abc".
    EXPECT_EQ(DecodePage(QByteArray("abc\0def", 7)), QStringLiteral("abc"));
    // Invalid sequences become replacement characters; the text around them stays.
    const QString bad = DecodePage(QByteArray("a\xff\xfe" "b\xc3"));
    EXPECT_TRUE(bad.startsWith(u'a'));
    EXPECT_TRUE(bad.contains(u'b'));
    EXPECT_TRUE(bad.contains(QChar::ReplacementCharacter));
    // An empty array decodes to an empty string.
    EXPECT_EQ(DecodePage({}), QString());
}

} // namespace
} // namespace kestrova
