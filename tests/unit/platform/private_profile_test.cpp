// Private-profile files: lookups with the Windows rules, writes one key at a
// time, atomic replacement, and bad files.
#include "platform/private_profile.h"
#include "file_size_limit.h"
#include "test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrova;

namespace {

QString WriteIni(const QByteArray &bytes)
{
    const QString path = test::MakeTempDir(QStringLiteral("ini")) + QStringLiteral("/test.ini");
    EXPECT_TRUE(test::WriteFileBytes(path, bytes));
    return path;
}

QStringList EntriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct LookupCase {
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    const char *defaultValue;
    int bufferChars;
    const char *expected; // UTF-8
};

// Test names show the case, not its bytes.
void PrintTo(const LookupCase &c, std::ostream *out)
{
    *out << c.name;
}

class PrivateProfileLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(PrivateProfileLookup, FindsValuesLikeWindows)
{
    const LookupCase &c = GetParam();
    const QString path = WriteIni(c.file);
    EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                      QString::fromUtf8(c.defaultValue), c.bufferChars, path),
              QString::fromUtf8(c.expected));
}

#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)

INSTANTIATE_TEST_SUITE_P(Cases, PrivateProfileLookup, testing::Values(
    LookupCase{"Crlf", BYTES("[Main]\r\nCount=3\r\n"), "Main", "Count", "", 1024, "3"},
    LookupCase{"Lf", BYTES("[Main]\nCount=3\n"), "Main", "Count", "", 1024, "3"},
    LookupCase{"NoFinalLineEnd", BYTES("[Main]\nCount=3"), "Main", "Count", "", 1024, "3"},
    LookupCase{"SectionCase", BYTES("[mAIN]\ncount=3\n"), "Main", "COUNT", "", 1024, "3"},
    LookupCase{"BlanksTrimmed", BYTES("  [ Main ]  \n \t Count \t=  3 \t \n"), "Main", "Count", "", 1024, "3"},
    LookupCase{"BlanksInsideKept", BYTES("[Main]\nName= a b \n"), "Main", "Name", "", 1024, "a b"},
    LookupCase{"IdeographicSpaceKept", BYTES("[Main]\nName=\xE3\x80\x80x\n"), "Main", "Name", "", 1024, "\u3000x"},
    LookupCase{"EqualsInValue", BYTES("[Main]\nK=a=b\n"), "Main", "K", "", 1024, "a=b"},
    LookupCase{"EmptyValueIsNotDefault", BYTES("[Main]\nCount=\n"), "Main", "Count", "d", 1024, ""},
    LookupCase{"MissingKey", BYTES("[Main]\nOther=1\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"MissingSection", BYTES("[Other]\nCount=1\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"KeyOfAnotherSection", BYTES("[Main]\n[Other]\nCount=1\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"KeyBeforeAnySection", BYTES("Count=1\n[Main]\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"DefaultLosesTrailingBlanks", BYTES(""), "Main", "Count", "dd  ", 1024, "dd"},
    LookupCase{"ValueCutToBuffer", BYTES("[Main]\nK=abcdef\n"), "Main", "K", "", 4, "abc"},
    LookupCase{"DefaultCutToBuffer", BYTES(""), "Main", "K", "abcdef", 3, "ab"},
    LookupCase{"BufferOfOne", BYTES("[Main]\nK=abc\n"), "Main", "K", "", 1, ""},
    LookupCase{"BufferOfZero", BYTES("[Main]\nK=abc\n"), "Main", "K", "d", 0, ""},
    LookupCase{"CommentSkipped", BYTES("[Main]\n;Count=9\nCount=3\n"), "Main", "Count", "", 1024, "3"},
    LookupCase{"OnlyCommented", BYTES("[Main]\n; Count=9\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"GarbageLines", BYTES("\x01\x02garbage\n[Main]\njunk line\n=orphan\n[\nCount=3\n"), "Main", "Count", "d", 1024, "d"},
    LookupCase{"GarbageInsideSection", BYTES("[Main]\njunk line\n=orphan\nCount=3\n"), "Main", "Count", "", 1024, "3"},
    LookupCase{"FirstKeyWins", BYTES("[Main]\nK=1\nk=2\n"), "Main", "K", "", 1024, "1"},
    LookupCase{"FirstSectionWins", BYTES("[Main]\nA=1\n[Other]\n[main]\nA=2\nB=3\n"), "Main", "A", "", 1024, "1"},
    LookupCase{"LaterDuplicateSectionIgnored", BYTES("[Main]\nA=1\n[main]\nB=3\n"), "Main", "B", "d", 1024, "d"},
    LookupCase{"UnclosedSectionHeader", BYTES("[Main\nA=1\n"), "Main", "A", "", 1024, "1"},
    LookupCase{"KoreanUtf8", BYTES("[Main]\nName=\xED\x95\x9C\xEA\xB8\x80\n"), "Main", "Name", "", 1024, "한글"},
    LookupCase{"KoreanKeyName", BYTES("[\xEC\x84\xB9\xEC\x85\x98]\n\xED\x82\xA4=v\n"), "섹션", "키", "", 1024, "v"},
    LookupCase{"BadUtf8LineDoesNotSpoilOthers", BYTES("[Main]\nBad=\xff\xfe\x80\nName=\xED\x95\x9C\n"), "Main", "Name", "", 1024, "한"},
    LookupCase{"Utf8ByteOrderMark", BYTES("\xEF\xBB\xBF[Main]\nA=1\n"), "Main", "A", "", 1024, "1"},
    LookupCase{"Utf16LittleEndian", BYTES("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0A\0=\0\\\xD5\r\0\n\0"), "Main", "A", "", 1024, "한"},
    LookupCase{"NulBytes", BYTES("[Main]\n\0\0\0\nA=1\n"), "Main", "A", "", 1024, "1"}),
    [](const testing::TestParamInfo<LookupCase> &info) { return std::string(info.param.name); });

TEST(PrivateProfile, MissingFileDirectoryAndPipeReadAsEmpty)
{
    const QString dir = test::MakeTempDir(QStringLiteral("odd"));
    const QString missing = dir + QStringLiteral("/missing.ini");
    const QString directory = dir + QStringLiteral("/directory.ini");
    const QString pipe = dir + QStringLiteral("/pipe.ini");
    ASSERT_TRUE(QDir().mkpath(directory));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString &path : {missing, directory, pipe}) {
        // A pipe without a writer would block a reader: it must not be opened.
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("d"), 1024, path),
                  QStringLiteral("d"))
            << path.toStdString();
        const PrivateProfileReader reader(path);
        EXPECT_TRUE(reader.Keys(QStringLiteral("Main")).isEmpty());
    }
}

TEST(PrivateProfile, KeysListsTheSectionsKeysOnceInFileOrder)
{
    const QString path = WriteIni(BYTES("[Main]\nB=1\n;C=2\nA = 3\nb=4\njunk\n[Other]\nD=5\n[MAIN]\nE=6\n"));
    const PrivateProfileReader reader(path);
    EXPECT_EQ(reader.Keys(QStringLiteral("main")), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(reader.Keys(QStringLiteral("Other")), QStringList{QStringLiteral("D")});
    EXPECT_TRUE(reader.Keys(QStringLiteral("None")).isEmpty());
}

TEST(PrivateProfileWriter, NewFileIsWrittenWithWindowsLineEnds)
{
    const QString path = test::MakeTempDir(QStringLiteral("new")) + QStringLiteral("/kestrova.ini");
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("2"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("DenyList0"), QStringLiteral("Qw7RtPz3LmKa"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("DenyList1"), QStringLiteral("abc"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("[Main]\r\nCount=2\r\nDenyList0=Qw7RtPz3LmKa\r\nDenyList1=abc\r\n"));
}

TEST(PrivateProfileWriter, ManyKeysAtOnceWriteWhatOneByOneWrites)
{
    // New keys repeated, keys that exist repeated, names that cannot be
    // written, and a later WriteString after the batch.
    const QByteArray start("[A]\r\nk1=x\r\n\r\n[Main]\r\nb=2\r\n;c\r\nA=1\r\n\r\n[Z]\r\nz=1\r\n");
    const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("a"), QStringLiteral("1")},   {QStringLiteral("new"), QStringLiteral("n")},
        {QStringLiteral("B"), QStringLiteral("3")},   {QStringLiteral("NEW"), QStringLiteral("again")},
        {QStringLiteral("x=y"), QStringLiteral("v")}, {QStringLiteral(" other "), QStringLiteral("o\r\np=1")},
        {QStringLiteral("b"), QStringLiteral("2")},   {QStringLiteral("new"), QStringLiteral("n")},
    };
    const QString atOnce = WriteIni(start), oneByOne = WriteIni(start);
    PrivateProfileWriter batch(atOnce);
    batch.WriteStrings(QStringLiteral("Main"), keys.size(), [&](qsizetype i, QString &key, QString &value) {
        key = keys[i].first;
        value = keys[i].second;
    });
    batch.WriteString(QStringLiteral("Main"), QStringLiteral("last"), QStringLiteral("l"));
    ASSERT_TRUE(batch.Commit());
    PrivateProfileWriter single(oneByOne);
    for (const auto &[key, value] : keys)
        single.WriteString(QStringLiteral("Main"), key, value);
    single.WriteString(QStringLiteral("Main"), QStringLiteral("last"), QStringLiteral("l"));
    ASSERT_TRUE(single.Commit());
    EXPECT_EQ(test::ReadFileBytes(atOnce), test::ReadFileBytes(oneByOne));
    EXPECT_EQ(test::ReadFileBytes(atOnce),
              QByteArray("[A]\r\nk1=x\r\n\r\n[Main]\r\nb=2\r\n;c\r\nA=1\r\nnew=n\r\nother=o\r\nlast=l\r\n\r\n[Z]\r\nz=1\r\n"));
}

TEST(PrivateProfileWriter, ChangesOnlyTheKeysWrittenAndKeepsEverythingElse)
{
    const QByteArray before = BYTES(
        "; kept comment\n"
        "garbage \xff\xfe line\n"
        "mixed \xEF\xBF\xBD \xff\n"
        "[Main]\n"
        "  count = 5 \n"
        "DenyList0=x\n"
        "junk in section\n"
        "\n"
        "[Other]\n"
        "Count=77\n");
    const QString path = WriteIni(before);
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("MAIN"), QStringLiteral("Count"), QStringLiteral("2"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("DenyList1"), QStringLiteral("한글"));
    writer.WriteString(QStringLiteral("Third"), QStringLiteral("Key"), QStringLiteral("v"));
    ASSERT_TRUE(writer.Commit());
    // The LF file stays LF; the key keeps its spelling; the new key comes after
    // the section's last non-blank line; the new section goes at the end; bytes
    // that are not UTF-8 stay as they were.
    EXPECT_EQ(test::ReadFileBytes(path), BYTES(
        "; kept comment\n"
        "garbage \xff\xfe line\n"
        "mixed \xEF\xBF\xBD \xff\n"
        "[Main]\n"
        "count=2\n"
        "DenyList0=x\n"
        "junk in section\n"
        "DenyList1=\xED\x95\x9C\xEA\xB8\x80\n"
        "\n"
        "[Other]\n"
        "Count=77\n"
        "[Third]\n"
        "Key=v\n"));
    const PrivateProfileReader reader(path);
    EXPECT_EQ(reader.GetString(QStringLiteral("Main"), QStringLiteral("DenyList1"), QString(), 1024), QStringLiteral("한글"));
    EXPECT_EQ(reader.GetString(QStringLiteral("Other"), QStringLiteral("Count"), QString(), 1024), QStringLiteral("77"));
}

TEST(PrivateProfileWriter, KoreanRoundTripsAndIsStoredAsUtf8)
{
    const QString path = test::MakeTempDir(QStringLiteral("korean")) + QStringLiteral("/k.ini");
    const QString value = QStringLiteral("차단 리스트 Qw7");
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("메인"), QStringLiteral("이름"), value);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadFileBytes(path), QStringLiteral("[메인]\r\n이름=%1\r\n").arg(value).toUtf8());
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("메인"), QStringLiteral("이름"), QString(), 1024, path), value);
}

