// "kestrova.ini": what the loader makes of files good and bad, and what the
// saver writes.
#include "denylist/deny_list_file.h"
#include "denylist/kestrova_stores.h"
#include "platform/private_profile.h"
#include "deny_list_test_support.h"
#include "test_environment.h"
#include "stores_setup.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

using namespace kestrova;

namespace {

// One file to load and the codes its loading should give, in order.
struct IniCase {
    const char *name;
    QByteArray file; // empty: no file at all
    QStringList expected;
};

// Only the name is printed for a failing case, keeping raw file bytes out of the report.
void PrintTo(const IniCase &c, std::ostream *out)
{
    *out << c.name;
}

class DenyListFileLoad : public testing::TestWithParam<IniCase> {};

// Each case writes its bytes as kestrova.ini in a new directory, points fresh stores there and
// loads; only NoFile has empty bytes, so it alone writes no file.
TEST_P(DenyListFileLoad, LoadsTheCodesTheFileNames)
{
    const IniCase &c = GetParam();
    const QString dir = test::MakeTempDir(QStringLiteral("ini"));
    if (!c.file.isEmpty()) {
        ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/kestrova.ini"), c.file));
    }
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    stores.LoadDenyList();
    EXPECT_EQ(test::CodesOf(stores.denyList()), c.expected);
    // Entries made by loading carry only their code: no profile name and a zero check time.
    for (const DenyListEntry &entry : stores.denyList()) {
        EXPECT_TRUE(entry.profileName.isEmpty());
        EXPECT_EQ(entry.profileCheckedAt, 0);
    }
}

// Each C string is decoded as UTF-8, so Hangul given as bytes or as text becomes the same QString.
QStringList L(std::initializer_list<const char *> codes)
{
    QStringList list;
    for (const char *code : codes)
        list << QString::fromUtf8(code);
    return list;
}

// Count is written with the text given, unchecked, then keys DenyList0 onwards with values c0
// onwards; ManyKeys("2", 5) writes five keys, of which a Count of 2 lets c0 and c1 be read.
QByteArray ManyKeys(const char *count, int keys)
{
    QByteArray file = QByteArray("[Main]\r\nCount=") + count + "\r\n";
    for (int i = 0; i < keys; ++i)
        file += "DenyList" + QByteArray::number(i) + "=c" + QByteArray::number(i) + "\r\n";
    return file;
}

// ManyCodes gives the codes ManyKeys(count, n) would load in full, c0 to c(n-1).
QStringList ManyCodes(int n)
{
    QStringList codes;
    for (int i = 0; i < n; ++i)
        codes << QStringLiteral("c%1").arg(i);
    return codes;
}

// Only Count's leading whole number is used, after blanks or a plus sign, so "2xyz" reads two keys
// and "1e3" one. A Count with no number, an empty or missing one, zero or a negative loads
// nothing, and a Count past the int range still loads the keys there are. Keys match in any case
// and any order; the first of duplicate keys wins; DenyList01 is not DenyList1; empty or missing
// slots are passed over; values lose outer blanks.
INSTANTIATE_TEST_SUITE_P(Files, DenyListFileLoad, testing::Values(
    IniCase{"NoFile", QByteArray(), {}},
    IniCase{"EmptySlotSkipped", "[Main]\r\nCount=3\r\nDenyList0=a\r\nDenyList1=\r\nDenyList2=c\r\n", L({"a", "c"})},
    IniCase{"MissingSlotSkipped", "[Main]\r\nCount=3\r\nDenyList0=a\r\nDenyList2=c\r\n", L({"a", "c"})},
    IniCase{"CountNotANumber", "[Main]\r\nCount=abc\r\nDenyList0=a\r\n", {}},
    IniCase{"NoCount", "[Main]\r\nDenyList0=a\r\n", {}},
    IniCase{"EmptyCount", "[Main]\r\nCount=\r\nDenyList0=a\r\n", {}},
    IniCase{"CountZero", "[Main]\r\nCount=0\r\nDenyList0=a\r\n", {}},
    IniCase{"NegativeCount", "[Main]\r\nCount=-1\r\nDenyList0=a\r\n", {}},
    IniCase{"MostNegativeCount", "[Main]\r\nCount=-99999999999999\r\nDenyList0=a\r\n", {}},
    IniCase{"CountWithTrailingText", "[Main]\r\nCount=2xyz\r\nDenyList0=a\r\nDenyList1=b\r\nDenyList2=c\r\n", L({"a", "b"})},
    IniCase{"CountWithPlusSign", "[Main]\r\nCount=+2\r\nDenyList0=a\r\nDenyList1=b\r\nDenyList2=c\r\n", L({"a", "b"})},
    IniCase{"CountInExponentForm", "[Main]\r\nCount=1e3\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a"})},
    IniCase{"CountOfTabAndBlanks", "[Main]\r\nCount=\t 2 \r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a", "b"})},
    IniCase{"LargestCount", ManyKeys("2147483647", 3), L({"c0", "c1", "c2"})},
    IniCase{"OverflowingCount", ManyKeys("99999999999999999999", 3), L({"c0", "c1", "c2"})},
    IniCase{"KeysBeyondCountIgnored", ManyKeys("2", 5), L({"c0", "c1"})},
    IniCase{"KeysInAnyCase", "[MAIN]\r\ncount=2\r\ndenylist0=a\r\nDENYLIST1=b\r\n", L({"a", "b"})},
    IniCase{"KeysInFileOrderDoNotMatter", "[Main]\r\nDenyList1=b\r\nCount=2\r\nDenyList0=a\r\n", L({"a", "b"})},
    IniCase{"LeadingZeroIsAnotherKey", "[Main]\r\nCount=2\r\nDenyList01=x\r\nDenyList1=b\r\n", L({"b"})},
    IniCase{"SignedKeyIgnored", "[Main]\r\nCount=2\r\nDenyList-1=x\r\nDenyList+1=y\r\nDenyList0=a\r\n", L({"a"})},
    IniCase{"FirstOfDuplicateKeys", "[Main]\r\nCount=1\r\nDenyList0=first\r\ndenylist0=second\r\n", L({"first"})},
    IniCase{"DuplicateCodesKept", "[Main]\r\nCount=3\r\nDenyList0=a\r\nDenyList1=a\r\nDenyList2=b\r\n", L({"a", "a", "b"})},
    IniCase{"OtherSectionIgnored", "[Other]\r\nCount=1\r\nDenyList0=x\r\n[Main]\r\nDenyList0=a\r\n", {}},
    IniCase{"BlanksTrimmedLikeWindows", "[Main]\r\nCount = 1\r\nDenyList0 =  a b  \r\n", L({"a b"})},
    IniCase{"Korean", "[Main]\r\nCount=2\r\nDenyList0=\xEC\xB0\xA8\xEB\x8B\xA8\r\nDenyList1=Qw7RtPz3LmKa\r\n", L({"차단", "Qw7RtPz3LmKa"})},
    IniCase{"LfAndGarbage", "junk\n\x01\x02\n[Main]\n;DenyList0=commented\nCount=2\nnonsense\nDenyList1=b\n", L({"b"})},
    IniCase{"BinaryGarbage", QByteArray("\x00\xff\x13[Ma\x00in]\r\n\xfe\xfe=\x80\r\n", 18), {}}),
    [](const testing::TestParamInfo<IniCase> &info) { return std::string(info.param.name); });

