// The engine's cookies reach the program's own cookie jar, and their removal
// too; the cookies of the program's own fetches reach the engine.
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "app/cookie_bridge.h"
#include "net/cookie_jar.h"
#include "net/fetch_page.h"
#include "net/w3_client.h"
#include "web_fixture.h"
#include "web_profile.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// The program mirrors its one profile at start-up; the tests' profile is that same one.
class CookieBridgeTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        kestrova::MirrorEngineCookies(SharedProfile());
    }
};

bool JarHas(const QString &url, const QByteArray &name, const QByteArray &value = {})
{
    for (const QNetworkCookie &c : kestrova::CookieJar::shared().cookiesForUrl(QUrl(url)))
        if (c.name() == name && (value.isEmpty() || c.value() == value))
            return true;
    return false;
}

} // namespace

TEST_F(CookieBridgeTest, EngineCookiesAreMirroredIntoTheProgramsJar)
{
    server.setPage(QStringLiteral("/login"),
                   Page(QStringLiteral("<script>document.cookie = 'sid=abc123; path=/';</script>logged in")));
    server.setPage(QStringLiteral("/logout"),
                   Page(QStringLiteral("<script>document.cookie = 'sid=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT';"
                                       "</script>logged out")));
    const QString home = server.url(QStringLiteral("/"));
    EXPECT_FALSE(JarHas(home, "sid"));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/login"))));
    ASSERT_TRUE(WaitUntil([&] { return JarHas(home, "sid", "abc123"); }));
    EXPECT_FALSE(JarHas(server.url(QStringLiteral("/"), QStringLiteral("other.localhost")), "sid"))
        << "a host-only cookie stays with its host";
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/logout"))));
    ASSERT_TRUE(WaitUntil([&] { return !JarHas(home, "sid"); }));
}

TEST_F(CookieBridgeTest, CookiesOfTheProgramsFetchesReachTheEngine)
{
    // The program's fetch goes to another server on the same host name:
    // cookies do not tell ports apart, so the page below sees them.
    LoopbackServer forum;
    ASSERT_TRUE(forum.start());
    LoopbackServer::Page login{"welcome"};
    login.headers = {{"Set-Cookie", "fetched=yes42; Path=/"}, {"Set-Cookie", "hidden=1; Path=/; HttpOnly"}};
    forum.setPage("/login", login);
    QWebEngineCookieStore *store = SharedProfile()->cookieStore();
    QStringList engineNames;
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, view.get(),
                     [&](const QNetworkCookie &c) { engineNames.append(QString::fromLatin1(c.name())); });

    kestrova::W3Client client;
    QByteArray body;
    ASSERT_TRUE(client.ConnectUrl(forum.url(QStringLiteral("/")).toUtf8()));
    ASSERT_TRUE(kestrova::FetchPage(client, "/login", kestrova::kNoByteLimit, body));
    client.Close();
    ASSERT_TRUE(WaitUntil([&] { return engineNames.contains("fetched") && engineNames.contains("hidden"); }));

    // The page's script sees the cookie; the HttpOnly one stays out of its reach.
    server.setPage(QStringLiteral("/show"),
                   Page(QStringLiteral("<script>document.title = 'cookies:' + document.cookie;</script>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/show"))));
    ASSERT_TRUE(WaitUntil([&] { return !view->titles.isEmpty() && view->titles.last().startsWith("cookies:"); }));
    EXPECT_EQ(view->titles.last(), QStringLiteral("cookies:fetched=yes42"));

    store->deleteAllCookies();
    kestrova::CookieJar::shared().clear();
}
