// The engine's cookies reach the program's own cookie jar, and their removal too.
#include <QNetworkCookie>

#include "net/cookie_jar.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// Looks up cookies the shared jar would send to url; an empty value matches any value, so
// JarHas(home, "sid") is true for sid=abc123 and for any other sid.
bool JarHas(const QString &url, const QByteArray &name, const QByteArray &value = {})
{
    for (const QNetworkCookie &c : kestrova::CookieJar::shared().cookiesForUrl(QUrl(url)))
        if (c.name() == name && (value.isEmpty() || c.value() == value))
            return true;
    return false;
}

} // namespace

TEST_F(WebTest, EngineCookiesAreMirroredIntoTheProgramsJar)
{
    server.setPage(QStringLiteral("/login"),
                   Page(QStringLiteral("<script>document.cookie = 'sid=abc123; path=/';</script>logged in")));
    server.setPage(QStringLiteral("/logout"),
                   Page(QStringLiteral("<script>document.cookie = 'sid=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT';"
                                       "</script>logged out")));
    const QString home = server.url(QStringLiteral("/"));
    // The jar must start without sid, or the later checks would prove nothing.
    EXPECT_FALSE(JarHas(home, "sid"));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/login"))));
    // The mirror into the jar may lag the load's completion, so the jar is polled rather than
    // checked once.
    ASSERT_TRUE(WaitUntil([&] { return JarHas(home, "sid", "abc123"); }));
    EXPECT_FALSE(JarHas(server.url(QStringLiteral("/"), QStringLiteral("other.localhost")), "sid"))
        << "a host-only cookie stays with its host";
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/logout"))));
    // Logout overwrites sid with an expiry in 1970, which deletes it in the engine; the jar must
    // lose it too, again after a possible delay.
    ASSERT_TRUE(WaitUntil([&] { return !JarHas(home, "sid"); }));
}
