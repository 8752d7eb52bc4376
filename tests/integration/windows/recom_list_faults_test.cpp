// The list window when its page misbehaves: a list page that cannot be
// loaded, and a list page with an embedded frame. The program's hosts point
// at a scripted loopback site.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "platform/hosts.h"
#include "scripted_site.h"
#include "side_windows_fixture.h"
#include "windows/recom_windows.h"
#include "windows/dlg_exp_recom.h"
#include "windows/dlg_new_recom.h"
#include "windows/exp1.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The site serves every host of the program, for the whole process.
class ScriptedSiteEnvironment : public ::testing::Environment {
public:
    // Runs once for the whole process; if listen fails the variables stay unset and every test
    // fails its SetUp assertion.
    void SetUp() override
    {
        site = std::make_unique<ScriptedSite>();
        if (!site->listen())
            return;
        const QByteArray base = site->baseUrl().toUtf8();
        qputenv("KESTROVA_MAKER_URL", base);
        qputenv("KESTROVA_PORTAL_HOME_URL", base + "/portal.html");
        // Unlike the other variables, the forum host is host and port without a scheme.
        qputenv("KESTROVA_FORUM_HOST", "127.0.0.1:" + QByteArray::number(site->port()));
        qputenv("KESTROVA_BOARD_SERVER_URL", base + "/");
        qputenv("KESTROVA_PLAYER_POPUP_PREFIX", base + "/opentv/opentv_pop.asp?");
    }
    void TearDown() override { site.reset(); }
    std::unique_ptr<ScriptedSite> site;
};

// Registered during static initialisation so gtest, which takes ownership, sets it up before any
// test; the kept pointer reaches the site.
ScriptedSiteEnvironment *const g_site =
    static_cast<ScriptedSiteEnvironment *>(::testing::AddGlobalTestEnvironment(new ScriptedSiteEnvironment));

class RecomListFaultsTest : public SideWindowsTest {
protected:
    void SetUp() override
    {
        // Dropping is switched off before the base fixture's SetUp, so one test's setting does not
        // carry into the next.
        ASSERT_TRUE(g_site->site && g_site->site->port() > 0);
        site().setDropListPage(false);
        SideWindowsTest::SetUp();
    }
    ScriptedSite &site() { return *g_site->site; }
};

TEST_F(RecomListFaultsTest, ListPageThatCannotLoadLeavesTheTabAloneAndLoadsOnALaterRefresh)
{
    // From here list-page connections are closed unanswered, so the list browser's load fails.
    site().setDropListPage(true);
    const QString tabUrl = view->GetLocationURL();
    QSignalSpy tabStarts(PageOf(view), &QWebEnginePage::loadStarted);
    ToggleRecom();
    ASSERT_NE(list(), nullptr);
    CExp1 *browser = list()->browser();
    // The failed load completes with the address that failed.
    ASSERT_TRUE(WaitForDocument(browser, [](const QString &url) { return url == RecomListUrl(); }));
    EXPECT_GE(site().count(QStringLiteral("/tolva/BestArticleSmall.php")), 1);

    // The test drives the list's clock by hand; the later jump of 100000 is what makes the second
    // hover a due refresh.
    quint32 now = 5000000;
    list()->SetTickSource([&now] { return now; });
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitFor([&] { return list()->isVisible(); }));
    EXPECT_TRUE(frame->recomWindows().isListShown());
    ASSERT_TRUE(WaitForDocument(browser, [](const QString &url) { return url == RecomListUrl(); }));
    EXPECT_EQ(view->GetLocationURL(), tabUrl);
    // The spy on the tab's page counts load starts; zero shows the failed list load never spilled
    // into the tab.
    EXPECT_EQ(tabStarts.count(), 0) << "the error page must not reach the tab";
    ASSERT_TRUE(MoveOverFrame());
    ASSERT_TRUE(WaitFor([&] { return !list()->isVisible(); }));

    // The server is back: the next due refresh shows the page.
    site().setDropListPage(false);
    now += 100000;
    ASSERT_TRUE(HoverTag(tagOf(view)));
    ASSERT_TRUE(WaitFor([&] {
        // "list" is the title the site gives the list page, so this holds only once a real page,
        // not an error page, has loaded.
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
    // A request for the frame shows the list page's iframe was fetched.
    ASSERT_TRUE(WaitFor([&] { return site().count(QStringLiteral("/frame.html")) >= 1; }));
    ASSERT_TRUE(WaitFor([&] {
        // Reads the iframe's text through script; "inside" is the frame page's paragraph, so the
        // frame loaded inside the list browser.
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
    ASSERT_TRUE(WaitFor([&] { return list()->isVisible(); }));
    // The link goes to /article.html; it must load in the tab and hide the list, leaving the list
    // at its own address.
    EvaluateInPage(browser, QStringLiteral("document.getElementById('out').click()"));
    const QString article = site().baseUrl() + QStringLiteral("/article.html");
    ASSERT_TRUE(WaitForDocument(view, [&](const QString &url) { return url == article; }));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(browser->GetLocationURL(), RecomListUrl());
}

} // namespace
