// The temporary page's two names: the program's address, and the marked
// content address the engine reports for the page it shows at the list's
// address.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qstring_printer.h"

#include "temp_page_address.h"
#include "temp_page_loads.h"

using namespace kestrova::web;

namespace {

// The program-side address in the backslash form, and the file that actually holds the page.
const TempPageAddress kTemp{QStringLiteral("file://C:\\Temp.html"), QStringLiteral("/tmp/kestrova-1234/Temp.html")};

// The content address the engine makes of a page given as content.
QUrl ContentAddress(const QByteArray &page, const QByteArray &contentType)
{
    // The page is percent-encoded and joined to its content type as data:<type>,<bytes>, the form
    // ReadTempPageMark is tested against.
    return QUrl(QString::fromLatin1("data:" + contentType + ',' + page.toPercentEncoding()));
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened, was truncated and took every byte.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(WebTempPage, ProgramAddressIsRecognisedWithItsFragment)
{
    struct Case {
        QString address;
        bool temp;
        QString fragment;
    } cases[] = {
        {QStringLiteral("file://C:\\Temp.html"), true, QString()},
        {QStringLiteral("  FILE://c:\\temp.html "), true, QString()},
        {QStringLiteral("file://C:\\Temp.html#row3"), true, QStringLiteral("row3")},
        {QStringLiteral("file://C:\\Temp.htmlx"), false, QString()},
        {QStringLiteral("file:///tmp/kestrova-1234/Temp.html"), false, QString()},
        {QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D1"), false, QString()},
        {QString(), false, QString()},
    };
    for (const Case &c : cases) {
        // fragment starts as "unset" so a match must overwrite it, even with an empty fragment.
        QString fragment = QStringLiteral("unset");
        // Blanks around the address and letter case are ignored; any extra character after the
        // name, or the real file path as a file URL, is not the program address.
        EXPECT_EQ(IsTempPageProgramAddress(c.address, kTemp, &fragment), c.temp) << c.address.toStdString();
        if (c.temp) {
            EXPECT_EQ(fragment, c.fragment) << c.address.toStdString();
        }
    }
}

TEST(WebTempPage, OtherAddressesAreReadAsTyped)
{
    struct Case {
        QString address;
        QString expected;
    } cases[] = {
        {QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D1"),
         QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D1")},
        {QStringLiteral("tolva.localhost/read"), QStringLiteral("http://tolva.localhost/read")},
        {QStringLiteral("about:blank"), QStringLiteral("about:blank")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToEngineUrl(c.address).toString(), c.expected) << c.address.toStdString();
    // An empty or blank address gives an invalid URL.
    EXPECT_FALSE(ToEngineUrl(QString()).isValid());
    EXPECT_FALSE(ToEngineUrl(QStringLiteral("   ")).isValid());
}

// The mark rides in the content type of the address the engine makes, and
// nothing else in an address is taken for it.
TEST(WebTempPage, ContentAddressesTellTheirForm)
{
    // The page's own text contains the mark string, so a match on content rather than on the
    // content type would show in the cases below.
    const QByteArray page = QByteArrayLiteral("<html><body>목록 kestrova-page=content</body></html>");
    struct Case {
        const char *what;
        QUrl url;
        TempPageForm form;
        QString token;
    } cases[] = {
        {"content", ContentAddress(page, TempPageContentType(TempPageForm::Content)), TempPageForm::Content, {}},
        {"written", ContentAddress(WrittenPageShell(), TempPageContentType(TempPageForm::Written, QStringLiteral("ab12"))),
         TempPageForm::Written, QStringLiteral("ab12")},
        {"plain content of the program (a message page)", ContentAddress(page, TempPageContentType(TempPageForm::None)),
         TempPageForm::None, {}},
        {"the mark only in the page's text", ContentAddress(page, "text/html;charset=UTF-8"), TempPageForm::None, {}},
        {"a token that is no token", QUrl(QStringLiteral("data:text/html;kestrova-page=written-a%2Fb,x")),
         TempPageForm::None, {}},
        {"an empty token", QUrl(QStringLiteral("data:text/html;kestrova-page=written-,x")), TempPageForm::None, {}},
        {"another mark", QUrl(QStringLiteral("data:text/html;kestrova-page=other,x")), TempPageForm::None, {}},
        {"the list's own address", QUrl(QStringLiteral("http://bbs.tolva.localhost/gaia/do/debate/list?kestrova-page=content")),
         TempPageForm::None, {}},
        {"the old file", QUrl::fromLocalFile(kTemp.filePath), TempPageForm::None, {}},
    };
    for (const Case &c : cases) {
        const TempPageMark mark = ReadTempPageMark(c.url);
        EXPECT_EQ(mark.form, c.form) << c.what;
        EXPECT_EQ(mark.token, c.token) << c.what;
    }
}

// The engine writes every byte outside A-Z a-z 0-9 - . _ ~ as three
// characters and refuses addresses past 2 MiB.
TEST(WebTempPage, ContentAddressLimitCountsEncodedCharacters)
{
    const QByteArray type = TempPageContentType(TempPageForm::Content);
    // room is what 2 MiB leaves after "data:" (5), the content type and the comma; 'a' is encoded
    // as one character and '<' as three, so exactly room letters or room / 3 angle brackets fit.
    const qsizetype room = 2 * 1024 * 1024 - (5 + type.size() + 1);
    EXPECT_TRUE(FitsInContentAddress(QByteArray(room, 'a'), type));
    EXPECT_FALSE(FitsInContentAddress(QByteArray(room + 1, 'a'), type));
    EXPECT_TRUE(FitsInContentAddress(QByteArray(room / 3, '<'), type));
    EXPECT_FALSE(FitsInContentAddress(QByteArray(room / 3 + 1, '<'), type));
    // About 840 KiB of Hangul (three bytes each) does not fit; the same
    // number of bytes of plain ASCII text does.
    const QByteArray hangul = QStringLiteral("게시판 목록입니다").repeated(840 * 1024 / 25).toUtf8();
    ASSERT_GT(hangul.size(), 830 * 1024);
    EXPECT_FALSE(FitsInContentAddress(hangul, type));
    EXPECT_TRUE(FitsInContentAddress(QByteArray(hangul.size(), 'x'), type));
    // 60000 copies of two syllables are 360000 bytes, encoded as 1080000 characters, under the
    // limit.
    EXPECT_TRUE(FitsInContentAddress(QStringLiteral("목록").repeated(60000).toUtf8(), type));
}

TEST(WebTempPage, SmallPageGoesAsContentLargeOneIsWrittenFromItsCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TempPageAddress temp{kTemp.programUrl, dir.filePath(QStringLiteral("Temp.html"))};
    // Held by pointer so reset() below can show what destroying the loads removes.
    auto loads = std::make_unique<TempPageLoads>();
    // With no file, prepare gives an empty optional.
    EXPECT_FALSE(loads->prepare(temp)) << "a missing file";

    const QByteArray small = QByteArrayLiteral("<html><body>목록</body></html>");
    ASSERT_TRUE(WriteBytes(temp.filePath, small));
    // A small page goes as content: its bytes unchanged and a content type that reads as the
    // Content form.
    const std::optional<TempPageLoad> content = loads->prepare(temp);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->content, small);
    EXPECT_EQ(ReadTempPageMark(ContentAddress(content->content, content->contentType)).form, TempPageForm::Content);

    // Over 3 MiB of filler is too long for a content address, so prepare gives the fixed shell,
    // marked Written with a token, and keeps a copy of the file for that token.
    auto large = [](char fill) { return "<html><body>" + QByteArray(3 * 1024 * 1024, fill) + "</body></html>"; };
    ASSERT_TRUE(WriteBytes(temp.filePath, large('a')));
    const std::optional<TempPageLoad> shell = loads->prepare(temp);
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->content, WrittenPageShell());
    const TempPageMark first = ReadTempPageMark(ContentAddress(shell->content, shell->contentType));
    ASSERT_EQ(first.form, TempPageForm::Written);
    // writtenText returns the copy taken when prepare ran, not the file read anew.
    EXPECT_EQ(loads->writtenText(first.token, temp), large('a'));

    // A later rewrite leaves the written page's own copy as it was.
    ASSERT_TRUE(WriteBytes(temp.filePath, large('b')));
    EXPECT_EQ(loads->writtenText(first.token, temp), large('a'));

    // Past the newest few copies the oldest is gone; its page is then the
    // file as it is now.
    QStringList tokens;
    // Each prepare of the large file makes a new copy with a new token; kMaxCopies more of them
    // push the first one out.
    for (size_t i = 0; i < TempPageLoads::kMaxCopies; ++i) {
        const std::optional<TempPageLoad> more = loads->prepare(temp);
        ASSERT_TRUE(more);
        tokens << ReadTempPageMark(ContentAddress(more->content, more->contentType)).token;
    }
    tokens.removeDuplicates();
    EXPECT_EQ(tokens.size(), qsizetype(TempPageLoads::kMaxCopies));
    EXPECT_FALSE(tokens.contains(first.token));
    ASSERT_TRUE(WriteBytes(temp.filePath, large('c')));
    // A token whose copy was dropped gets the file as it is now, here the 'c' version.
    EXPECT_EQ(loads->writtenText(first.token, temp), large('c'));
    // The newest copy still holds the 'b' version the file had when it was taken.
    EXPECT_EQ(loads->writtenText(tokens.last(), temp), large('b'));

    // The copies go with the tab.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Temp-*.html")}, QDir::Files).size(),
              qsizetype(TempPageLoads::kMaxCopies));
    loads.reset();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("Temp-*.html")}, QDir::Files).isEmpty());
}

TEST(WebTempPage, FilePastTheLargestPageIsNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TempPageAddress temp{kTemp.programUrl, dir.filePath(QStringLiteral("Temp.html"))};
    TempPageLoads loads;
    // kMaxPageBytes is the largest size still read; one byte more and prepare gives nothing.
    ASSERT_TRUE(WriteBytes(temp.filePath, QByteArray(TempPageLoads::kMaxPageBytes, 'a')));
    EXPECT_TRUE(loads.prepare(temp));
    ASSERT_TRUE(WriteBytes(temp.filePath, QByteArray(TempPageLoads::kMaxPageBytes + 1, 'a')));
    EXPECT_FALSE(loads.prepare(temp));
}