// Files shaped as the program writes them are read straight from their
// bytes; the codes must be those that asking for Count and each key in turn gives.
class DenyListFileKeyByKey : public testing::TestWithParam<IniCase> {};

// The loop first proves the expected list against PrivateProfileReader itself, so a wrong table
// row fails there and not only at ReadDenyListFile.
TEST_P(DenyListFileKeyByKey, ReadsWhatKeyByKeyReadingReads)
{
    const IniCase &c = GetParam();
    const QString dir = test::MakeTempDir(QStringLiteral("ini-keys"));
    const QString path = dir + QStringLiteral("/kestrova.ini");
    ASSERT_TRUE(test::WriteFileBytes(path, c.file));
    const PrivateProfileReader ini(path);
    // QString::toInt gives 0 for text that is not a whole number, so such a Count reads no key; a
    // size of 1024 leaves room for 1023 characters, as LongValue shows with its 1100.
    const int count = ini.GetString(QStringLiteral("Main"), QStringLiteral("Count"), QString(), 1024).toInt();
    QStringList byKey;
    for (int i = 0; i < count; ++i) {
        const QString code = ini.GetString(QStringLiteral("Main"), QStringLiteral("DenyList%1").arg(i), QString(), 1024);
        // Empty values are left out, as the loader leaves out empty slots.
        if (!code.isEmpty())
            byKey << code;
    }
    EXPECT_EQ(byKey, c.expected); // the table itself is right
    QByteArray bytes;
    // Through its second argument, ReadDenyListFile also hands back the bytes it read, which must
    // be the file's bytes unchanged.
    EXPECT_EQ(ReadDenyListFile(path, &bytes), c.expected);
    EXPECT_EQ(bytes, c.file);
}

