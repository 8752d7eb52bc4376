// Attribute text of inserted elements, split into attributes.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "attribute_text.h"

using namespace kestrova::web;

// The cases fix the parse rules. Names are lower-cased while values keep their case; values may be
// bare, double- or single-quoted, with blanks around '='. A bare name gets an empty value, and an
// unclosed quote runs to the end. A repeated name keeps its first value. Names starting with '='
// or a quote, or holding '<' or '/', are dropped. Entities stay undecoded.
TEST(WebAttributeText, ParseTable)
{
    using A = QList<HtmlAttribute>;
    struct Case {
        QString text;
        A expected;
    } cases[] = {
        {QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\""),
         A{{"color", "#DFDFDF"}, {"style", "background-color:white"}}},
        {QStringLiteral("COLOR=#FFFFFF STYLE=\"background-color:white\""),
         A{{"color", "#FFFFFF"}, {"style", "background-color:white"}}},
        {QStringLiteral("  color = 'red'  size=2 "), A{{"color", "red"}, {"size", "2"}}},
        {QStringLiteral("noshade title=\"a b\""), A{{"noshade", ""}, {"title", "a b"}}},
        {QStringLiteral("title=\"unterminated"), A{{"title", "unterminated"}}},
        {QStringLiteral("color=red COLOR=blue"), A{{"color", "red"}}},
        {QStringLiteral("=x \"bad\"=1 ok=1 a<b=2 c/d"), A{{"ok", "1"}}},
        {QStringLiteral("title=\"<b>&amp;\""), A{{"title", "<b>&amp;"}}},
        {QString(), A{}},
        {QStringLiteral("   "), A{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseAttributeText(c.text), c.expected) << c.text.toStdString();
}
