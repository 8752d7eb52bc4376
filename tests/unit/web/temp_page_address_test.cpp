// The temporary page's program address and its real file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "qstring_printer.h"

#include "temp_page_address.h"

using namespace kestrova::web;

namespace {
// Pairs the program-side address, written as a Windows-style file address, with the real file it
// stands for; both conversion tests use this pair.
const TempPageAddress kTemp{QStringLiteral("file://C:\\Temp.html"),
                            QStringLiteral("/tmp/kestrova-1234/Temp.html")};
}

TEST(WebTempPage, ProgramAddressLoadsTheFile)
{
    struct Case {
        QString address;
        QString expected; // the engine URL
    } cases[] = {
        {QStringLiteral("file://C:\\Temp.html"), QStringLiteral("file:///tmp/kestrova-1234/Temp.html")},
        {QStringLiteral("  FILE://c:\\temp.html "), QStringLiteral("file:///tmp/kestrova-1234/Temp.html")},
        {QStringLiteral("file://C:\\Temp.html#row3"), QStringLiteral("file:///tmp/kestrova-1234/Temp.html#row3")},
        {QStringLiteral("file://C:\\Temp.htmlx"), QString()}, // another file: not the temporary page
        {QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D1"),
         QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D1")},
        {QStringLiteral("tolva.localhost/read"), QStringLiteral("http://tolva.localhost/read")},
        {QStringLiteral("about:blank"), QStringLiteral("about:blank")},
    };
    for (const Case &c : cases) {
        const QUrl url = ToEngineUrl(c.address, kTemp);
        // For a non-matching address the test only requires that the result is not the temporary
        // file.
        if (c.expected.isEmpty())
            EXPECT_NE(url.toString(), QStringLiteral("file:///tmp/kestrova-1234/Temp.html")) << c.address.toStdString();
        else
            EXPECT_EQ(url.toString(), c.expected) << c.address.toStdString();
    }
    // Empty or all-blank input yields an invalid URL rather than a guessed one.
    EXPECT_FALSE(ToEngineUrl(QString(), kTemp).isValid());
    EXPECT_FALSE(ToEngineUrl(QStringLiteral("   "), kTemp).isValid());
}

// The reverse mapping: the real file, even reached through "./", is shown as the program address
// with its fragment kept, while other files and web pages are shown as they are.
TEST(WebTempPage, FileIsReportedAsProgramAddress)
{
    struct Case {
        QString engineUrl;
        QString expected;
    } cases[] = {
        {QStringLiteral("file:///tmp/kestrova-1234/Temp.html"), QStringLiteral("file://C:\\Temp.html")},
        {QStringLiteral("file:///tmp/kestrova-1234/./Temp.html#a"), QStringLiteral("file://C:\\Temp.html#a")},
        {QStringLiteral("file:///tmp/kestrova-1234/Other.html"), QStringLiteral("file:///tmp/kestrova-1234/Other.html")},
        {QStringLiteral("http://tolva.localhost/gaia/do/debate/read?bbsId=D1&articleId=5"),
         QStringLiteral("http://tolva.localhost/gaia/do/debate/read?bbsId=D1&articleId=5")},
        {QStringLiteral("about:blank"), QStringLiteral("about:blank")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ToProgramUrl(QUrl(c.engineUrl), kTemp), c.expected) << c.engineUrl.toStdString();
        // Both the QUrl and the QString overloads must agree for every case.
        EXPECT_EQ(ToProgramUrl(c.engineUrl, kTemp), c.expected) << c.engineUrl.toStdString();
    }
    // A URL built straight from the file path must also be shown as the program address.
    const QString shown = ToProgramUrl(QUrl::fromLocalFile(kTemp.filePath), kTemp);
    EXPECT_TRUE(shown.contains(QStringLiteral("C:\\Temp.html")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Temp.html")));
}

// The page goes to the engine as content only when it is the temporary
// file itself, without a fragment, and small enough to be carried as such.
TEST(WebTempPage, OnlyTheWholeFileWithinItsLimitGoesAsContent)
{
    // Uses a real directory so the reads hit an actual file, first before it exists.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TempPageAddress temp{QStringLiteral("file://C:\\Temp.html"), dir.filePath(QStringLiteral("Temp.html"))};
    const QUrl file = QUrl::fromLocalFile(temp.filePath);
    EXPECT_FALSE(ReadTempPageForLoad(file, temp)) << "a missing file";

    // Truncates on each call so every write replaces the whole file, and reports success only if
    // all bytes were written.
    auto write = [&](const QByteArray &bytes) {
        QFile f(temp.filePath);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    const QByteArray page = QByteArrayLiteral("<html><body>목록</body></html>");
    ASSERT_TRUE(write(page));
    EXPECT_EQ(ReadTempPageForLoad(file, temp).value_or(QByteArray()), page);
    // A path through "./" reaches the same file and is read as content too.
    EXPECT_EQ(ReadTempPageForLoad(QUrl::fromLocalFile(dir.filePath(QStringLiteral("./Temp.html"))), temp).value_or(QByteArray()),
              page);

    QUrl withFragment = file;
    withFragment.setFragment(QStringLiteral("row3"));
    EXPECT_FALSE(ReadTempPageForLoad(withFragment, temp)) << "a fragment keeps the file load";
    EXPECT_FALSE(ReadTempPageForLoad(QUrl::fromLocalFile(dir.filePath(QStringLiteral("Other.html"))), temp));
    EXPECT_FALSE(ReadTempPageForLoad(QUrl(QStringLiteral("http://tolva.localhost/gaia/do/debate/list")), temp));

    // The limit is inclusive: exactly 1048576 bytes is returned as content, and 1048577 bytes is
    // not.
    ASSERT_TRUE(write(QByteArray(1024 * 1024, 'a')));
    EXPECT_TRUE(ReadTempPageForLoad(file, temp)) << "1 MiB still goes as content";
    ASSERT_TRUE(write(QByteArray(1024 * 1024 + 1, 'a')));
    EXPECT_FALSE(ReadTempPageForLoad(file, temp)) << "a larger page is loaded as a file";
}