// Values keep an inner blank, an equals sign and a lone carriage return, and lose outer blanks and
// tabs. A value of only a vertical tab and a form feed reads as empty, and a Count with leading
// zeros still counts.
INSTANTIATE_TEST_SUITE_P(PlainFiles, DenyListFileKeyByKey, testing::Values(
    IniCase{"AsWritten", "[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a", "b"})},
    IniCase{"LinuxLineEnds", "[Main]\nCount=2\nDenyList0=a\nDenyList1=b\n", L({"a", "b"})},
    IniCase{"CountBelowTheKeys", "[Main]\r\nCount=1\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a"})},
    IniCase{"CountAboveTheKeys", "[Main]\r\nCount=9\r\nDenyList0=a\r\n", L({"a"})},
    IniCase{"CountWithZeros", "[Main]\r\nCount=002\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a", "b"})},
    IniCase{"NoKeys", "[Main]\r\nCount=0\r\n", {}},
    IniCase{"BlanksAndEmptyValues", "[Main]\r\nCount=4\r\nDenyList0= a \t\r\nDenyList1=\r\nDenyList2=\x0b\x0c\r\nDenyList3=c d\r\n",
            L({"a", "c d"})},
    IniCase{"EqualsInAValue", "[Main]\r\nCount=1\r\nDenyList0=a=b\r\n", L({"a=b"})},
    IniCase{"LongValue", "[Main]\r\nCount=1\r\nDenyList0=" + QByteArray(1100, 'y') + "\r\n",
            {QString(1023, QLatin1Char('y'))}},
    // Not as written: read the general way, same answers.
    IniCase{"MixedLineEnds", "[Main]\r\nCount=2\nDenyList0=a\r\nDenyList1=b\n", L({"a", "b"})},
    IniCase{"LastLineNotEnded", "[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b", L({"a", "b"})},
    IniCase{"KeysOutOfOrder", "[Main]\r\nCount=2\r\nDenyList1=b\r\nDenyList0=a\r\n", L({"a", "b"})},
    IniCase{"StrayCarriageReturn", "[Main]\r\nCount=2\r\nDenyList0=a\rb\r\nDenyList1=c\r\n", L({"a\rb", "c"})},
    IniCase{"Korean", "[Main]\r\nCount=1\r\nDenyList0=\xEC\xB0\xA8\r\n", L({"\xEC\xB0\xA8"})},
    IniCase{"BlankLineAtTheEnd", "[Main]\r\nCount=1\r\nDenyList0=a\r\n\r\n", L({"a"})}),
    [](const testing::TestParamInfo<IniCase> &info) { return std::string(info.param.name); });

