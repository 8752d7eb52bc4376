// Scenarios of plain browsing: a pop-up link opens a tab, right-button
// gestures go back and forward, and a favorite opens in the current tab.
#include <QDir>
#include <QFile>
#include <QUrl>

#include "e2e_fixture.h"

namespace kestrova::e2e {
namespace {

class E2eBrowsing : public E2eTest {
protected:
    QList<AccessibleNode> tabs()
    {
        QList<AccessibleNode> result;
        for (const AccessibleNode &n : m_session->widgets())
            if (n.role == QLatin1String("page tab") && n.shown())
                result << n;
        return result;
    }
    // The URL the DevTools endpoint lists for a target now.
    QString urlOf(const QString &targetId)
    {
        for (const DevToolsTarget &t : m_session->pages())
            if (t.id == targetId)
                return t.url;
        return {};
    }
    // A point inside the page area of the main window.
    QPoint pagePoint()
    {
        const QRect r = m_session->mainWindowRect();
        return QPoint(r.x() + r.width() / 2, r.y() + r.height() * 2 / 3);
    }
};

TEST_F(E2eBrowsing, APopUpLinkOpensANewTabAndGesturesGoBackAndForward)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.start(), QString());
    ASSERT_TRUE(s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); }));

    // The live site's home page links its player with target="_blank".
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("아프리카")));
    const QString liveHome = QUrl(s.forum().playerPopupPrefix()).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString() + QLatin1Char('/');
    auto live = s.waitForPage([&](const QString &url) { return url == liveHome; });
    ASSERT_TRUE(live) << liveHome.toStdString();
    const QString linkAt = QStringLiteral("(() => { const a = document.querySelector('a[target=_blank]'); if (!a) return null;"
                                          " const r = a.getBoundingClientRect(); return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()");
    ASSERT_TRUE(s.waitForScript(*live, QStringLiteral("!!document.querySelector('a[target=_blank]') && document.readyState === 'complete'")));
    const QJsonObject at = live->evaluate(linkAt).toObject();
    ASSERT_TRUE(live->click(QPointF(at.value(QLatin1String("x")).toDouble(), at.value(QLatin1String("y")).toDouble())));

    auto popup = s.waitForPage([](const QString &url) { return url.contains(QLatin1String("/opentv/opentv_pop.asp?")); });
    ASSERT_TRUE(popup) << "the pop-up did not open";
    EXPECT_EQ(s.pages().size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return tabs().size() == 2; })) << "pop-up not in a tab of its own";
    s.screenshot(QStringLiteral("popup-tab"));

    // In the new tab: a second page, then gestures move in its history.
    const QString front = s.forum().forumBaseUrl() + QLatin1Char('/');
    const QString popupUrl = urlOf(popup->targetId());
    ASSERT_TRUE(s.typeAddress(front));
    ASSERT_TRUE(WaitUntil([&] { return urlOf(popup->targetId()) == front; })) << urlOf(popup->targetId()).toStdString();
    ASSERT_TRUE(s.waitForScript(*popup, QStringLiteral("document.readyState === 'complete'")));

    const QPoint p = pagePoint();
    ASSERT_TRUE(s.x().drag(p, p - QPoint(80, 0), 3));
    EXPECT_TRUE(WaitUntil([&] { return urlOf(popup->targetId()) == popupUrl; }))
        << "back gesture: " << urlOf(popup->targetId()).toStdString();
    ASSERT_TRUE(s.x().drag(p, p + QPoint(80, 40), 3));
    EXPECT_TRUE(WaitUntil([&] { return urlOf(popup->targetId()) == front; }))
        << "forward gesture: " << urlOf(popup->targetId()).toStdString();
    EXPECT_EQ(s.pages().size(), 2);

    // Ctrl+N, with the page in front, makes a third tab on the portal's home page.
    s.focusMainWindow();
    ASSERT_TRUE(s.x().click(p));
    ASSERT_TRUE(s.x().key(QStringLiteral("ctrl+n")));
    EXPECT_TRUE(WaitUntil([&] { return tabs().size() == 3; })) << "Ctrl+N made no tab";
    EXPECT_TRUE(s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); }));
}

TEST_F(E2eBrowsing, AFavoriteOpensInTheCurrentTab)
{
    KestrovaSession &s = makeSession();
    ASSERT_EQ(s.prepare(), QString());
    const QString target = s.forum().forumBaseUrl() + QStringLiteral("/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003");
    auto writeShortcut = [](const QString &path, const QString &url) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n") > 0;
    };
    ASSERT_TRUE(writeShortcut(s.favoritesDir() + QStringLiteral("/자유토론 베스트.url"), target));
    ASSERT_EQ(s.launch(), QString());
    auto home = s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); });
    ASSERT_TRUE(home);

    // The favorites button opens its menu: a pop-up window of its own. Pop-up
    // menus are not in the accessibility tree, so the entry is chosen with the
    // keys, as a keyboard user would: the first entry, then Enter.
    const int windowsBefore = s.x().windowsOf(s.pid()).size();
    ASSERT_NO_FATAL_FAILURE(clickRibbon(QStringLiteral("즐겨찾기")));
    ASSERT_TRUE(WaitUntil([&] { return s.x().windowsOf(s.pid()).size() > windowsBefore; })) << "no menu";
    s.screenshot(QStringLiteral("favorites-menu"));
    ASSERT_TRUE(s.x().key(QStringLiteral("Down")));
    ASSERT_TRUE(s.x().key(QStringLiteral("Return")));

    EXPECT_TRUE(WaitUntil([&] {
        const QList<DevToolsTarget> pages = s.pages();
        return pages.size() == 1 && pages.first().id == home->targetId() && pages.first().url == target;
    })) << "the favorite did not open in the current tab";
    EXPECT_EQ(tabs().size(), 1);
}

} // namespace
} // namespace kestrova::e2e
