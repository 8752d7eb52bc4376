// The deny list index's table of codes: what it finds after insertions,
// growth and erasures in any order.
#include "denylist/code_table.h"

#include <gtest/gtest.h>

#include <map>

using namespace kestrova;

namespace {

TEST(CodeTable, FindsWhatIsThereAfterGrowthAndErasures)
{
    CodeTable<int> table;
    std::map<QString, int> expected;
    // Codes of one length, as the forum's are, far past the first table's size.
    for (int i = 0; i < 5000; ++i) {
        const QString code = QStringLiteral("Qw%1").arg(i, 10, 10, QLatin1Char('0'));
        table[code] = i;
        expected[code] = i;
    }
    table[QStringLiteral("Qw0000000007")] += 100; // found again, not added
    expected[QStringLiteral("Qw0000000007")] += 100;
    // Erasures leave no hole in a run of slots that a later code needs.
    for (int i = 0; i < 5000; i += 3) {
        const QString code = QStringLiteral("Qw%1").arg(i, 10, 10, QLatin1Char('0'));
        table.erase(code);
        expected.erase(code);
    }
    table.erase(QStringLiteral("not there"));
    ASSERT_EQ(table.size(), qsizetype(expected.size()));
    for (int i = 0; i < 5000; ++i) {
        const QString code = QStringLiteral("Qw%1").arg(i, 10, 10, QLatin1Char('0'));
        const int *value = table.find(code);
        const auto it = expected.find(code);
        if (it == expected.end()) {
            EXPECT_EQ(value, nullptr) << code.toStdString();
        } else {
            ASSERT_NE(value, nullptr) << code.toStdString();
            EXPECT_EQ(*value, it->second) << code.toStdString();
        }
    }
    int sum = 0, expectedSum = 0;
    table.forEachValue([&sum](int &v) { sum += v; });
    for (const auto &[code, v] : expected)
        expectedSum += v;
    EXPECT_EQ(sum, expectedSum);
    table.clear();
    EXPECT_EQ(table.size(), 0);
    EXPECT_EQ(table.find(QStringLiteral("Qw0000000001")), nullptr);
    table[QStringLiteral("")] = 5; // an empty code is a code like any other
    ASSERT_NE(table.find(QString()), nullptr);
    EXPECT_EQ(*table.find(QString()), 5);
}

} // namespace
