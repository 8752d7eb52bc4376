// "KestrovaProfile.dat": the exact bytes written, and what the reader makes of
// files good, short, long and broken.
#include "denylist/kestrova_stores.h"
#include "denylist/profile_file.h"
#include "deny_list_test_support.h"
#include "test_environment.h"
#include "stores_setup.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>

using namespace kestrova;
using test::Entry;
using test::RawProfileBytes;
using test::RecordOf;

namespace {

// Compares only the code, the profile name and the check time, which are the three fields the
// profile file carries. Notes, sources and expiries are ignored.
bool SameRecords(const std::vector<DenyListEntry> &a, const std::vector<DenyListEntry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].code != b[i].code || a[i].profileName != b[i].profileName || a[i].profileCheckedAt != b[i].profileCheckedAt)
            return false;
    return true;
}

// Renders records as {code|name|time} for failure messages, so a mismatch shows both whole
// sequences.
std::string Describe(const std::vector<DenyListEntry> &records)
{
    std::ostringstream out;
    for (const DenyListEntry &r : records)
        out << '{' << r.code.toStdString() << '|' << r.profileName.toStdString() << '|' << r.profileCheckedAt << "} ";
    return out.str();
}

TEST(ProfileFile, OneEntryWithoutProfileIs44BytesExactly)
{
    // 44 bytes: a 4-byte version and a 4-byte count, then 13 UTF-16 units (12 code characters plus
    // a line feed) making 26 bytes. The empty name's line feed adds 2, and the 8-byte time adds 8.
    const QByteArray bytes = SerialiseProfiles({Entry(QStringLiteral("Qw7RtPz3LmKa"))});
    EXPECT_EQ(bytes.size(), 44);
    EXPECT_EQ(bytes.toHex(' '), QByteArray("02 00 00 00 01 00 00 00 "
                                           "51 00 77 00 37 00 52 00 74 00 50 00 7a 00 33 00 4c 00 6d 00 4b 00 61 00 0a 00 "
                                           "0a 00 "
                                           "00 00 00 00 00 00 00 00"));

    // The same bytes reach the disk through the store.
    const QString dir = test::MakeTempDir(QStringLiteral("exact"));
    // The same entry saved through a real stores must produce byte for byte what SerialiseProfiles
    // returned.
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, {Entry(QStringLiteral("Qw7RtPz3LmKa"))});
    ASSERT_TRUE(stores.SaveProfiles());
    EXPECT_EQ(test::ReadFileBytes(dir + QStringLiteral("/KestrovaProfile.dat")), bytes);
}

TEST(ProfileFile, NamesAndTimesAreWrittenInUtf16AndLittleEndian)
{
    // The time 0x0102030405060708 appears with its bytes reversed, and -1 is written as eight 0xff
    // bytes. An empty name is still written as a bare line feed.
    const QByteArray bytes = SerialiseProfiles({Entry(QStringLiteral("a"), QStringLiteral("한"), 0x0102030405060708LL),
                                                Entry(QStringLiteral("b"), QString(), -1)});
    EXPECT_EQ(bytes.toHex(' '), QByteArray("02 00 00 00 02 00 00 00 "
                                           "61 00 0a 00 5c d5 0a 00 08 07 06 05 04 03 02 01 "
                                           "62 00 0a 00 0a 00 ff ff ff ff ff ff ff ff"));
}

// One input file with the records the reader must return for it. `name` also names the generated
// test.
struct ParseCase {
    const char *name;
    QByteArray bytes;
    std::vector<DenyListEntry> expected;
};

// Lets gtest print a failing case by its name instead of dumping its bytes.
void PrintTo(const ParseCase &c, std::ostream *out)
{
    *out << c.name;
}

class ProfileFileParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ProfileFileParse, ReadsRecordsAsTheProgramAlwaysHas)
{
    const ParseCase &c = GetParam();
    const std::vector<DenyListEntry> records = ParseProfiles(c.bytes);
    EXPECT_TRUE(SameRecords(records, c.expected)) << "got " << Describe(records) << "\nwant " << Describe(c.expected);
}

// kEmpty is what the reader returns for a record it starts past the end of the data.
const DenyListEntry kA = Entry(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("토론왕"), 1700000000);
const DenyListEntry kB = Entry(QStringLiteral("abc"), QStringLiteral("nick name"), 1);
const DenyListEntry kEmpty = Entry(QString());
const QString kLongCode = QString(100, QLatin1Char('c'));
// 300 copies of one Hangul character, long enough to show that no fixed line length is assumed.
const QString kLongName = QString(300, QChar(0xD55C));

