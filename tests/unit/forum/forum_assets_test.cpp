// The forum's static files and pictures, the login box's answer and the
// request counts, without a server. Pictures are read back with Qt's decoders.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <fstream>
#include <set>

#include "demo_site.h"
#include "html_text.h"
#include "image_codec.h"
#include "site_assets.h"
#include "site_pictures.h"

namespace {

using tolva::PageRequest;
using tolva::PageResponse;
using tolva::Picture;

// A GET-style request with only host, the fixed port 18470 and path set; there are no params or
// cookies.
PageRequest Get(const std::string &host, const std::string &path)
{
    PageRequest r;
    r.host = host;
    r.port = 18470;
    r.path = path;
    return r;
}

// Returns the value of the first header whose name matches exactly, case included. A missing
// header and an empty one both come back as the empty string.
std::string Header(const PageResponse &r, const std::string &name)
{
    for (const auto &[key, value] : r.headers) {
        if (key == name)
            return value;
    }
    return {};
}

// Converting to ARGB32 makes pixel() return plain, non-premultiplied QRgb values for comparison. A
// failed decode yields a null image, whose zero size the assertions in ExpectSamePixels catch.
QImage Decode(const std::string &bytes, const char *format)
{
    return QImage::fromData(QByteArray::fromStdString(bytes), format).convertToFormat(QImage::Format_ARGB32);
}

// Every pixel of the decoded image as drawn (transparent pixels compare by alpha alone).
void ExpectSamePixels(const QImage &image, const Picture &picture)
{
    // A wrong size stops the check here, before the pixel loop could read outside the image.
    ASSERT_EQ(image.width(), picture.width);
    ASSERT_EQ(image.height(), picture.height);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Picture pixels are stored row by row with red in the top byte and alpha in the
            // lowest: 0x336699FF is red 0x33, green 0x66, blue 0x99, fully opaque.
            const uint32_t want = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            const QRgb got = image.pixel(x, y);
            // A pixel with alpha 0 passes on alpha alone, whatever colour the decoder gives it.
            const bool clear = (want & 0xFF) == 0;
            const bool same = clear ? qAlpha(got) == 0
                                    : qAlpha(got) == int(want & 0xFF) && qRed(got) == int(want >> 24)
                    && qGreen(got) == int((want >> 16) & 0xFF) && qBlue(got) == int((want >> 8) & 0xFF);
            // Mismatches are counted rather than each one failing, so a bad image reports a single
            // failure.
            wrong += same ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// One drawing is sent through all three encoders, then a partial alpha through PNG, then a palette
// too large for GIF.
TEST(ForumPictures, EncodersWriteFilesThatDecodeToTheSamePixels)
{
    // A picture with more pixels than one run of GIF literals between clear
    // codes, transparent and opaque colours, and a colour with partial alpha for PNG.
    Picture p(37, 23, 0);
    // Cells where (x + y) % 5 == 0 are transparent. Every other cell is opaque and takes one of
    // nine colours, 0x10203000 + k * 0x11110000 for k from 0 to 8. For example, x = 1, y = 0 gives
    // k = 7, which is 0x87973000 | 0xFF: red 0x87, green 0x97, blue 0x30.
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = (x + y) % 5 == 0 ? 0 : (0x10203000u + static_cast<uint32_t>((x * 7 + y * 3) % 9) * 0x11110000u) | 0xFF;
    }
    ExpectSamePixels(Decode(tolva::EncodePng(p), "PNG"), p);
    ExpectSamePixels(Decode(tolva::EncodeGif(p), "GIF"), p);
    ExpectSamePixels(Decode(tolva::EncodeIco(p), "ICO"), p);
    // The pixel at x = 1 has alpha 0x80. The partial alpha is checked through PNG only.
    Picture halfClear(4, 1, 0x336699FFu);
    halfClear.at(1, 0) = 0x33669980u;
    ExpectSamePixels(Decode(tolva::EncodePng(halfClear), "PNG"), halfClear);

    // The value x << 8 gives 300 distinct opaque colours, more than a GIF colour table's 256
    // entries, and the GIF encoder answers with no bytes.
    Picture tooMany(300, 1, 0);
    for (int x = 0; x < 300; ++x)
        tooMany.at(x, 0) = (static_cast<uint32_t>(x) << 8) | 0xFF;
    EXPECT_TRUE(tolva::EncodeGif(tooMany).empty());
}

TEST(ForumPictures, SiteFilesAreThePicturesTheyName)
{
    namespace pictures = tolva::pictures;
    struct Case {
        std::string path;
        const char *format;
        Picture picture;
    };
    const Case cases[] = {
        {std::string(tolva::kLogoPath), "PNG", pictures::Logo()},
        {std::string(tolva::kNewIconPath), "GIF", pictures::NewIcon()},
        {std::string(tolva::kReplyIconPath), "GIF", pictures::ReplyIcon()},
        {std::string(tolva::kFileIconPath), "PNG", pictures::FileIcon()},
        {"/img/bullet.gif", "GIF", pictures::Bullet()},
        {std::string(tolva::kPortalLogoPath), "PNG", pictures::PortalBadge()},
        {"/favicon.ico", "ICO", pictures::Favicon()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // The asset answer is optional; each path must be answered, and its body must decode to
        // the picture built in code.
        const auto r = tolva::AssetResponse(Get("tolva.localhost", c.path));
        ASSERT_TRUE(r);
        ExpectSamePixels(Decode(r->body, c.format), c.picture);
        // Something is drawn, and not everything.
        const auto opaque = std::count_if(c.picture.pixels.begin(), c.picture.pixels.end(), [](uint32_t px) { return (px & 0xFF) != 0; });
        EXPECT_GT(opaque, 0);
        EXPECT_TRUE(c.path == "/img/bullet.gif" || opaque < static_cast<long>(c.picture.pixels.size()));
    }
    // The logo's drawn size must match the published width and height constants.
    EXPECT_EQ(pictures::Logo().width, pictures::kLogoWidth);
    EXPECT_EQ(pictures::Logo().height, pictures::kLogoHeight);
}

TEST(ForumSiteAssets, EachPathAnswersWithItsTypeAndIsCachedByItsEtag)
{
    // Each served path paired with the exact Content-Type it must carry, charset included.
    const std::pair<std::string, std::string> files[] = {
        {"/css/tolva.css", "text/css; charset=utf-8"},
        {"/js/tolva.js", "application/javascript; charset=utf-8"},
        {"/img/logo.png", "image/png"},
        {"/img/icon_new.gif", "image/gif"},
        {"/img/icon_reply.gif", "image/gif"},
        {"/img/icon_file.png", "image/png"},
        {"/img/bullet.gif", "image/gif"},
        {"/img/portal_logo.png", "image/png"},
        {"/favicon.ico", "image/x-icon"},
    };
    std::set<std::string> etags;
    for (const auto &[path, type] : files) {
        SCOPED_TRACE(path);
        // The first fetch goes to portal.localhost and the revalidations below go to
        // tolva.localhost, so a tag issued for one host must also match on the other.
        const auto r = tolva::AssetResponse(Get("portal.localhost", path));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->contentType, type);
        EXPECT_FALSE(r->body.empty());
        EXPECT_EQ(Header(*r, "Cache-Control"), "public, max-age=86400");
        const std::string etag = Header(*r, "ETag");
        // 18 characters is a quoted tag of 16 characters, the same shape as the "0000000000000000"
        // tag used below.
        ASSERT_EQ(etag.size(), 18u);
        etags.insert(etag);
        // The exact tag, its weak W/ form, the tag inside a list, and "*" each get 304 with an
        // empty body that still carries the ETag.
        for (const std::string &sent : {etag, "W/" + etag, "\"other\", " + etag, std::string("*")}) {
            PageRequest again = Get("tolva.localhost", path);
            again.ifNoneMatch = sent;
            const auto cached = tolva::AssetResponse(again);
            EXPECT_EQ(cached->status, 304) << sent;
            EXPECT_TRUE(cached->body.empty());
            EXPECT_EQ(Header(*cached, "ETag"), etag);
        }
        // A list holding a different tag, and the real tag with "x" in front of it, matches
        // nothing, so the full file is sent.
        PageRequest changed = Get("tolva.localhost", path);
        changed.ifNoneMatch = "\"0000000000000000\", x" + etag;
        EXPECT_EQ(tolva::AssetResponse(changed)->status, 200);
    }
    // Each file has its own tag.
    EXPECT_EQ(etags.size(), std::size(files));
    // The files of forum/assets/ as built in.
    EXPECT_NE(tolva::AssetResponse(Get("tolva.localhost", "/css/tolva.css"))->body.find("ul.article_list {"), std::string::npos);
    const std::string script = tolva::AssetResponse(Get("tolva.localhost", "/js/tolva.js"))->body;
    for (const char *part : {"function searchSubmitForm(form)", "function goPage(pageNo)", "'/gaia/do/debate/memberState'"})
        EXPECT_NE(script.find(part), std::string::npos) << part;
    // An unknown file, a trailing slash, a different letter case and a bare directory all get no
    // asset answer at all, not a 404.
    for (const char *none : {"/img/none.png", "/css/tolva.css/", "/CSS/tolva.css", "/js/"})
        EXPECT_FALSE(tolva::AssetResponse(Get("tolva.localhost", none))) << none;

    // The font path is always answered: the system font file is served when it exists, and 404 is
    // returned when it does not.
    const auto font = tolva::AssetResponse(Get("tolva.localhost", std::string(tolva::kFontPath)));
    ASSERT_TRUE(font);
    if (std::ifstream(std::string(tolva::kSystemFontFile)).good()) {
        EXPECT_EQ(font->status, 200);
        EXPECT_EQ(font->contentType, "font/ttf");
        EXPECT_EQ(font->body.substr(0, 4), std::string("\0\1\0\0", 4)); // a TrueType font's version
    } else {
        EXPECT_EQ(font->status, 404);
    }
}

// The login name holds a quote, a backslash and angle brackets, which the JSON answer must escape.
TEST(ForumSiteAssets, LoginBoxAnswerAndRequestCountsFollowTheSessionCookie)
{
    tolva::DemoSite site;
    PageRequest login = Get("tolva.localhost", "/login");
    login.params = {{"user", "홍\"길\\동<b>"}};
    const PageResponse welcome = site.handle(login);
    // Takes the first header up to its first ';', keeping name=value and dropping the cookie
    // attributes. The login's cookie is expected to be header 0.
    const std::string cookie = welcome.headers.at(0).second.substr(0, welcome.headers.at(0).second.find(';'));

    PageRequest state = Get("bbs.tolva.localhost", "/gaia/do/debate/memberState");
    // With no cookie, the state is not logged in and the name is the guest name 손님, sent as
    // no-store JSON.
    const PageResponse guest = site.handle(state);
    EXPECT_EQ(guest.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(guest.body, "{\"login\":false,\"name\":\"손님\"}");
    EXPECT_EQ(Header(guest, "Cache-Control"), "no-store");
    state.cookies = "a=1; " + cookie;
    EXPECT_EQ(site.handle(state).body, "{\"login\":true,\"name\":\"홍\\\"길\\\\동\\u003cb\\u003e\"}");
    // A well-formed but unknown 32-character id counts as a guest.
    state.cookies = std::string(tolva::kSessionCookie) + "=" + std::string(32, 'f');
    EXPECT_EQ(site.handle(state).body, "{\"login\":false,\"name\":\"손님\"}");

    // The stylesheet is fetched three times: with no cookie, with the live session, and on another
    // host with a stale session cookie. That gives 3 requests, 2 with a session cookie, and 1
    // logged in, counted by path across hosts.
    PageRequest css = Get("tolva.localhost", "/css/tolva.css");
    site.handle(css);
    css.cookies = cookie;
    site.handle(css);
    css.host = "portal.localhost";
    css.cookies = std::string(tolva::kSessionCookie) + "=stale";
    site.handle(css);
    PageRequest seen = Get("elsewhere.localhost", "/__seen");
    seen.params = {{"path", "/css/tolva.css"}};
    EXPECT_EQ(site.handle(seen).body, "{\"path\":\"/css/tolva.css\",\"requests\":3,\"withSessionCookie\":2,\"withLogin\":1}");
    // The three memberState requests above (guest, live session, unknown id) give the same 3, 2
    // and 1.
    seen.params = {{"path", "/gaia/do/debate/memberState"}};
    EXPECT_EQ(site.handle(seen).body,
              "{\"path\":\"/gaia/do/debate/memberState\",\"requests\":3,\"withSessionCookie\":2,\"withLogin\":1}");
    // A path never requested reports zeros; a missing path parameter gets 400.
    seen.params = {{"path", "/never"}};
    EXPECT_EQ(site.handle(seen).body, "{\"path\":\"/never\",\"requests\":0,\"withSessionCookie\":0,\"withLogin\":0}");
    seen.params.clear();
    EXPECT_EQ(site.handle(seen).status, 400);
    // Asking does not count as being asked.
    seen.params = {{"path", std::string(tolva::kSeenPath)}};
    // The seen path itself stays at zero requests.
    EXPECT_NE(site.handle(seen).body.find("\"requests\":0"), std::string::npos);
}

TEST(ForumHtmlText, QuotesJsonStrings)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"손님", "\"손님\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"<script>", "\"\\u003cscript\\u003e\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
    };
    for (const auto &[text, json] : cases)
        EXPECT_EQ(tolva::JsonQuote(text), json) << text;
}

} // namespace
