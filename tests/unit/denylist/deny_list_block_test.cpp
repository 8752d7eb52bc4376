// The exchange block: building it, finding it, and importing it from a page.
#include "denylist/deny_list_block.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "stores_setup.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

TEST(DenyListBlock, BuildsMarkersAndCodesWithCrLf)
{
    // BuildDenyListBlock puts the start marker, each entry's code in list order and the end marker
    // each on a line of their own, joined by CR LF, with no line end after the end marker.
    EXPECT_EQ(BuildDenyListBlock(test::Entries({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc")})),
              QStringLiteral("KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\nabc\r\nKestrovaDenyListEnd"));
    EXPECT_EQ(BuildDenyListBlock({}), QStringLiteral("KestrovaDenyListStart\r\nKestrovaDenyListEnd"));
}

// HasDenyListBlock matches the markers exactly as written, case included, and needs the first
// start marker before the first end marker; text before, between and after them does not matter.
TEST(DenyListBlock, IsFoundOnlyWithStartBeforeEnd)
{
    EXPECT_TRUE(HasDenyListBlock(QStringLiteral("x KestrovaDenyListStart<BR>a<BR>KestrovaDenyListEnd y")));
    // Nothing at all is needed between the markers, not even a line break.
    EXPECT_TRUE(HasDenyListBlock(QStringLiteral("KestrovaDenyListStartKestrovaDenyListEnd")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListEnd<BR>a<BR>KestrovaDenyListStart")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListStart<BR>a<BR>")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("<BR>a<BR>KestrovaDenyListEnd")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("kestrovadenyliststart<BR>a<BR>kestrovadenylistend")));
    EXPECT_FALSE(HasDenyListBlock(QString()));
    // The first of each marker counts.
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListEnd KestrovaDenyListStart KestrovaDenyListEnd")));
}

// One row of the import table: the list the stores hold first, the page and line limit handed to
// ImportDenyListBlock, and the added and skipped counts and whole list expected after it.
struct ImportCase {
    const char *name;
    QStringList before; // the list before the import
    QString html;
    int lineLimit;
    int expectedAdded;
    int expectedSkipped;
    QStringList expectedList;
};

// gtest prints a failing parameter through PrintTo; printing only the name keeps a page of
// thousands of lines out of the report.
void PrintTo(const ImportCase &c, std::ostream *out)
{
    *out << c.name;
}

// The inner text follows the start marker directly, so its text up to the first break shares the
// marker's line.
QString Block(const QString &inner)
{
    return QStringLiteral("<DIV>KestrovaDenyListStart") + inner + QStringLiteral("KestrovaDenyListEnd</DIV>");
}

// Each code is closed by a break and the piece opens with one, so every code stands on a line of
// its own: Lines(2, 2) is "<BR>c2<BR>c3<BR>".
QString Lines(int from, int count)
{
    QString html = QStringLiteral("<BR>");
    for (int i = from; i < from + count; ++i)
        html += QStringLiteral("c%1<BR>").arg(i);
    return html;
}

// Codes gives the list that importing Lines(from, count) in full should leave; Codes(2, 2) is c2
// and c3.
QStringList Codes(int from, int count)
{
    QStringList codes;
    for (int i = from; i < from + count; ++i)
        codes << QStringLiteral("c%1").arg(i);
    return codes;
}

// k13 is as long as a code can be, k14 is one character too long, and k400 is far too long.
const QString k13 = QStringLiteral("abcdefghijklm");
const QString k14 = QStringLiteral("abcdefghijklmn");
const QString k400 = QString(400, QLatin1Char('z'));
const QStringList kABC = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};

class DenyListBlockImport : public testing::TestWithParam<ImportCase> {};

// Each case starts from fresh stores set to the before list, then checks both counts, the whole
// list in order, and that the stores reported one change for each added code.
TEST_P(DenyListBlockImport, AddsTheLinesThatCanBeCodes)
{
    const ImportCase &c = GetParam();
    KestrovaStores stores;
    test::SetDenyList(stores, test::Entries(c.before));
    // The counter is made after the list is set, so its count is compared with the import's
    // additions alone.
    test::ChangeCounter changes(stores);
    const DenyListImport result = ImportDenyListBlock(stores, c.html, c.lineLimit);
    EXPECT_EQ(result.added, c.expectedAdded);
    EXPECT_EQ(result.skipped, c.expectedSkipped);
    EXPECT_EQ(test::CodesOf(stores.denyList()), c.expectedList);
    EXPECT_EQ(changes.count(), c.expectedAdded);
}

// A line is the text between two breaks after the start marker, so text on the marker's own line
// and text between the last break and the end marker are not lines. A line is trimmed and is blank
// if nothing, or only &nbsp;, is left. Every line read counts towards the limit: with limit 3,
// LimitCountsEveryLine reads c0 to c2, finds c0 already denied and adds 2. A limit of 0 reads
// every line.
INSTANTIATE_TEST_SUITE_P(Cases, DenyListBlockImport, testing::Values(
    ImportCase{"TwoCodes", {}, Block(QStringLiteral("<BR>code1<BR>code2<BR>")), 6000, 2, 0, {QStringLiteral("code1"), QStringLiteral("code2")}},
    ImportCase{"LastCodeRightBeforeEnd", {}, Block(QStringLiteral("<BR>code1<BR>code2")), 6000, 1, 0, {QStringLiteral("code1")}},
    ImportCase{"TextOnTheMarkersLineSkipped", {}, Block(QStringLiteral(" rest<BR>code1<BR>")), 6000, 1, 0, {QStringLiteral("code1")}},
    ImportCase{"NoLineBreaks", {}, Block(QStringLiteral("code1 code2")), 6000, 0, 0, {}},
    ImportCase{"OneTag", {}, Block(QStringLiteral("<BR>code1")), 6000, 0, 0, {}},
    ImportCase{"EndBeforeStart", {}, QStringLiteral("KestrovaDenyListEnd<BR>a<BR>b<BR>KestrovaDenyListStart<BR>c<BR>"), 6000, 0, 0, {}},
    ImportCase{"NoMarkers", {}, QStringLiteral("<BR>a<BR>b<BR>"), 6000, 0, 0, {}},
    ImportCase{"TagsAfterTheEndIgnored", {}, Block(QStringLiteral("<BR>a")) + QStringLiteral("<BR>b<BR>"), 6000, 0, 0, {}},
    // Blank lines are no codes and not counted as skipped: an empty code would deny every unknown author.
    ImportCase{"AdjacentTags", {}, Block(QStringLiteral("<BR>a<BR><BR>b<BR> &nbsp; <BR>")), 6000, 2, 0, {QStringLiteral("a"), QStringLiteral("b")}},
    ImportCase{"RepeatedCodeAddedOnce", {}, Block(QStringLiteral("<BR>a<BR>b<BR>a<BR>a<BR>")), 6000, 2, 0, {QStringLiteral("a"), QStringLiteral("b")}},
    ImportCase{"AlreadyDeniedNotCounted", {QStringLiteral("b")}, Block(QStringLiteral("<BR>a<BR>b<BR>c<BR>")), 6000, 2, 0,
               {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}},
    ImportCase{"ThirteenCharactersAdded", {}, Block(QStringLiteral("<BR>") + k13 + QStringLiteral("<BR>")), 6000, 1, 0, {k13}},
    ImportCase{"FourteenCharactersSkipped", {}, Block(QStringLiteral("<BR>") + k14 + QStringLiteral("<BR>x<BR>")), 6000, 1, 1, {QStringLiteral("x")}},
    ImportCase{"FourHundredCharactersSkipped", {}, Block(QStringLiteral("<BR>") + k400 + QStringLiteral("<BR>")), 6000, 0, 1, {}},
    ImportCase{"LinesThatCannotBeCodesSkipped", {},
               Block(QStringLiteral("<BR><B>bold</B><BR>a&amp;b<BR> spaced <BR>\r\nnl<BR>두 단어<BR>한글<BR>a-b<BR>")), 6000, 2, 5,
               {QStringLiteral("spaced"), QStringLiteral("nl")}},
    ImportCase{"EveryFormOfBreak", {},
               Block(QStringLiteral("<br>a<br/>b<br />c<BR >d<Br\t/>e\nf\r\ng\rh<BR>")), 6000, 8, 0,
               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")}},
    ImportCase{"EditorBlockWithLineFeedsAndBlanks", {},
               Block(QStringLiteral("<br />\n  a<br />\nb \t<br />\n제가 모은 목록입니다<br />\nc<br />\n")), 6000, 3, 1, kABC},
    ImportCase{"ClipboardBlock", {}, QStringLiteral("KestrovaDenyListStart\r\na\r\nb\r\nc\r\nKestrovaDenyListEnd"), 6000, 3, 0, kABC},
    ImportCase{"SixThousandLinesWithin6000", {}, Block(Lines(0, 6000)), 6000, 6000, 0, Codes(0, 6000)},
    ImportCase{"SevenThousandLinesStopAt6000", {}, Block(Lines(0, 7000)), 6000, 6000, 0, Codes(0, 6000)},
    ImportCase{"SevenThousandLinesStopAt5000", {}, Block(Lines(0, 7000)), 5000, 5000, 0, Codes(0, 5000)},
    // Skipped and already denied lines count towards the limit too.
    ImportCase{"LimitCountsEveryLine", {QStringLiteral("c0")}, Block(Lines(0, 5)), 3, 2, 0, {QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")}},
    ImportCase{"ZeroLineLimitMeansAll", {}, Block(Lines(0, 10)), 0, 10, 0, Codes(0, 10)}),
    [](const testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

// A possible author code is 1 to 13 ASCII letters or digits; the empty line, 14 characters, a
// space, a hyphen, an underscore, Hangul, an entity, markup and a full-width letter are each
// refused.
TEST(DenyListBlock, CodesAreAsciiLettersAndDigitsShorterThanFourteen)
{
    for (const char *code : {"a", "Z9", "Qw7RtPz3LmKa", "abcdefghijklm"})
        EXPECT_TRUE(IsPossibleAuthorCode(QString::fromUtf8(code))) << code;
    for (const char *line : {"", "abcdefghijklmn", "a b", "a-b", "a_b", "차단", "a&amp;b", "<B>a</B>", "ａ"})
        EXPECT_FALSE(IsPossibleAuthorCode(QString::fromUtf8(line))) << line;
}

TEST(DenyListBlock, BuiltBlockAsPostedOnTheForumImportsBack)
{
    // The Hangul entry goes into the block like any other, since building does not check codes.
    const std::deque<DenyListEntry> entries = test::Entries({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc"), QStringLiteral("차단")});
    QString posted = BuildDenyListBlock(entries);
    posted.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>")); // how the forum shows line breaks
    KestrovaStores stores;
    // The start marker's line ends at the first <BR>, so the opening <P> is never taken for a
    // code.
    const DenyListImport result = ImportDenyListBlock(stores, QStringLiteral("<P>") + posted + QStringLiteral("</P>"), 6000);
    EXPECT_EQ(result.added, 2);
    // A code that no author can have does not come back.
    EXPECT_EQ(result.skipped, 1);
    // The two codes that come back keep the order they were built in.
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc")}));
}

} // namespace