// The count alone decides how many records are read: zero or negative gives none despite the data,
// a smaller count stops early, and the version is never checked. A count beyond the data yields
// one empty record and then stops; even 2147483647 gives just one. A cut record keeps whatever was
// read, and a missing time stays at the default.
INSTANTIATE_TEST_SUITE_P(Files, ProfileFileParse, testing::Values(
    ParseCase{"EmptyFile", QByteArray(), {}},
    ParseCase{"VersionOnly", QByteArray("\x02\0\0\0", 4), {}},
    ParseCase{"ShortCount", QByteArray("\x02\0\0\0\x01\0", 6), {}},
    ParseCase{"CountZero", RawProfileBytes(2, 0, {RecordOf(kA)}), {}},
    ParseCase{"NegativeCount", RawProfileBytes(2, -5, {RecordOf(kA)}), {}},
    ParseCase{"TwoRecords", RawProfileBytes(2, 2, {RecordOf(kA), RecordOf(kB)}), {kA, kB}},
    ParseCase{"CountBelowData", RawProfileBytes(2, 1, {RecordOf(kA), RecordOf(kB)}), {kA}},
    ParseCase{"VersionNotChecked", RawProfileBytes(7, 2, {RecordOf(kA), RecordOf(kB)}), {kA, kB}},
    ParseCase{"NegativeVersion", RawProfileBytes(-1, 1, {RecordOf(kA)}), {kA}},
    // The record after the last one reads nothing, hits the end and is still
    // passed on (empty); then the reading stops.
    ParseCase{"CountBeyondData", RawProfileBytes(2, 3, {RecordOf(kA), RecordOf(kB)}), {kA, kB, kEmpty}},
    ParseCase{"LargestCount", RawProfileBytes(2, 2147483647, {RecordOf(kA)}), {kA, kEmpty}},
    ParseCase{"EndInsideName", RawProfileBytes(2, 2, {{QStringLiteral("abc\n"), QStringLiteral("nic"), 0}}).chopped(8),
              {Entry(QStringLiteral("abc"), QStringLiteral("nic"))}},
    ParseCase{"EndInsideTime", RawProfileBytes(2, 2, {RecordOf(kA)}).chopped(3), {Entry(kA.code, kA.profileName)}},
    ParseCase{"OddByteAtTheEnd", RawProfileBytes(2, 2, {RecordOf(kA)}, QByteArray("A", 1)), {kA, kEmpty}},
    ParseCase{"NoLineFeedAnywhere", RawProfileBytes(2, 2, {{QStringLiteral("abcdef"), QString(), 0}}).chopped(8),
              {Entry(QStringLiteral("abcdef"))}},
    // Lines run to their line feed whatever their length: long names no
    // longer shift the records behind them.
    ParseCase{"LongLines", RawProfileBytes(2, 2, {{kLongCode + QLatin1Char('\n'), kLongName + QLatin1Char('\n'), 5}, RecordOf(kB)}),
              {Entry(kLongCode, kLongName, 5), kB}},
    ParseCase{"SeventyEightCharacters", RawProfileBytes(2, 2, {{QString(78, QLatin1Char('x')) + QLatin1Char('\n'), QStringLiteral("n\n"), 3}, RecordOf(kB)}),
              {Entry(QString(78, QLatin1Char('x')), QStringLiteral("n"), 3), kB}},
    ParseCase{"CarriageReturnKept", RawProfileBytes(2, 1, {{QStringLiteral("a\r\n"), QStringLiteral("n\r\n"), 0}}),
              {Entry(QStringLiteral("a\r"), QStringLiteral("n\r"))}}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(ProfileFile, LineFeedsInsideTextAreDroppedWhenWritten)
{
    // A line feed inside a name would end its line early and shift every
    // record behind it; the reader drops line feeds anyway.
    const std::deque<DenyListEntry> entries{Entry(QStringLiteral("a\nb"), QStringLiteral("two\nlines"), 9), kB};
    // A round trip through the writer and the reader. Line feeds inside the code and the name are
    // removed rather than kept.
    const std::vector<DenyListEntry> back = ParseProfiles(SerialiseProfiles(entries));
    EXPECT_TRUE(SameRecords(back, {Entry(QStringLiteral("ab"), QStringLiteral("twolines"), 9), kB})) << Describe(back);
}

TEST(ProfileFile, RandomBytesReadWithoutHarm)
{
    // A fixed seed, so every run feeds the same 200 inputs.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        // Lengths from 0 to 4095 bytes. The contents are filled just below, so no uninitialised
        // byte is parsed.
        QByteArray bytes(int(random() % 4096), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random());
        // On even rounds, bytes 4 to 7 become the largest positive 32-bit count in little-endian
        // order.
        if (round % 2 == 0 && bytes.size() >= 8)
            bytes[4] = bytes[5] = bytes[6] = '\xff', bytes[7] = '\x7f'; // a huge count
        const std::vector<DenyListEntry> records = ParseProfiles(bytes);
        // Every record but the last consumes at least two line feeds and a time.
        EXPECT_LE(qsizetype(records.size()), bytes.size() / 12 + 1);
    }
}

TEST(ProfileFile, MissingDirectoryAndPipeReadAsEmpty)
{
    const QString dir = test::MakeTempDir(QStringLiteral("odd"));
    // A missing file, a path that is a directory, and a FIFO with no writer all read as no
    // records.
    EXPECT_TRUE(ReadProfileFile(dir + QStringLiteral("/missing.dat")).empty());
    EXPECT_TRUE(ReadProfileFile(dir).empty());
    const QString pipe = dir + QStringLiteral("/pipe.dat");
    // The FIFO is made with mode 0600. Opening it for reading must not block the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(ReadProfileFile(pipe).empty()); // must not wait for a writer
}

// The records read are the caller's own: the codes the reader only lends
// while it looks them up are copied, so they outlive the bytes.
TEST(ProfileFile, ParsedRecordsOutliveTheirBytes)
{
    const std::deque<DenyListEntry> entries{Entry(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("이름"), 7),
                                            Entry(QStringLiteral("차단코드"), QString(), 0)};
    QByteArray bytes = SerialiseProfiles(entries);
    const std::vector<DenyListEntry> records = ParseProfiles(bytes);
    // Overwrites the buffer after parsing. The records must still hold their own text, not views
    // into these bytes.
    bytes.fill('x');
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].code, QStringLiteral("Qw7RtPz3LmKa"));
    EXPECT_EQ(records[0].profileName, QStringLiteral("이름"));
    EXPECT_EQ(records[1].code, QStringLiteral("차단코드"));
}

} // namespace