// A value longer than 1023 characters comes back cut to its first 1023; here 1500 becomes 1023.
TEST(DenyListFile, ValuesAreCutAt1023Characters)
{
    const QString dir = test::MakeTempDir(QStringLiteral("long"));
    const QByteArray longCode(1500, 'x');
    ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/kestrova.ini"), "[Main]\r\nCount=1\r\nDenyList0=" + longCode + "\r\n"));
    const QStringList codes = ReadDenyListFile(dir + QStringLiteral("/kestrova.ini"));
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes[0], QString(1023, QLatin1Char('x')));
}

TEST(DenyListFile, EnormousCountWithManyKeysLoadsAtOnce)
{
    // The loader looks up only keys that exist: 6000 codes under the largest
    // count give the same 6000 codes, in order (a loop over every possible
    // number would take minutes).
    const QString dir = test::MakeTempDir(QStringLiteral("enormous"));
    // Count is the largest int, 2147483647, while only 6000 keys exist.
    ASSERT_TRUE(test::WriteFileBytes(dir + QStringLiteral("/kestrova.ini"), ManyKeys("2147483647", 6000)));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    stores.LoadDenyList();
    EXPECT_EQ(test::CodesOf(stores.denyList()), ManyCodes(6000));
}

// SaveDenyList writes Count and the keys of the current list and leaves any higher-numbered key
// from an earlier save; Count alone decides how many keys a later load reads.
TEST(DenyListFile, SavingWritesCountAndKeysAndLeavesOlderKeys)
{
    const QString dir = test::MakeTempDir(QStringLiteral("save"));
    const QString path = dir + QStringLiteral("/kestrova.ini");
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, test::Entries(L({"v", "w", "x", "y", "z"})));
    ASSERT_TRUE(stores.SaveDenyList());
    EXPECT_EQ(test::ReadFileBytes(path),
              QByteArray("[Main]\r\nCount=5\r\nDenyList0=v\r\nDenyList1=w\r\nDenyList2=x\r\nDenyList3=y\r\nDenyList4=z\r\n"));

    test::SetDenyList(stores, test::Entries(L({"Qw7RtPz3LmKa", "abc"})));
    // Saving two codes over five rewrites Count and the first two keys in place, leaving DenyList2
    // to DenyList4 behind.
    ASSERT_TRUE(stores.SaveDenyList());
    EXPECT_EQ(test::ReadFileBytes(path),
              QByteArray("[Main]\r\nCount=2\r\nDenyList0=Qw7RtPz3LmKa\r\nDenyList1=abc\r\nDenyList2=x\r\nDenyList3=y\r\nDenyList4=z\r\n"));
    // Loading as at start reads only the two codes that Count names.
    EXPECT_EQ(test::CodesOf(test::LoadAsAtStart(dir)), L({"Qw7RtPz3LmKa", "abc"}));

    stores.ClearDenyList();
    ASSERT_TRUE(stores.SaveDenyList());
    // Clearing saves Count=0 and leaves every older key in the file, yet a load then finds
    // nothing.
    EXPECT_TRUE(test::ReadFileBytes(path).startsWith("[Main]\r\nCount=0\r\nDenyList0=Qw7RtPz3LmKa\r\n"));
    EXPECT_TRUE(test::LoadAsAtStart(dir).empty());
}

// Saving touches only the keys it writes: the comment, Extra=1 and the other section keep their
// place, and the new DenyList1 goes after the last line of [Main], before [Other].
TEST(DenyListFile, SavingKeepsOtherSectionsAndUnknownLines)
{
    const QString dir = test::MakeTempDir(QStringLiteral("keep"));
    const QString path = dir + QStringLiteral("/kestrova.ini");
    ASSERT_TRUE(test::WriteFileBytes(path, "; notes\r\n[Main]\r\nCount=1\r\nDenyList0=old\r\nExtra=1\r\n[Other]\r\nKey=v\r\n"));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, test::Entries(L({"a", "b"})));
    ASSERT_TRUE(stores.SaveDenyList());
    EXPECT_EQ(test::ReadFileBytes(path),
              QByteArray("; notes\r\n[Main]\r\nCount=2\r\nDenyList0=a\r\nExtra=1\r\nDenyList1=b\r\n[Other]\r\nKey=v\r\n"));
}

