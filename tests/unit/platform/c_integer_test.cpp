// Numbers read as the C library's atoi reads them: the forum's article ids,
// the deny-list file's count and pop-up sizes all go through this one reader.
#include <gtest/gtest.h>

#include <QString>
#include <limits>

#include "platform/c_integer.h"

using namespace kestrova;

TEST(ParseLeadingInt, ReadsLikeAtoiAndSaturates)
{
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    const struct {
        const char16_t *text;
        qint32 value;
    } cases[] = {
        {u"100001", 100001},
        {u"0042", 42},
        {u"100001&amp;pageNo=1", 100001},
        {u"12px", 12},
        {u"  \t\n\v\f\r42x", 42},
        {u"-17", -17},
        {u"+8", 8},
        {u"- 8", 0},
        {u"+-3", 0},
        {u"-", 0},
        {u"abc", 0},
        {u"ab12", 0},
        {u"", 0},
        {u"\u00a07", 0}, // a blank isspace() does not know
        {u"2147483647", kMax},
        {u"2147483648", kMax},
        {u"99999999999999999999", kMax},
        {u"-2147483648", kMin},
        {u"-2147483649", kMin},
        {u"-99999999999999999999", kMin},
        {u"\uFF11", 0},      // a full-width digit
        {u"\u0661\u0662", 0}, // Arabic-Indic digits: only ASCII digits count
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseLeadingInt(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(ParseLeadingInt(QString(5000, QLatin1Char('9'))), kMax);
    EXPECT_EQ(ParseLeadingInt(QStringLiteral("-") + QString(5000, QLatin1Char('9'))), kMin);
}
