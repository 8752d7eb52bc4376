// How ConnectUrl splits a narrow URL, case by case.
#include <gtest/gtest.h>

#include "net/url_parts.h"

namespace kestrova {
namespace {

struct SplitCase {
    const char *name;
    QByteArray url;
    QByteArray scheme;
    QByteArray user;
    QByteArray password;
    QByteArray host;
    int port;
    QByteArray path;
    int kind;
};

// Test names show the case's name, not its bytes.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class SplitUrlTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitUrlTest, SplitsIntoItsParts)
{
    const SplitCase &c = GetParam();
    const UrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
    EXPECT_EQ(parts.schemeKind, c.kind);
}

const QByteArray kLongHost(5000, 'h');

INSTANTIATE_TEST_SUITE_P(
    NetUrls, SplitUrlTest,
    testing::Values(
        SplitCase{"HttpWithRootPath", "http://bbs.example.com/", "http", "", "", "bbs.example.com", 80, "/", SchemeHttp},
        SplitCase{"HttpsWithoutPath", "https://secure.example.com", "https", "", "", "secure.example.com", 443, "/", SchemeHttps},
        SplitCase{"NoSchemePortAndQuery", "bbs.example.com:8080/gaia/do/debate/list?bbsId=D1&page=2", "http", "", "",
                  "bbs.example.com", 8080, "/gaia/do/debate/list?bbsId=D1&page=2", SchemeHttp},
        SplitCase{"FtpUserAndPassword", "ftp://anna:secret@files.example.com/pub", "ftp", "anna", "secret",
                  "files.example.com", 21, "/pub", SchemeFtp},
        SplitCase{"UserWithoutColon", "http://anna@host.example.com/x", "http", "", "", "host.example.com", 80, "/x", SchemeHttp},
        SplitCase{"UserPasswordAndPort", "http://u:p@h:81", "http", "u", "p", "h", 81, "/", SchemeHttp},
        SplitCase{"UnreadablePort", "http://host:abc/", "http", "", "", "host", 0, "/", SchemeHttp},
        SplitCase{"EmptyPort", "http://host:/x", "http", "", "", "host", 0, "/x", SchemeHttp},
        SplitCase{"PortWithTrailingText", "http://host:81x/", "http", "", "", "host", 81, "/", SchemeHttp},
        SplitCase{"PortPastIntRange", "http://host:99999999999/", "http", "", "", "host", 0, "/", SchemeHttp},
        SplitCase{"UnknownScheme", "gopher://host/", "gopher", "", "", "host", 80, "/", SchemeUnknown},
        SplitCase{"SchemeStartingWithHttp", "httpx://host/", "httpx", "", "", "host", 80, "/", SchemeHttp},
        SplitCase{"SchemeStartingWithHttps", "https2://host/", "https2", "", "", "host", 80, "/", SchemeHttps},
        SplitCase{"ColonWithoutSlash", "mailto:someone", "http", "", "", "mailto", 0, "/", SchemeHttp},
        SplitCase{"Empty", "", "http", "", "", "", 80, "/", SchemeHttp},
        SplitCase{"SchemeOnly", "http://", "http", "", "", "", 80, "/", SchemeHttp},
        SplitCase{"ColonSlashAtEnd", "x:/", "x", "", "", "", 80, "/", SchemeUnknown},
        SplitCase{"HugeHost", "http://" + kLongHost + "/p", "http", "", "", kLongHost, 80, "/p", SchemeHttp}),
    [](const testing::TestParamInfo<SplitCase> &info) { return info.param.name; });

TEST(DefaultPortTest, ByKind)
{
    EXPECT_EQ(DefaultPort(SchemeFtp), 21);
    EXPECT_EQ(DefaultPort(SchemeHttp), 80);
    EXPECT_EQ(DefaultPort(SchemeHttps), 443);
}

} // namespace
} // namespace kestrova
