// The shared cookie jar's browser rules.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QThread>

#include "net/cookie_jar.h"

namespace kestrova {
namespace {

// The jar is reached through shared(), so cookies left by one test would leak into the next.
// Clearing on both sides of every test prevents that.
class CookieJarTest : public testing::Test {
protected:
    void SetUp() override { CookieJar::shared().clear(); }
    void TearDown() override { CookieJar::shared().clear(); }

    // Names are sorted so the expectations do not depend on the order the jar returns cookies in.
    static QStringList NamesFor(const QString &url)
    {
        QStringList names;
        for (const QNetworkCookie &c : CookieJar::shared().cookiesForUrl(QUrl(url)))
            names << QString::fromLatin1(c.name());
        names.sort();
        return names;
    }

    // Every cookie gets the value "v". An empty domain leaves the cookie host-only, so it needs an
    // origin URL to be placed.
    static QNetworkCookie Cookie(const char *name, const QString &domain = {}, const QString &path = "/")
    {
        QNetworkCookie c(name, "v");
        c.setDomain(domain);
        c.setPath(path);
        return c;
    }
};

// Checked by host, path, scheme and expiry. "hostonly" reaches bbs.tolva.localhost but not
// tolva.localhost. "pathed" appears only under /gaia. "secure" appears only over https. The
// day-old cookie never appears, while the one expiring tomorrow does.
TEST_F(CookieJarTest, DomainPathSecureAndExpiryDecide)
{
    auto &jar = CookieJar::shared();
    jar.insertCookie(Cookie("hostonly"), QUrl("http://bbs.tolva.localhost/"));
    jar.insertCookie(Cookie("domain", ".tolva.localhost"));
    jar.insertCookie(Cookie("pathed", ".tolva.localhost", "/gaia"));
    QNetworkCookie secure = Cookie("secure", ".tolva.localhost");
    secure.setSecure(true);
    jar.insertCookie(secure);
    QNetworkCookie old = Cookie("expired", ".tolva.localhost");
    old.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(-1));
    jar.insertCookie(old);
    QNetworkCookie later = Cookie("persistent", ".tolva.localhost");
    later.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    jar.insertCookie(later);
    jar.insertCookie(Cookie("other", ".other.localhost"));

    EXPECT_EQ(NamesFor("http://bbs.tolva.localhost/"), QStringList({"domain", "hostonly", "persistent"}));
    EXPECT_EQ(NamesFor("http://bbs.tolva.localhost/gaia/do/debate/read"),
              QStringList({"domain", "hostonly", "pathed", "persistent"}));
    // /gaiax does not get "pathed", because a cookie path matches only whole segments, not any
    // string prefix.
    EXPECT_EQ(NamesFor("https://bbs.tolva.localhost/gaiax"), QStringList({"domain", "hostonly", "persistent", "secure"}));
    EXPECT_EQ(NamesFor("http://tolva.localhost/"), QStringList({"domain", "persistent"}));
    EXPECT_EQ(NamesFor("http://x.other.localhost/"), QStringList({"other"}));
    EXPECT_TRUE(NamesFor("http://elsewhere.localhost/").isEmpty());
}

// The same name, domain and path replaces the earlier cookie. Deletion matches on that identity
// even though the deleting cookie carries "v" rather than "two".
TEST_F(CookieJarTest, EngineUpdatesAndDeletesReplaceByIdentity)
{
    auto &jar = CookieJar::shared();
    const QUrl origin("http://bbs.tolva.localhost/");
    QNetworkCookie c = Cookie("sid");
    c.setValue("one");
    jar.insertCookie(c, origin);
    c.setValue("two");
    jar.insertCookie(c, origin);
    auto cookies = jar.cookiesForUrl(origin);
    ASSERT_EQ(cookies.size(), 1);
    EXPECT_EQ(cookies[0].value(), "two");

    jar.deleteCookie(Cookie("sid"), origin);
    EXPECT_TRUE(jar.cookiesForUrl(origin).isEmpty());

    // A cookie that has no domain and no origin cannot be placed: ignored.
    jar.insertCookie(Cookie("nowhere"));
    EXPECT_TRUE(jar.cookiesForUrl(origin).isEmpty());
}

// Of the five lines, only a and b are kept. The Domain not matching the response host, the line
// without "=", and Max-Age=0 each keep nothing. HttpOnly does not hide b from cookiesForUrl.
TEST_F(CookieJarTest, SetCookieLinesOfAResponse)
{
    auto &jar = CookieJar::shared();
    const QUrl url("http://bbs.tolva.localhost/gaia/do/debate/list?bbsId=D1");
    jar.setCookiesFromResponse({"a=1; Path=/", "b=2; Path=/gaia; HttpOnly", "c=3; Domain=elsewhere.localhost",
                                "garbage without equals", "d=4; Max-Age=0"},
                               url);
    EXPECT_EQ(NamesFor("http://bbs.tolva.localhost/gaia/x"), QStringList({"a", "b"}));
    // An expired Set-Cookie removes the cookie it names.
    jar.setCookiesFromResponse({"a=1; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}, url);
    EXPECT_EQ(NamesFor("http://bbs.tolva.localhost/gaia/x"), QStringList({"b"}));
}

// One thread inserts 500 times while this thread reads. The writer cycles through 50 names, and
// repeats replace earlier cookies, so exactly 50 remain. The thread is waited for before it is
// deleted.
TEST_F(CookieJarTest, SharedBetweenThreads)
{
    auto &jar = CookieJar::shared();
    const QUrl origin("http://bbs.tolva.localhost/");
    QThread *writer = QThread::create([&] {
        for (int i = 0; i < 500; ++i)
            jar.insertCookie(QNetworkCookie("n" + QByteArray::number(i % 50), "v"), origin);
    });
    writer->start();
    for (int i = 0; i < 500; ++i)
        jar.cookiesForUrl(origin);
    writer->wait();
    delete writer;
    EXPECT_EQ(jar.cookiesForUrl(origin).size(), 50);
}

} // namespace
} // namespace kestrova
