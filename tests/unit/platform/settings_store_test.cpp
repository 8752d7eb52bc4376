// Integer settings in the desktop's settings store, under the test's own
// XDG_CONFIG_HOME.
#include "platform/settings_store.h"
#include "test_environment.h"

#include <QFile>
#include <QSettings>
#include <QVariant>
#include <gtest/gtest.h>

using namespace kestrova;

namespace {

// The organisation name the store's file path must use. The parameterised cases write through
// their own QSettings under this name, so the store has to read that same file.
const QString kOrganisation = QStringLiteral("로컬 응용 프로그램 마법사에서 생성된 응용 프로그램");

// Reads the file's bytes from disk, so the checks see what was written rather than what an
// in-process QSettings still holds.
QString SettingsFileText()
{
    return QString::fromUtf8(test::ReadFileBytes(WorkspaceSettingsFile()));
}

TEST(SettingsStore, LivesUnderTheConfigHomeWithTheOrganisationAndApplication)
{
    const QString file = WorkspaceSettingsFile();
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Stops the test if the variable is unset, since the expected path would then start at the
    // filesystem root.
    ASSERT_FALSE(configHome.isEmpty());
    EXPECT_EQ(file, configHome + QLatin1Char('/') + kOrganisation + QStringLiteral("/Kestrova.conf"));
}

TEST(SettingsStore, MissingValuesReadAsTheirDefaults)
{
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("NeverWritten"), 215), 215);
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("NeverWritten"), -7), -7);
}

// No sync is called: the file text is read right after the writes, so each write must already be
// on disk.
TEST(SettingsStore, EveryWriteReachesTheFileAtOnce)
{
    WriteWorkspaceInt(QStringLiteral("ApplicationLook"), 215);
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 1);
    // This is the lowest int, written this way because the literal 2147483648 does not fit in an
    // int; the file must hold it as -2147483648.
    WriteWorkspaceInt(QStringLiteral("KestrovaView"), -2147483647 - 1);
    const QString text = SettingsFileText();
    EXPECT_TRUE(text.contains(QStringLiteral("[Workspace]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ApplicationLook=215"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("UseWebFilter=1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KestrovaView=-2147483648"))) << text.toStdString();

    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("ApplicationLook"), 0), 215);
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseWebFilter"), 0), 1);
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("KestrovaView"), 0), -2147483647 - 1);

    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 0);
    EXPECT_TRUE(SettingsFileText().contains(QStringLiteral("UseWebFilter=0")));
    // The default 1 differs from the stored 0, so a pass shows that the 0 came from the file.
    EXPECT_EQ(ReadWorkspaceInt(QStringLiteral("UseWebFilter"), 1), 0);
}

struct StoredCase {
    const char *name;
    QVariant stored;
    // A 42 here means the stored value was refused and the default came back.
    int expected; // with the default 42
};

// Test names show the case, not its bytes.
void PrintTo(const StoredCase &c, std::ostream *out)
{
    *out << c.name;
}

class SettingsStoreValues : public testing::TestWithParam<StoredCase> {};

TEST_P(SettingsStoreValues, ReadBackAsIntegersOrTheDefault)
{
    const StoredCase &c = GetParam();
    {
        // Someone else (an older version, a hand edit) stored this value.
        QSettings foreign(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, QStringLiteral("Kestrova"));
        // The "Workspace/" prefix puts the key in the [Workspace] group, the same section the
        // store's own writes produce.
        foreign.setValue(QStringLiteral("Workspace/") + QString::fromLatin1(c.name), c.stored);
        // Puts the value on disk before the store reads it.
        foreign.sync();
    }
    EXPECT_EQ(ReadWorkspaceInt(QString::fromLatin1(c.name), 42), c.expected);
}

// Only whole decimal text within int range is read. "2147483647" is accepted, but "2147483648" and
// "-2147483649" fall back to 42. So do hex, fractions, trailing letters, empty text, a boolean, a
// list and a 64-bit number (2^40) stored as such.
INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreValues, testing::Values(
    StoredCase{"Plain", QVariant(QStringLiteral("7")), 7},
    StoredCase{"Negative", QVariant(QStringLiteral("-5")), -5},
    StoredCase{"Largest", QVariant(QStringLiteral("2147483647")), 2147483647},
    StoredCase{"Word", QVariant(QStringLiteral("abc")), 42},
    StoredCase{"Empty", QVariant(QString()), 42},
    StoredCase{"Fraction", QVariant(QStringLiteral("1.5")), 42},
    StoredCase{"Hex", QVariant(QStringLiteral("0x10")), 42},
    StoredCase{"TrailingText", QVariant(QStringLiteral("12abc")), 42},
    StoredCase{"Boolean", QVariant(true), 42},
    StoredCase{"List", QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}), 42},
    StoredCase{"TooLarge", QVariant(QStringLiteral("2147483648")), 42},
    StoredCase{"TooSmall", QVariant(QStringLiteral("-2147483649")), 42},
    StoredCase{"Enormous", QVariant(QStringLiteral("99999999999999999999999")), 42},
    StoredCase{"Wide", QVariant(qlonglong(1) << 40), 42}),
    [](const testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

} // namespace
