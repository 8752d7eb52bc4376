// The temporary page's program address and its real file.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "temp_page_address.h"

using namespace kestrova::web;

namespace {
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
        if (c.expected.isEmpty())
            EXPECT_NE(url.toString(), QStringLiteral("file:///tmp/kestrova-1234/Temp.html")) << c.address.toStdString();
        else
            EXPECT_EQ(url.toString(), c.expected) << c.address.toStdString();
    }
    EXPECT_FALSE(ToEngineUrl(QString(), kTemp).isValid());
    EXPECT_FALSE(ToEngineUrl(QStringLiteral("   "), kTemp).isValid());
}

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
        EXPECT_EQ(ToProgramUrl(c.engineUrl, kTemp), c.expected) << c.engineUrl.toStdString();
    }
    const QString shown = ToProgramUrl(QUrl::fromLocalFile(kTemp.filePath), kTemp);
    EXPECT_TRUE(shown.contains(QStringLiteral("C:\\Temp.html")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Temp.html")));
}