// The saver writes the whole list at once; the file must be the one that
// writing Count and then each code's key in turn makes, whatever was there.
struct SaveCase {
    // Name of the case, printed when it fails.
    const char *name;
    const char *file; // null: no file at all
    // The list to save, one entry per code, in order.
    QStringList codes;
    bool utf16 = false; // the file as UTF-16LE with its byte-order mark
};

void PrintTo(const SaveCase &c, std::ostream *out)
{
    *out << c.name;
}

class DenyListFileSave : public testing::TestWithParam<SaveCase> {};

// The same starting bytes go into two files. One is saved at once by WriteDenyListFile, the other
// key by key through PrivateProfileWriter. Both files, and the bytes WriteDenyListFile hands back,
// must match.
TEST_P(DenyListFileSave, WritesWhatKeyByKeyWritingWrites)
{
    const SaveCase &c = GetParam();
    const QString dir = test::MakeTempDir(QStringLiteral("save-table"));
    const QString atOnce = dir + QStringLiteral("/kestrova.ini");
    const QString byKey = dir + QStringLiteral("/by-key.ini");
    // With a null file, neither path exists before saving.
    if (c.file) {
        QByteArray bytes(c.file);
        if (c.utf16)
            bytes = "\xFF\xFE" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(QString::fromUtf8(c.file)));
        ASSERT_TRUE(test::WriteFileBytes(atOnce, bytes));
        ASSERT_TRUE(test::WriteFileBytes(byKey, bytes));
    }
    QByteArray written;
    // The third argument is null here; the fourth receives the bytes written.
    ASSERT_TRUE(WriteDenyListFile(atOnce, test::Entries(c.codes), nullptr, &written));

    PrivateProfileWriter writer(byKey);
    // Count goes first, then each code's key from DenyList0 up; this is the order the saver's
    // result must equal.
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QString::number(c.codes.size()));
    for (qsizetype i = 0; i < c.codes.size(); ++i)
        writer.WriteString(QStringLiteral("Main"), QStringLiteral("DenyList%1").arg(i), c.codes[i]);
    ASSERT_TRUE(writer.Commit());

    const QByteArray expected = test::ReadFileBytes(byKey);
    EXPECT_EQ(test::ReadFileBytes(atOnce), expected);
    EXPECT_EQ(written, expected);
}

