// The ANSI code page: the locale's encoding, UTF-8 where the locale has none of
// its own, replacement instead of failure.
#include "platform/code_page.h"
#include "probe_process.h"
#include "test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cctype>

using namespace kestrova;

namespace {

struct EncodeCase {
    const char *name;
    const char *encoding;
    const char *utf8Text;
    const char *expectedHex;
};

// Test names show the case, not its bytes.
void PrintTo(const EncodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class CodePageEncode : public testing::TestWithParam<EncodeCase> {};

TEST_P(CodePageEncode, ConvertsBothWays)
{
    const EncodeCase &c = GetParam();
    const QString text = QString::fromUtf8(c.utf8Text);
    const QByteArray bytes = EncodeWithCodePage(text, c.encoding);
    EXPECT_EQ(bytes.toHex(), QByteArray(c.expectedHex));
    EXPECT_EQ(DecodeWithCodePage(bytes, c.encoding), text);
}

INSTANTIATE_TEST_SUITE_P(Encodings, CodePageEncode, testing::Values(
    EncodeCase{"Utf8Korean", "UTF-8", "가한글", "eab080ed959ceab880"},
    EncodeCase{"EucKrKorean", "EUC-KR", "가한글", "b0a1c7d1b1db"},
    EncodeCase{"EucKrAscii", "EUC-KR", "KestrovaDenyListStart\r\n", "4b657374726f766144656e794c69737453746172740d0a"},
    EncodeCase{"Cp949", "CP949", "가a", "b0a161"},
    // An encoding Qt does not know converts as UTF-8.
    EncodeCase{"UnknownIsUtf8", "no-such-encoding", "가", "eab080"}),
    [](const testing::TestParamInfo<EncodeCase> &info) { return std::string(info.param.name); });

TEST(CodePage, ReplacesWhatTheEncodingLacks)
{
    // Thai and an emoji have no place in EUC-KR: each becomes the substitution,
    // and the text around them survives.
    const QString text = QString::fromUtf8("a\u0E01b\U0001F600c");
    const QByteArray bytes = EncodeWithCodePage(text, "EUC-KR");
    ASSERT_TRUE(bytes.startsWith('a'));
    ASSERT_TRUE(bytes.endsWith('c'));
    EXPECT_GE(bytes.size(), 5);
    const QString back = DecodeWithCodePage(bytes, "EUC-KR");
    EXPECT_TRUE(back.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(back.endsWith(QLatin1Char('c')));
    EXPECT_FALSE(back.contains(QChar(0x0E01)));
    EXPECT_TRUE(back.contains(QLatin1Char('b')));

    // A lone surrogate cannot be UTF-8: it becomes U+FFFD's bytes.
    QString lone;
    lone.append(QChar(0xD800));
    lone.append(QLatin1Char('x'));
    EXPECT_EQ(EncodeWithCodePage(lone, "UTF-8").toHex(), QByteArray("efbfbd78"));
}

TEST(CodePage, InvalidBytesDecodeToReplacementCharacter)
{
    const QString decoded = DecodeWithCodePage(QByteArray("\xff" "A\xc3", 3), "UTF-8");
    ASSERT_GE(decoded.size(), 2);
    EXPECT_EQ(decoded[0], QChar(0xFFFD));
    EXPECT_EQ(decoded[1], QLatin1Char('A'));
    // Truncated EUC-KR pair at the end: no crash, the rest decodes.
    const QString euc = DecodeWithCodePage(QByteArray("\xb0\xa1\xb0", 3), "EUC-KR");
    EXPECT_TRUE(euc.startsWith(QString::fromUtf8("가")));
}

TEST(CodePage, AnsiRoundTripsKoreanInThisProcess)
{
    const QString text = QString::fromUtf8("차단 리스트 Qw7RtPz3LmKa");
    EXPECT_EQ(FromAnsi(ToAnsi(text)), text);
    EXPECT_FALSE(AnsiCodePageName().isEmpty());
}

struct LocaleCase {
    const char *localeName;
    const char *expectedCodePage;
    const char *expectedHex; // "가" in it
};

// Test names show the case, not its bytes.
void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.localeName;
}

class CodePageLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CodePageLocale, FollowsTheLocaleOfTheProcess)
{
    const LocaleCase &c = GetParam();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (QByteArray(c.localeName).contains("EUC-KR")) {
        // Build the Korean EUC-KR locale into a private directory; machines
        // without the locale sources cannot run this case.
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/ko_KR")))
            GTEST_SKIP() << "localedef or the ko_KR locale source is missing";
        const QString localeDir = test::MakeTempDir(QStringLiteral("locales"));
        QProcess build;
        build.start(localedef, {QStringLiteral("-i"), QStringLiteral("ko_KR"), QStringLiteral("-f"),
                                QStringLiteral("EUC-KR"), localeDir + QStringLiteral("/ko_KR.EUC-KR")});
        ASSERT_TRUE(build.waitForFinished(60000));
        if (!QFileInfo::exists(localeDir + QStringLiteral("/ko_KR.EUC-KR/LC_CTYPE")))
            GTEST_SKIP() << "localedef could not build ko_KR.EUC-KR";
        env.insert(QStringLiteral("LOCPATH"), localeDir);
    }
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.localeName));
    const test::ProbeResult probe = test::RunPlatformProbe({QStringLiteral("ansi"), QStringLiteral("가")}, env);
    ASSERT_TRUE(probe.finished);
    ASSERT_EQ(probe.exitCode, 0);
    EXPECT_EQ(probe.values.value(QStringLiteral("codepage")), QString::fromLatin1(c.expectedCodePage));
    EXPECT_EQ(probe.values.value(QStringLiteral("hex")), QString::fromLatin1(c.expectedHex));
    EXPECT_EQ(probe.values.value(QStringLiteral("back")), QStringLiteral("가"));
}

INSTANTIATE_TEST_SUITE_P(Locales, CodePageLocale, testing::Values(
    LocaleCase{"C.UTF-8", "UTF-8", "eab080"},
    // The C locale reports plain ASCII; like Qt, the program uses UTF-8 then.
    LocaleCase{"C", "UTF-8", "eab080"},
    LocaleCase{"ko_KR.EUC-KR", "EUC-KR", "b0a1"}),
    [](const testing::TestParamInfo<LocaleCase> &info) {
        std::string name = info.param.localeName;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