TEST(PrivateProfileWriter, Utf16FileStaysUtf16)
{
    const QString path = WriteIni(BYTES("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0A\0=\0" "1\0\r\0\n\0"));
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("B"), QStringLiteral("한"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadFileBytes(path),
              BYTES("\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0A\0=\0" "1\0\r\0\n\0B\0=\0\x5C\xD5\r\0\n\0"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("B"), QString(), 1024, path), QStringLiteral("한"));
}

TEST(PrivateProfileWriter, ValuesAndNamesCannotChangeTheFilesStructure)
{
    const QString path = test::MakeTempDir(QStringLiteral("inject")) + QStringLiteral("/i.ini");
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("1\r\n[Main]\r\nDenyList0=evil"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("A=B"), QStringLiteral("x"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Two\nLines"), QStringLiteral("x"));
    writer.WriteString(QStringLiteral("Main"), QStringLiteral(";Comment"), QStringLiteral("x"));
    writer.WriteString(QStringLiteral("Main"), QString(), QStringLiteral("x"));
    writer.WriteString(QStringLiteral("Ma\nin"), QStringLiteral("K"), QStringLiteral("x"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("[Main]\r\nCount=1\r\n"));
}

TEST(PrivateProfileWriter, RefusesToReplaceWhatItCouldNotRead)
{
    const QString dir = test::MakeTempDir(QStringLiteral("refuse"));
    // A directory where the file should be stays a directory with its content.
    const QString directory = dir + QStringLiteral("/kestrova.ini");
    ASSERT_TRUE(QDir().mkpath(directory + QStringLiteral("/inner")));
    PrivateProfileWriter onDirectory(directory);
    onDirectory.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("1"));
    EXPECT_FALSE(onDirectory.Commit());
    EXPECT_TRUE(QFileInfo(directory + QStringLiteral("/inner")).isDir());

    // A file beyond the size any settings file has: read as empty, never replaced.
    const QString huge = dir + QStringLiteral("/huge.ini");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write("[Main]\nCount=1\n") > 0);
        ASSERT_TRUE(file.resize(17LL * 1024 * 1024)); // sparse: cheap to make
    }
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("d"), 1024, huge),
              QStringLiteral("d"));
    PrivateProfileWriter onHuge(huge);
    onHuge.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("2"));
    EXPECT_FALSE(onHuge.Commit());
    EXPECT_EQ(QFileInfo(huge).size(), 17LL * 1024 * 1024);
    EXPECT_TRUE(test::ReadFileBytes(huge).startsWith("[Main]\nCount=1\n"));

    // A directory that does not exist (its parent is a file).
    const QString blocked = dir + QStringLiteral("/plainfile");
    ASSERT_TRUE(test::WriteFileBytes(blocked, "x"));
    PrivateProfileWriter underFile(blocked + QStringLiteral("/k.ini"));
    underFile.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("1"));
    EXPECT_FALSE(underFile.Commit());
    EXPECT_EQ(test::ReadFileBytes(blocked), QByteArray("x"));
}

