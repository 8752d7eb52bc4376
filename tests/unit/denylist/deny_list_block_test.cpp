// The exchange block: building it, finding it, and importing it from a page.
#include "denylist/deny_list_block.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"

#include <gtest/gtest.h>

using namespace kestrova;

namespace {

TEST(DenyListBlock, BuildsMarkersAndCodesWithCrLf)
{
    EXPECT_EQ(BuildDenyListBlock(test::Entries({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc")})),
              QStringLiteral("KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\nabc\r\nKestrovaDenyListEnd"));
    EXPECT_EQ(BuildDenyListBlock({}), QStringLiteral("KestrovaDenyListStart\r\nKestrovaDenyListEnd"));
}

TEST(DenyListBlock, IsFoundOnlyWithStartBeforeEnd)
{
    EXPECT_TRUE(HasDenyListBlock(QStringLiteral("x KestrovaDenyListStart<BR>a<BR>KestrovaDenyListEnd y")));
    EXPECT_TRUE(HasDenyListBlock(QStringLiteral("KestrovaDenyListStartKestrovaDenyListEnd")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListEnd<BR>a<BR>KestrovaDenyListStart")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListStart<BR>a<BR>")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("<BR>a<BR>KestrovaDenyListEnd")));
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("kestrovadenyliststart<BR>a<BR>kestrovadenylistend")));
    EXPECT_FALSE(HasDenyListBlock(QString()));
    // The first of each marker counts.
    EXPECT_FALSE(HasDenyListBlock(QStringLiteral("KestrovaDenyListEnd KestrovaDenyListStart KestrovaDenyListEnd")));
}

struct ImportCase {
    const char *name;
    QStringList before; // the list before the import
    QString html;
    int lineLimit;
    int lengthLimit;
    int expectedAdded;
    QStringList expectedList;
};

void PrintTo(const ImportCase &c, std::ostream *out)
{
    *out << c.name;
}

QString Block(const QString &inner)
{
    return QStringLiteral("<DIV>KestrovaDenyListStart") + inner + QStringLiteral("KestrovaDenyListEnd</DIV>");
}

QString Lines(int from, int count)
{
    QString html = QStringLiteral("<BR>");
    for (int i = from; i < from + count; ++i)
        html += QStringLiteral("c%1<BR>").arg(i);
    return html;
}

QStringList Codes(int from, int count)
{
    QStringList codes;
    for (int i = from; i < from + count; ++i)
        codes << QStringLiteral("c%1").arg(i);
    return codes;
}

const QString k13 = QStringLiteral("abcdefghijklm");
const QString k14 = QStringLiteral("abcdefghijklmn");
const QString k400 = QString(400, QLatin1Char('z'));

class DenyListBlockImport : public testing::TestWithParam<ImportCase> {};

TEST_P(DenyListBlockImport, AddsTheCodesBetweenTags)
{
    const ImportCase &c = GetParam();
    KestrovaStores stores;
    stores.m_denyList = test::Entries(c.before);
    test::ChangeCounter changes(stores);
    EXPECT_EQ(ImportDenyListBlock(stores, c.html, c.lineLimit, c.lengthLimit), c.expectedAdded);
    EXPECT_EQ(test::CodesOf(stores.m_denyList), c.expectedList);
    EXPECT_EQ(changes.count(), c.expectedAdded);
}

INSTANTIATE_TEST_SUITE_P(Cases, DenyListBlockImport, testing::Values(
    ImportCase{"TwoCodes", {}, Block(QStringLiteral("<BR>code1<BR>code2<BR>")), 6000, 14, 2, {QStringLiteral("code1"), QStringLiteral("code2")}},
    ImportCase{"LastCodeRightBeforeEnd", {}, Block(QStringLiteral("<BR>code1<BR>code2")), 6000, 14, 1, {QStringLiteral("code1")}},
    ImportCase{"TextOnTheMarkersLineSkipped", {}, Block(QStringLiteral(" rest<BR>code1<BR>")), 6000, 14, 1, {QStringLiteral("code1")}},
    ImportCase{"NoTags", {}, Block(QStringLiteral("code1 code2")), 6000, 14, 0, {}},
    ImportCase{"OneTag", {}, Block(QStringLiteral("<BR>code1")), 6000, 14, 0, {}},
    ImportCase{"EndBeforeStart", {}, QStringLiteral("KestrovaDenyListEnd<BR>a<BR>b<BR>KestrovaDenyListStart<BR>c<BR>"), 6000, 14, 0, {}},
    ImportCase{"NoMarkers", {}, QStringLiteral("<BR>a<BR>b<BR>"), 6000, 14, 0, {}},
    ImportCase{"TagsAfterTheEndIgnored", {}, Block(QStringLiteral("<BR>a")) + QStringLiteral("<BR>b<BR>"), 6000, 14, 0, {}},
    // Two adjacent tags give an empty code: it is never added (it would deny every unknown author).
    ImportCase{"AdjacentTags", {}, Block(QStringLiteral("<BR>a<BR><BR>b<BR>")), 6000, 14, 2, {QStringLiteral("a"), QStringLiteral("b")}},
    ImportCase{"RepeatedCodeAddedOnce", {}, Block(QStringLiteral("<BR>a<BR>b<BR>a<BR>a<BR>")), 6000, 14, 2, {QStringLiteral("a"), QStringLiteral("b")}},
    ImportCase{"AlreadyDeniedSkipped", {QStringLiteral("b")}, Block(QStringLiteral("<BR>a<BR>b<BR>c<BR>")), 6000, 14, 2,
               {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}},
    ImportCase{"ThirteenCharactersAdded", {}, Block(QStringLiteral("<BR>") + k13 + QStringLiteral("<BR>")), 6000, 14, 1, {k13}},
    ImportCase{"FourteenCharactersSkipped", {}, Block(QStringLiteral("<BR>") + k14 + QStringLiteral("<BR>x<BR>")), 6000, 14, 1, {QStringLiteral("x")}},
    ImportCase{"FourHundredCharactersSkipped", {}, Block(QStringLiteral("<BR>") + k400 + QStringLiteral("<BR>")), 6000, 14, 0, {}},
    ImportCase{"NoLengthLimit", {}, Block(QStringLiteral("<BR>") + k14 + QStringLiteral("<BR>") + k400 + QStringLiteral("<BR>")), 5000, 0, 2, {k14, k400}},
    ImportCase{"TagsAndEntitiesTakenAsTheyAre", {},
               Block(QStringLiteral("<BR><B>bold</B><BR>a&amp;b<BR> spaced <BR>\r\nnl<BR>")), 6000, 0, 4,
               {QStringLiteral("<B>bold</B>"), QStringLiteral("a&amp;b"), QStringLiteral(" spaced "), QStringLiteral("\r\nnl")}},
    ImportCase{"LowerCaseTagsAreNotLineBreaks", {}, Block(QStringLiteral("<br>a<br>b<BR>c<BR>")), 6000, 14, 1, {QStringLiteral("c")}},
    ImportCase{"SixThousandLinesWithin6000", {}, Block(Lines(0, 6000)), 6000, 14, 6000, Codes(0, 6000)},
    ImportCase{"SevenThousandLinesStopAt6000", {}, Block(Lines(0, 7000)), 6000, 14, 6000, Codes(0, 6000)},
    ImportCase{"SevenThousandLinesStopAt5000", {}, Block(Lines(0, 7000)), 5000, 0, 5000, Codes(0, 5000)},
    // Skipped lines count towards the limit too.
    ImportCase{"LimitCountsSkippedLines", {QStringLiteral("c0")}, Block(Lines(0, 5)), 3, 14, 2, {QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")}},
    ImportCase{"ZeroLineLimitMeansAll", {}, Block(Lines(0, 10)), 0, 14, 10, Codes(0, 10)}),
    [](const testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

TEST(DenyListBlock, BuiltBlockAsPostedOnTheForumImportsBack)
{
    const std::deque<DenyListEntry> entries = test::Entries({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("abc"), QStringLiteral("차단")});
    QString posted = BuildDenyListBlock(entries);
    posted.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>")); // how the forum shows line breaks
    KestrovaStores stores;
    EXPECT_EQ(ImportDenyListBlock(stores, QStringLiteral("<P>") + posted + QStringLiteral("</P>"), 6000, 14), 3);
    EXPECT_EQ(test::CodesOf(stores.m_denyList), test::CodesOf(entries));
}

} // namespace
