// The rewritten list page: the program says "file://C:\Temp.html", the engine
// loads the file in the private temporary directory, and the program only ever
// sees its own address back. The local page gets no access to other local files.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QWebEngineView>

#include "platform/data_paths.h"
#include "test_environment.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

void WriteTempPage(const QByteArray &html)
{
    ASSERT_TRUE(WriteFileBytes(kestrova::TempPagePath(), html));
}

} // namespace

TEST_F(WebTest, TempPageAddressIsMappedBothWays)
{
    const QString address = kestrova::TempPageUrl();
    ASSERT_EQ(address, QStringLiteral("file://C:\\Temp.html"));
    WriteTempPage(Page(QStringLiteral("<a href=\"http://tolva.localhost/gaia/do/debate/read?bbsId=D1&articleId=7\">"
                                      "제목</a> 게시판 리스트"),
                       {}, QString()));
    ASSERT_TRUE(view->loadAndWait(address));
    ASSERT_EQ(view->completions.size(), 1);
    EXPECT_EQ(view->completions[0].url, address);
    EXPECT_TRUE(view->completions[0].url.contains(QStringLiteral("C:\\Temp.html")));
    EXPECT_TRUE(view->completions[0].innerHtml.contains(QStringLiteral("게시판 리스트")));
    EXPECT_TRUE(view->completions[0].innerHtml.contains(
        QStringLiteral("<A href=\"http://tolva.localhost/gaia/do/debate/read?bbsId=D1&amp;articleId=7\">제목</A>")));
    EXPECT_EQ(view->GetLocationURL(), address);
    EXPECT_EQ(view->GetHtmlDocument()->Url(), address);
    ASSERT_FALSE(view->navigations.isEmpty());
    EXPECT_EQ(view->navigations[0].url, address);
    EXPECT_TRUE(view->navigateCompletes.contains(address));
    // The real place of the file shows nowhere.
    const QString realDir = QFileInfo(kestrova::TempPagePath()).absolutePath();
    auto leaks = [&](const QStringList &texts) {
        for (const QString &t : texts)
            if (t.contains(realDir))
                return true;
        return false;
    };
    EXPECT_FALSE(leaks(view->statusTexts)) << view->statusTexts.join(u'|').toStdString();
    EXPECT_FALSE(leaks(view->titles)) << view->titles.join(u'|').toStdString();
    EXPECT_FALSE(view->GetLocationName().contains(realDir));

    // Reloading the page reads the file again.
    WriteTempPage(Page(QStringLiteral("두 번째")));
    view->Refresh();
    ASSERT_TRUE(view->waitForCompletions(2));
    EXPECT_EQ(view->completions[1].url, address);
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("두 번째"));

    // Away and back: the page comes back under its own address, and no
    // other name of it (the engine's content address) reaches the program.
    server.setPage(QStringLiteral("/away"), Page(QStringLiteral("다른 곳")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/away"))));
    view->GoBack();
    ASSERT_TRUE(view->waitForCompletions(4));
    EXPECT_EQ(view->completions[3].url, address);
    EXPECT_EQ(view->GetLocationURL(), address);
    EXPECT_EQ(view->GetHtmlDocument()->RenderedText(), QStringLiteral("두 번째"));
    auto named = [](const QStringList &texts) {
        return std::any_of(texts.begin(), texts.end(), [](const QString &t) { return t.contains(QLatin1String("data:")); });
    };
    QStringList navigated;
    for (const auto &n : view->navigations)
        navigated << n.url;
    EXPECT_FALSE(named(navigated)) << navigated.join(u'|').toStdString();
    EXPECT_FALSE(named(view->statusTexts)) << view->statusTexts.join(u'|').toStdString();
    EXPECT_FALSE(named(view->titles)) << view->titles.join(u'|').toStdString();
}

// A page of the program's own text asked for right after the temporary page
// supersedes it, and stands at its own address, not the temporary page's.
TEST_F(WebTest, AContentPageRightAfterTheTempPageIsNotTakenForIt)
{
    WriteTempPage(Page(QStringLiteral("목록")));
    const QString base = server.url(QStringLiteral("/gaia/do/debate/list?bbsId=D1"));
    view->Navigate2(kestrova::TempPageUrl());
    view->LoadHtml(QStringLiteral("<html><body>안내</body></html>"), base);
    ASSERT_TRUE(WaitUntil([&] {
        return !view->completions.isEmpty() && view->GetHtmlDocument()
            && view->GetHtmlDocument()->RenderedText() == QStringLiteral("안내");
    }, 15000));
    EXPECT_EQ(view->completions.last().url, base);
    EXPECT_EQ(view->GetLocationURL(), base);
    // The program is not told of the temporary page for the later one.
    ASSERT_FALSE(view->navigations.isEmpty());
    EXPECT_NE(view->navigations.last().url, kestrova::TempPageUrl());
}

TEST_F(WebTest, TempPageCannotReadOtherLocalFiles)
{
    const QString secretPath = QFileInfo(kestrova::TempPagePath()).absolutePath() + QStringLiteral("/secret.txt");
    ASSERT_TRUE(WriteFileBytes(secretPath, "TOP-SECRET"));
    const QString secretUrl = QUrl::fromLocalFile(secretPath).toString();
    WriteTempPage(Page(QStringLiteral("<p id=out>waiting</p>"),
                       QStringLiteral("<script>"
                                      "function put(t) { document.getElementById('out').textContent = t; }"
                                      "addEventListener('load', function () {"
                                      "  try {"
                                      "    var x = new XMLHttpRequest();"
                                      "    x.onload = function () { put('read:' + x.responseText); };"
                                      "    x.onerror = function () { put('blocked'); };"
                                      "    x.open('GET', '%1'); x.send();"
                                      "  } catch (e) { put('blocked'); }"
                                      "});</script>")
                           .arg(secretUrl)));
    ASSERT_TRUE(view->loadAndWait(kestrova::TempPageUrl()));
    DocumentSnapshot live;
    ASSERT_TRUE(WaitUntil([&] {
        live = FreshSnapshot(*view);
        return !live.innerHtml.contains(QStringLiteral("waiting"));
    }));
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("<P id=out>blocked</P>"))) << live.innerHtml.toStdString();
    EXPECT_FALSE(live.innerHtml.contains(QStringLiteral("TOP-SECRET")));
}