// Starting files cover no file, an empty file, sections before and after, stale keys past Count,
// keys in other spellings and orders and repeated, LF line ends, a [Main] missing or given twice,
// no final line end, a UTF-8 byte-order mark, bytes that are not UTF-8, empty and blank-edged
// values, codes holding line breaks, and UTF-16.
INSTANTIATE_TEST_SUITE_P(
    StartingFiles, DenyListFileSave,
    testing::Values(
        SaveCase{"NoFile", nullptr, L({"a", "b", "c"})},
        SaveCase{"EmptyFile", "", L({"a"})},
        SaveCase{"EmptyListOnNoFile", nullptr, {}},
        SaveCase{"OtherSectionsBeforeAndAfter",
                 "; top\r\n[Before]\r\nK=1\r\n\r\n[Main]\r\nCount=1\r\nDenyList0=old\r\n\r\n\r\n[After]\r\nX=y\r\n",
                 L({"old", "b", "c"})},
        SaveCase{"StaleKeysBeyondTheCount",
                 "[Main]\r\nCount=5\r\nDenyList0=v\r\nDenyList1=w\r\nDenyList2=x\r\nDenyList3=y\r\nDenyList4=z\r\n",
                 L({"w", "x"})},
        SaveCase{"SpellingsOrderAndRepeats",
                 "[main]\r\ncount = 2\r\ndenylist1=b\r\n;DenyList0=c\r\nDENYLIST0 =  a\r\nDenyList1=dup\r\nOther=1\r\n"
                 "DenyList00=n\r\nDenyList3=t\r\n",
                 L({"a", "x", "y", "t", "u"})},
        SaveCase{"LinuxLineEnds", "[Main]\nCount=0\nKeep=1\n", L({"a", "b"})},
        SaveCase{"NoSectionYet", "; only a comment\r\n[Other]\r\nK=v\r\n\r\n", L({"a"})},
        SaveCase{"SectionTwice", "[Main]\r\nCount=1\r\n[Other]\r\n[MAIN]\r\nDenyList0=z\r\n", L({"a", "b"})},
        SaveCase{"NoLineEndAtTheEnd", "[Main]\r\nDenyList0=a", L({"a", "b"})},
        SaveCase{"Utf8ByteOrderMarkAndKorean", "\xEF\xBB\xBF[Main]\r\nDenyList0=\xED\x95\x9C\r\n",
                 L({"\xED\x95\x9C", "\xEB\x82\x98"})},
        SaveCase{"NotUtf8Lines", "[Main]\r\nDenyList0=\xC7\xD1\r\nDenyList1=\xB1\xDB\r\n; \xC7\xD1\r\n",
                 {QStringLiteral("x"), QStringLiteral("\xB1\xDB")}},
        SaveCase{"OddValues", "[Main]\r\nDenyList0= a\r\nDenyList1=b \r\n",
                 {QStringLiteral(" a"), QStringLiteral("b"), QString(), QStringLiteral("c\r\nDenyList9=evil")}},
        // Files as the program writes them, written straight from their bytes.
        SaveCase{"PlainGrows", "[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a", "b", "c", "d"})},
        SaveCase{"PlainShrinks", "[Main]\r\nCount=4\r\nDenyList0=a\r\nDenyList1=b\r\nDenyList2=c\r\nDenyList3= d \r\n",
                 L({"x"})},
        SaveCase{"PlainToEmpty", "[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b\r\n", {}},
        SaveCase{"PlainUnchanged", "[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b\r\n", L({"a", "b"})},
        SaveCase{"PlainLinuxLineEnds", "[Main]\nCount=3\nDenyList0=a\nDenyList1=b\nDenyList2=c\n", L({"b", "\xEC\xB0\xA8"})},
        SaveCase{"PlainNoKeys", "[Main]\r\nCount=0\r\n", L({"a"})},
        SaveCase{"PlainOddValues", "[Main]\r\nCount=1\r\nDenyList0=a\r\n",
                 {QStringLiteral(" a "), QString(), QStringLiteral("\xEC\xB0\xA8\nDenyList0=evil"), QStringLiteral("c\rd")}},
        SaveCase{"AlmostPlainMixedEnds", "[Main]\r\nCount=1\nDenyList0=a\r\n", L({"x", "y"})},
        SaveCase{"AlmostPlainBlankLineAtTheEnd", "[Main]\r\nCount=1\r\nDenyList0=a\r\n\r\n", L({"x", "y"})},
        SaveCase{"AlmostPlainKeysOutOfOrder", "[Main]\r\nCount=2\r\nDenyList1=b\r\nDenyList0=a\r\n", L({"x", "y", "z"})},
        SaveCase{"Utf16", "[Main]\r\nCount=1\r\nDenyList0=a\r\n[Other]\r\nK=\xED\x95\x9C\r\n", L({"a", "b"}), true}),
    [](const testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

// A code holding CR LF is saved as its text up to the break: the first entry gives DenyList0=a,
// and neither Count=9999 nor DenyList5 reaches the file.
TEST(DenyListFile, CodesWithLineBreaksCannotAddKeys)
{
    // A code is outside input (it may come from a forum post): it must not be
    // able to write keys of its own.
    const QString dir = test::MakeTempDir(QStringLiteral("inject"));
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, test::Entries({QStringLiteral("a\r\nCount=9999\r\nDenyList5=evil"), QStringLiteral("b")}));
    ASSERT_TRUE(stores.SaveDenyList());
    // Count stays 2, the number of entries in the list.
    EXPECT_EQ(test::ReadFileBytes(dir + QStringLiteral("/kestrova.ini")),
              QByteArray("[Main]\r\nCount=2\r\nDenyList0=a\r\nDenyList1=b\r\n"));
}

} // namespace