TEST(PrivateProfileWriter, LargeFileBelowTheLimitIsReadAndUpdated)
{
    // 3 MB of junk lines before the section: found, and the junk survives a write.
    QByteArray big;
    const QByteArray junk(99, 'j');
    while (big.size() < 3 * 1024 * 1024)
        big += junk + '\n';
    big += "[Main]\nCount=3\n";
    const QString path = WriteIni(big);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Main"), QStringLiteral("Count"), QString(), 1024, path),
              QStringLiteral("3"));
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("4"));
    ASSERT_TRUE(writer.Commit());
    QByteArray expected = big;
    expected.replace("Count=3", "Count=4");
    EXPECT_TRUE(test::ReadFileBytes(path) == expected);
}

TEST(PrivateProfileWriter, ReadOnlyDirectoryFailsAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    const QString dir = test::MakeTempDir(QStringLiteral("readonly"));
    const QString path = dir + QStringLiteral("/k.ini");
    ASSERT_TRUE(test::WriteFileBytes(path, "[Main]\r\nCount=1\r\n"));
    ASSERT_EQ(chmod(QFile::encodeName(dir).constData(), 0500), 0);
    PrivateProfileWriter writer(path);
    writer.WriteString(QStringLiteral("Main"), QStringLiteral("Count"), QStringLiteral("2"));
    EXPECT_FALSE(writer.Commit());
    chmod(QFile::encodeName(dir).constData(), 0700);
    EXPECT_EQ(test::ReadFileBytes(path), QByteArray("[Main]\r\nCount=1\r\n"));
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("k.ini")});
}

