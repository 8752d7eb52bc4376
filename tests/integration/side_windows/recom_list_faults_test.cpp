// The list window when its page misbehaves: a list page that cannot be
// loaded, and a list page with an embedded frame. The program's hosts point
// at a loopback site of the test.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "platform/hosts.h"
#include "loopback_server.h"
#include "side_windows_fixture.h"
#include "side_windows/recom_windows.h"
#include "side_windows/dlg_exp_recom.h"
#include "side_windows/dlg_new_recom.h"
#include "side_windows/exp1.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

const QString kListPath = QStringLiteral("/tolva/BestArticleSmall.php");

QByteArray Html(const QByteArray &title, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body
        + "</body></html>";
}

// The list page with an embedded frame and a link out; when not answered,
// its connections close without a word.
LoopbackServer::Page ListPage(bool answered)
{
    LoopbackServer::Page page{Html("list", "<h4>list</h4><iframe id=\"inner\" src=\"/frame.html\"></iframe>"
                                           "<a id=\"out\" href=\"/article.html\">article</a>")};
    if (!answered)
        page.fault = LoopbackServer::Fault::Hangup;
    return page;
}

// The site serves every host of the program, for the whole process.
class SiteEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        site = std::make_unique<LoopbackServer>();
        if (!site->start())
            return;
        site->setPage(QStringLiteral("/frame.html"), Html("frame", "<p>inside</p>"));
        site->setFallback(LoopbackServer::Page{Html("page", "<p>page</p>")});
        const QByteArray base = site->url().toUtf8();
        qputenv("KESTROVA_MAKER_URL", base);
        qputenv("KESTROVA_PORTAL_HOME_URL", base + "/portal.html");
        qputenv("KESTROVA_FORUM_HOST", "127.0.0.1:" + QByteArray::number(site->port()));
        qputenv("KESTROVA_BOARD_SERVER_URL", base + "/");
        qputenv("KESTROVA_PLAYER_POPUP_PREFIX", base + "/opentv/opentv_pop.asp?");
    }
    void TearDown() override { site.reset(); }
    std::unique_ptr<LoopbackServer> site;
};

SiteEnvironment *const g_site =
    static_cast<SiteEnvironment *>(::testing::AddGlobalTestEnvironment(new SiteEnvironment));

class RecomListFaultsTest : public SideWindowsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_site->site && g_site->site->port() > 0);
        site().setPage(kListPath, ListPage(true));
        SideWindowsTest::SetUp();
    }
    LoopbackServer &site() { return *g_site->site; }
};

TEST_F(RecomListFaultsTest, ListPageThatCannotLoadLeavesTheTabAloneAndLoadsOnALaterRefresh)
{
    site().setPage(kListPath, ListPage(false));
    const QString tabUrl = view->GetLocationURL();
    QSignalSpy tabStarts(PageOf(view), &QWebEnginePage::loadStarted);
    ToggleRecom();
    ASSERT_NE(list(), nullptr);
    CExp1 *browser = list()->browser();
    // The failed load completes with the address that failed.
    ASSERT_TRUE(WaitForDocument(browser, [](const QString &url) { return url == RecomListUrl(); }));
    EXPECT_GE(site().requestCount(kListPath), 1);

    quint32 now = 5000000;
    list()->SetTickSource([&now] { return now; });
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
    EXPECT_TRUE(frame->recomWindows().isListShown());
    ASSERT_TRUE(WaitForDocument(browser, [](const QString &url) { return url == RecomListUrl(); }));
    EXPECT_EQ(view->GetLocationURL(), tabUrl);
    EXPECT_EQ(tabStarts.count(), 0) << "the error page must not reach the tab";
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(WaitUntil([&] { return !list()->isVisible(); }));

    // The server is back: the next due refresh shows the page.
    site().setPage(kListPath, ListPage(true));
    now += 100000;
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitUntil([&] {
        return browser->GetReadyState() == web::HtmlView::READYSTATE_COMPLETE && browser->GetLocationName() == "list";
    }));
    EXPECT_EQ(browser->GetLocationURL(), RecomListUrl());
    EXPECT_EQ(view->GetLocationURL(), tabUrl);
    EXPECT_EQ(tabStarts.count(), 0);
}

TEST_F(RecomListFaultsTest, EmbeddedFrameOfTheListPageLoadsInsideTheList)
{
    const QString tabUrl = view->GetLocationURL();
    QSignalSpy tabStarts(PageOf(view), &QWebEnginePage::loadStarted);
    ToggleRecom();
    ASSERT_NE(list(), nullptr);
    CExp1 *browser = list()->browser();
    ASSERT_TRUE(WaitUntil([&] { return site().requestCount(QStringLiteral("/frame.html")) >= 1; }));
    ASSERT_TRUE(WaitUntil([&] {
        return EvaluateInPage(browser, QStringLiteral("document.getElementById('inner').contentDocument.body"
                                                      ".textContent"))
                   .toString()
            == QStringLiteral("inside");
    }));
    EXPECT_EQ(browser->GetLocationURL(), RecomListUrl());
    EXPECT_EQ(tabStarts.count(), 0);
    EXPECT_EQ(view->GetLocationURL(), tabUrl);

    // A link out of the page still goes to the tab (the hover is not due for a refresh).
    list()->SetTickSource([] { return quint32(0); });
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitUntil([&] { return list()->isVisible(); }));
    EvaluateInPage(browser, QStringLiteral("document.getElementById('out').click()"));
    const QString article = site().url(QStringLiteral("/article.html"));
    ASSERT_TRUE(WaitForDocument(view, [&](const QString &url) { return url == article; }));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(browser->GetLocationURL(), RecomListUrl());
}

} // namespace
