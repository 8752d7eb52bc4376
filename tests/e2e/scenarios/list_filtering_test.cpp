// Scenarios: a board list with denied authors, rewritten before it shows
// (greyed, or white with WholeWhite, and fetched anew on reload), and the same
// list filtered after it loads when UseWebFilter is on.
#include <QSet>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

// Two authors of page 1 of the free board: one wrote a title with "<" and
// ">", the other wrote an article not in the recommended-best list.
const QStringList kDenied = {QStringLiteral("K8724j13uI8D"), QStringLiteral("nnz0QJWsU7kW")};

class E2eListFiltering : public E2eTest {
protected:
    // The rows of page 1 of the free board with their authors.
    static QList<const tolva::Article *> pageOneRows()
    {
        const tolva::Board *board = forum().board(tolva::ids::kFreeBoard);
        const auto rows = forum().pageRows(*board, 1);
        return QList<const tolva::Article *>(rows.begin(), rows.end());
    }

    // Waits for the full list on the tab's page and checks every title's
    // colour: `deniedColor` for the denied authors' rows, the page's own
    // colour (neither grey nor white) for the others.
    void expectTitles(DevToolsPage &page, const QString &deniedColor)
    {
        QMap<int, QJsonObject> titles;
        const QList<const tolva::Article *> rows = pageOneRows();
        // Wait until the marks are in (the rewrite marks before loading; the
        // filter after): every denied row drawn in the expected colour.
        const bool settled = WaitUntil(
            [&] {
                titles = TitlesById(page.evaluate(ListTitlesProbe()));
                if (titles.size() != rows.size())
                    return false;
                for (const tolva::Article *a : rows)
                    if (kDenied.contains(code(*a)) && titles.value(a->id).value(QLatin1String("color")) != deniedColor)
                        return false;
                return true;
            });
        EXPECT_TRUE(settled) << "the denied titles did not turn " << deniedColor.toStdString();
        ASSERT_EQ(titles.size(), rows.size());
        int denied = 0;
        for (const tolva::Article *a : rows) {
            const QJsonObject t = titles.value(a->id);
            const QString color = t.value(QLatin1String("color")).toString();
            SCOPED_TRACE(QStringLiteral("article %1 by %2: %3").arg(a->id).arg(code(*a), color).toStdString());
            EXPECT_EQ(t.value(QLatin1String("background")).toString(), kWhite);
            if (kDenied.contains(code(*a))) {
                ++denied;
                EXPECT_EQ(color, deniedColor);
            } else {
                EXPECT_NE(color, kGrey);
                EXPECT_NE(color, kWhite);
            }
        }
        EXPECT_EQ(denied, 4) << "page 1 holds two articles of each denied author";
    }
};

TEST_F(E2eListFiltering, RewrittenListGreysDeniedTitlesWhiteWithWholeWhiteAndReloadRewritesAgain)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.start(), QString());
    ASSERT_TRUE(s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); }));
    for (const QString &c : kDenied)
        ASSERT_NO_FATAL_FAILURE(addDenyCodeThroughRibbon(c));

    // The built-in site "자토방": the list is fetched, rewritten and shown at its own address.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("자토방")));
    auto page = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(page) << "the tab did not show the list";
    ASSERT_TRUE(s.waitForScript(*page, RewrittenListProbe())) << "the list shown is not the rewrite";
    EXPECT_TRUE(WaitUntil([&] { return s.addressText() == freeBoardListUrl(); }))
        << "address box: " << s.addressText().value_or(QString()).toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTitles(*page, kGrey));
    s.screenshot(QStringLiteral("list-denied-grey"));

    // WholeWhite: a page already shown keeps its colours; the reload fetches
    // and rewrites the list again, now in white.
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("차단시 글씨 흰색")));
    ASSERT_TRUE(WaitUntil([&] { return ReadWorkspaceSettings(s.configHome()).value(QStringLiteral("WholeWhite")) == 1; }));
    const QMap<int, QJsonObject> before = TitlesById(page->evaluate(ListTitlesProbe()));
    EXPECT_EQ(before.value(100298).value(QLatin1String("color")).toString(), kGrey);
    // The reload is seen by the tab leaving the page it shows: mark the document first.
    ASSERT_TRUE(page->evaluate(QStringLiteral("window.__e2eOld = true")).toBool());
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("새로 고침")));
    ASSERT_TRUE(s.waitForScript(*page, QStringLiteral("window.__e2eOld !== true && document.readyState === 'complete'")));
    auto reloaded = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(reloaded);
    ASSERT_TRUE(s.waitForScript(*reloaded, RewrittenListProbe()));
    ASSERT_NO_FATAL_FAILURE(expectTitles(*reloaded, kWhite));
    EXPECT_EQ(s.addressText().value_or(QString()), freeBoardListUrl());
    s.screenshot(QStringLiteral("list-denied-white"));
}

// The forum's login sends the reader on to the list by a refresh: the list is
// taken over like one opened by hand, and the tab ends on the rewritten page.
TEST_F(E2eListFiltering, ALoginThatRefreshesToTheListEndsOnTheRewrittenList)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), kDenied));
    ASSERT_EQ(s.launch(), QString());
    const QString list = s.forum().forumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=D003");
    ASSERT_TRUE(s.typeAddress(s.forum().forumBaseUrl() + QStringLiteral("/login?user=%ED%86%A0%EB%A1%A0%EC%99%95")));
    auto page = s.waitForPage([&](const QString &url) { return url == list; });
    ASSERT_TRUE(page) << "the tab did not end on the list";
    ASSERT_TRUE(s.waitForScript(*page, RewrittenListProbe())) << "the list shown is not the rewrite";
    EXPECT_TRUE(WaitUntil([&] { return s.addressText() == list; }))
        << "address box: " << s.addressText().value_or(QString()).toStdString();
    ASSERT_NO_FATAL_FAILURE(expectTitles(*page, kGrey));
    s.screenshot(QStringLiteral("login-refresh-list"));
}

TEST_F(E2eListFiltering, WithTheWebFilterTheListLoadsFromTheForumAndIsMarkedInTheDocument)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    ASSERT_TRUE(WriteWorkspaceSettings(s.configHome(), {{QStringLiteral("UseWebFilter"), 1}}));
    ASSERT_TRUE(WriteDenyListFile(s.dataDir(), kDenied));
    ASSERT_EQ(s.launch(), QString());

    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("자토방")));
    auto page = s.waitForPage([&](const QString &url) { return url == freeBoardListUrl(); });
    ASSERT_TRUE(page) << "the list did not load from the forum";
    // The forum's own page, not a rewrite of it, marked in the document.
    ASSERT_TRUE(s.waitForScript(*page, ForumWrittenListProbe()));
    ASSERT_NO_FATAL_FAILURE(expectTitles(*page, kGrey));
    EXPECT_EQ(s.addressText().value_or(QString()), freeBoardListUrl());
    s.screenshot(QStringLiteral("web-filter-list"));
}

} // namespace
} // namespace kestrova::e2e
