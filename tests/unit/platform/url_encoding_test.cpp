// Texts that go into URLs.
#include <gtest/gtest.h>

#include "platform/url_encoding.h"

using namespace kestrova;

// Letters, digits and - _ . ~ pass through. Every other byte of the UTF-8 form becomes %XX in
// upper-case hex, so a blank becomes %20 and a four-byte emoji gives four escapes.
TEST(UrlEncoding, QueryValuesKeepOnlyUnreservedCharacters)
{
    const struct {
        const char *value;
        const char *encoded;
    } cases[] = {
        {"Qw7RtPz3LmKa", "Qw7RtPz3LmKa"},
        {"A-z_0.9~", "A-z_0.9~"},
        {"a&b=c", "a%26b%3Dc"},
        {"x#y?z/w", "x%23y%3Fz%2Fw"},
        {"a b+c%", "a%20b%2Bc%25"},
        {"자유", "%EC%9E%90%EC%9C%A0"},
        {"😀", "%F0%9F%98%80"},
        {"\r\n", "%0D%0A"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodeQueryValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.encoded));
    }
}

// Here a blank becomes '+', so a literal '+' must be escaped as %2B to stay distinct from it.
// Empty text gives empty text.
TEST(UrlEncoding, FormPhrasesUseUpperCaseHexAndPlusForBlanks)
{
    EXPECT_EQ(FormUrlEncode(QStringLiteral("Kestrova 차단 리스트")),
              QStringLiteral("Kestrova+%EC%B0%A8%EB%8B%A8+%EB%A6%AC%EC%8A%A4%ED%8A%B8"));
    EXPECT_EQ(FormUrlEncode(QStringLiteral("a&b=c+d")), QStringLiteral("a%26b%3Dc%2Bd"));
    EXPECT_EQ(FormUrlEncode(QString()), QString());
}