TEST(PrivateProfileWriter, WriteFailingHalfWayLeavesTheOldFileWhole)
{
    const QString dir = test::MakeTempDir(QStringLiteral("full"));
    const QString path = dir + QStringLiteral("/k.ini");
    const QByteArray old = "[Main]\r\nCount=1\r\nDenyList0=old\r\n";
    ASSERT_TRUE(test::WriteFileBytes(path, old));
    PrivateProfileWriter writer(path);
    for (int i = 0; i < 2000; ++i)
        writer.WriteString(QStringLiteral("Main"), QStringLiteral("DenyList%1").arg(i), QStringLiteral("code-%1").arg(i));
    bool committed = true;
    {
        test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        committed = writer.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(test::ReadFileBytes(path), old);
    EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("k.ini")}); // no half-written file beside it
}

} // namespace

// A section of many keys (a deny list of a hundred thousand codes): every
// lookup finds the first key of its name in any letter case, as one read of
// one key would; writing again what the file holds leaves its bytes as they
// were, and a changed value rewrites only its own line.
TEST(PrivateProfile, AHundredThousandKeysLookUpAndRewriteLikeOneKey)
{
    constexpr int kKeys = 100000;
    QByteArray file = "[Main]\r\nCount=100000\r\n";
    QHash<QString, QString> firstByFolded;
    QStringList names;
    for (int i = 0; i < kKeys; ++i) {
        // Every 97th repeats an earlier key in other letters; some names are Korean.
        const bool repeat = i % 97 == 5;
        const QString name = repeat ? QStringLiteral("denylist%1").arg(i - 5)
                                    : (i % 1000 == 7 ? QStringLiteral("키%1").arg(i) : QStringLiteral("DenyList%1").arg(i));
        const QString value = QStringLiteral("v%1").arg(i);
        file += name.toUtf8() + '=' + value.toUtf8() + "\r\n";
        const QString folded = name.toCaseFolded();
        if (!firstByFolded.contains(folded)) {
            firstByFolded.insert(folded, value);
            names << name;
        }
    }
    file += "[Other]\r\nDenyList1=other\r\n";
    const QString path = WriteIni(file);
    const PrivateProfileReader reader(path);
    for (const QString &name : std::as_const(names)) {
        const QString folded = name.toCaseFolded();
        ASSERT_EQ(reader.GetString(QStringLiteral("MAIN"), name.toUpper(), QString(), 1024), firstByFolded.value(folded))
            << name.toStdString();
    }
    EXPECT_EQ(reader.GetString(QStringLiteral("Main"), QStringLiteral("DenyList100000"), QStringLiteral("none"), 1024),
              QStringLiteral("none"));
    EXPECT_EQ(reader.Keys(QStringLiteral("Main")).size(), names.size() + 1); // and Count

    // The same values again: the same bytes. One new value: one line differs.
    PrivateProfileWriter same(path);
    for (const QString &name : std::as_const(names))
        same.WriteString(QStringLiteral("Main"), name, firstByFolded.value(name.toCaseFolded()));
    ASSERT_TRUE(same.Commit());
    EXPECT_TRUE(test::ReadFileBytes(path) == file);
    PrivateProfileWriter changed(path);
    changed.WriteString(QStringLiteral("Main"), QStringLiteral("DENYLIST6"), QStringLiteral("new"));
    ASSERT_TRUE(changed.Commit());
    QByteArray expected = file;
    expected.replace("\r\nDenyList6=v6\r\n", "\r\nDenyList6=new\r\n");
    EXPECT_TRUE(test::ReadFileBytes(path) == expected);
}
