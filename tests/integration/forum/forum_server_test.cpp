// The demo forum server over real HTTP on loopback: every page kind with the
// markers the program's reads need, sessions, faults, malformed requests.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <future>
#include <optional>
#include <thread>

#include <unistd.h>

#include "browser_markup.h"
#include "demo_forum.h"
#include "denylist/deny_list_block.h"
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/visible_text.h"
#include "forum_data.h"
#include "forum_http.h"
#include "html_text.h"
#include "net/fetch_page.h"
#include "net/fetch_records.h"
#include "net/fetch_scans.h"
#include "qstring_printer.h"
#include "wait_until.h"

namespace {

using forumtest::HttpClient;
using forumtest::HttpResult;
using kestrova::test::DemoForum;
using tolva::Article;
using tolva::ForumData;
using tolva::Escape;
namespace ids = tolva::ids;

// The exact Content-Type every HTML answer must carry. Page and the page-kind tests compare it
// byte for byte, so the spacing and the charset spelling both count.
constexpr const char *kHtml = "text/html; charset=utf-8";
// The list pages' search form opening tag, matched verbatim. Attribute order and the space before
// the closing bracket are part of the marker.
constexpr const char *kSearchForm =
    "<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\" >";

// Expected rows, authors, titles and ids are all taken from this shared data set. What the test
// expects and what the server writes therefore come from one source.
const ForumData &Data()
{
    return ForumData::instance();
}

// Converts with fromStdString, which reads the bytes as UTF-8. The Korean titles and markers then
// compare equal with what the Qt-side filters return.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// A deny predicate for the program's scans that denies every author, so each
// scan gives everything it reads, and notes the codes it was asked about in order.
kestrova::filter::IsDeniedFn DenyEveryone(QStringList &askedCodes)
{
    // Captures askedCodes by reference, so the list must outlive the predicate. Callers keep it as
    // a local that lives through the scan call. Returning true marks every author as denied, so a
    // filter's output is everything it recognised, in the order it asked.
    return [&askedCodes](const QString &code) {
        askedCodes << code;
        return true;
    };
}

// The comments of a serialised comment list as the program's comment filter
// reads them: each comment's markup with the code of its author.
struct ReadComment {
    // The comment's markup as the filter returned it.
    std::string markup;
    // The author code the filter asked the predicate about for this comment.
    std::string code;
};
// Pairs the i-th returned markup with the i-th asked code. This relies on the filter asking once
// per comment, in the order it returns comments. codes.value(i) yields an empty string when fewer
// codes than texts were asked, instead of indexing past the end.
std::vector<ReadComment> ProgramComments(const std::string &html, const std::string &forumBase)
{
    QStringList codes;
    const QStringList texts = kestrova::filter::FindDeniedComments(Q(html), Q(forumBase), DenyEveryone(codes));
    std::vector<ReadComment> comments;
    for (qsizetype i = 0; i < texts.size(); ++i)
        comments.push_back({texts[i].toStdString(), codes.value(i).toStdString()});
    return comments;
}

std::string RemoveAll(std::string text, const std::string &part)
{
    // After an erase, the search resumes at the same index, because the following text has shifted
    // into it. For example, removing "amp;" from "x&amp;y&amp;z" gives "x&y&z".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The value of a query key in a URL ("" when missing).
std::string QueryValue(const std::string &url, const std::string &key)
{
    // Takes the first "key=" found anywhere in the string. For example,
    // QueryValue("list?bbsId=D003&pageNo=2", "pageNo") starts just past "pageNo=". No '&' follows,
    // so find returns npos and substr keeps the rest: "2".
    const size_t at = url.find(key + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size() + 1;
    return url.substr(start, url.find('&', start) - start);
}

// One demo forum serves every test in the suite. It is created and started once, and every URL
// helper below targets its port.
class ForumServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // libcurl's global setup runs once, before any HttpClient is made and before the tests
        // start their own threads.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s_forum = new DemoForum;
        // The start result is stored rather than asserted here. SetUp then stops each test with a
        // message instead of letting it run against a server that is not up.
        s_started = s_forum->start();
    }
    static void TearDownTestSuite()
    {
        // The forum is freed after the last test, and the pointer is reset so nothing reaches the
        // freed object.
        delete s_forum;
        s_forum = nullptr;
    }
    // A fatal assertion in SetUp ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE(s_started) << "the demo forum did not start"; }

    static int Port() { return s_forum->port(); }
    static std::string Url(const char *host, const std::string &pathAndQuery)
    {
        return std::string("http://") + host + ":" + std::to_string(Port()) + pathAndQuery;
    }
    // ForumBase has no trailing slash, so callers append "/login" and the like. BoardServer, used
    // below, ends in a slash, so callers append "login" or strip the leading slash from a path.
    static std::string ForumBase() { return s_forum->forumBaseUrl().toStdString(); }
    // The program's list-page rewrite of a page with every author denied: the
    // page it writes and the author codes it read, one per row it marked.
    struct Rewritten {
        // The page text the rewrite produced.
        QString page;
        // The author codes the rewrite asked about, one per row it marked, in row order.
        QStringList codes;
    };
    // Runs the program's list-page rewrite on raw, unserialised bytes, against the board server
    // URL.
    static Rewritten Rewrite(const std::string &raw)
    {
        Rewritten r;
        // r.codes belongs to the local r, and the predicate refers to it only during this call,
        // before r is returned.
        r.page = kestrova::filter::RewriteListPageText(Q(raw), s_forum->boardServerUrl(), DenyEveryone(r.codes), false);
        return r;
    }
    static std::string ForumHost() { return s_forum->forumHost().toStdString(); }
    static std::string BoardServer() { return s_forum->boardServerUrl().toStdString(); }
    static std::string ListUrl(std::string_view board, int page)
    {
        // For example, ListUrl("D003", 2) gives ".../gaia/do/debate/list?bbsId=D003&pageNo=2" on
        // the board host.
        return Url("bbs.tolva.localhost", "/gaia/do/debate/list?bbsId=" + std::string(board) + "&pageNo=" + std::to_string(page));
    }
    static std::string ReadUrl(std::string_view board, int id)
    {
        return Url("bbs.tolva.localhost", "/gaia/do/debate/read?bbsId=" + std::string(board) + "&articleId=" + std::to_string(id));
    }
    static std::string ProfileUrl(const std::string &code)
    {
        // The profile link in the exact form the list and article pages write it. The page-kind
        // test looks for this string inside those pages.
        return ForumBase() + "/profile/list?key=" + code + "&group_id=1";
    }
    static HttpResult Get(const std::string &url, long timeoutMs = 10000)
    {
        // A fresh client for each call, so no cookie carries from one Get to the next. Tests that
        // need a session keep their own HttpClient.
        HttpClient client;
        return client.get(url, timeoutMs);
    }
    // A page that must load: its body, checked for status and type.
    static std::string Page(const std::string &url)
    {
        const HttpResult r = Get(url);
        // EXPECT rather than ASSERT: a failed load still returns its body, possibly empty, and the
        // test goes on to report which markers are missing.
        EXPECT_EQ(r.code, CURLE_OK) << url;
        EXPECT_EQ(r.status, 200) << url;
        EXPECT_EQ(r.contentType, kHtml) << url;
        return r.body;
    }

    // Shared by every test of the fixture; set in SetUpTestSuite and cleared in TearDownTestSuite.
    static DemoForum *s_forum;
    // Whether start() succeeded; SetUp checks it for each test.
    static bool s_started;
};

DemoForum *ForumServerTest::s_forum = nullptr;
bool ForumServerTest::s_started = false;

TEST_F(ForumServerTest, EveryPageKindCarriesItsMarkers)
{
    // The list-page case below expects this article's read link in page 1's rows. Its author's
    // profile link appears both there and on its article page.
    const Article &first = *Data().article(ids::kFreeBoard, 100300);
    const tolva::Author &firstAuthor = Data().authorOf(first);
    // Built by hand because the broadcast article's player link must point at live.localhost on
    // the same port.
    const std::string live = "http://live.localhost:" + std::to_string(Port());
    struct Case {
        std::string name;
        std::string url;
        long status;
        std::vector<std::string> markers;
    };
    // Each case gives a URL, the status it must answer and substrings the body must contain.
    // Escaped titles and names are used because the pages write them HTML-escaped.
    const std::vector<Case> cases = {
        {"list page", ListUrl(ids::kFreeBoard, 1), 200,
         {kSearchForm, "게시판 리스트", "<li class=\"n1 first\">", "a href=\"list?bbsId=D003&pageNo=2\"",
          "a href=\"write?bbsId=D003\"", "<a href=\"read?bbsId=D003&articleId=100300&pageNo=1\">" + Escape(first.title) + "</a>",
          ProfileUrl(firstAuthor.code)}},
        {"list page on the forum host", ForumBase() + "/gaia/do/debate/list?bbsId=D003", 200,
         {kSearchForm, "게시판 리스트", "<li class=\"n1 first\">"}},
        {"article page", ReadUrl(ids::kFreeBoard, 100300), 200,
         {ProfileUrl(firstAuthor.code), "<iframe", "src=\"commentList?bbsId=D003&articleId=100300\"", "게시판 리스트",
          "<li class=\"n1 first\">"}},
        {"deny-list article", ReadUrl(ids::kFreeBoard, ids::kDenyListArticle), 200,
         {"Kestrova 차단 리스트", "KestrovaDenyListStart<br>", "<br>KestrovaDenyListEnd"}},
        {"broadcast article", ReadUrl(ids::kFreeBoard, ids::kBroadcastArticle), 200,
         {"Kestrova", "방송보기", live + "/opentv/opentv_pop.asp?", "nWidth=400&amp;nHeight=300&amp;isAutoPlay=1"}},
        {"comment list", Url("bbs.tolva.localhost", "/gaia/do/debate/commentList?bbsId=D003&articleId=100300"), 200,
         {"<dd class=\"Cmt_body\">", "<span class=\"cmt_date\">", "&lt;b&gt;", "&gt;"}},
        {"best-article content", Url("bbs.tolva.localhost", "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003"), 200,
         {"게시판 리스트", "<td class=\"gLno\">"}},
        {"profile page", ProfileUrl(firstAuthor.code), 200, {"프로필", "<em>" + Escape(firstAuthor.name) + "</em>"}},
        {"write page", Url("bbs.tolva.localhost", "/gaia/do/debate/write?bbsId=D003"), 200, {"<form", "method=\"post\""}},
        {"login form", ForumBase() + "/login", 200, {"<form", "name=\"user\""}},
        {"forum front page", ForumBase() + "/", 200, {"/gaia/do/debate/list?bbsId=D003", "agreeBasedBestArticleContent"}},
        {"portal home", Url("portal.localhost", "/"), 200,
         {"href=\"" + ForumBase() + "/\"", ForumBase() + "/gaia/do/debate/list?bbsId=D003", "/_blog/ArticleCateList.do?"}},
        {"news page", Url("portal.localhost", "/_blog/ArticleCateList.do?blogid=0Kestrova&CATEGORYID=16&dispkind=B2201"), 200,
         {"Kestrova", "<h2 class=\"category\">"}},
        {"news page, other query", Url("portal.localhost", "/_blog/ArticleCateList.do?x=1"), 200, {"Kestrova"}},
        {"recommended best", Url("maker.localhost", "/tolva/BestArticleSmall.php"), 200,
         {BoardServer() + "gaia/do/debate/read?bbsId=D003&articleId=", "href=\"/tolva/BestArticleSmall.php?"}},
        {"live home", Url("live.localhost", "/"), 200, {"/opentv/opentv_pop.asp?"}},
        {"player page", Url("live.localhost", "/opentv/opentv_pop.asp?szBjId=a&nWidth=400&nHeight=300&isAutoPlay=1"), 200,
         {"id=\"player\"", "400x300"}},
        {"unknown host", Url("elsewhere.localhost", "/"), 404, {}},
        {"unknown path", ForumBase() + "/nothing/here", 404, {}},
        {"unknown board", ListUrl("NOPE", 1), 404, {}},
        {"missing article", ReadUrl(ids::kFreeBoard, 99), 404, {}},
        {"article id not a number", Url("bbs.tolva.localhost", "/gaia/do/debate/read?bbsId=D003&articleId=abc"), 404, {}},
        {"article id too big", Url("bbs.tolva.localhost", "/gaia/do/debate/read?bbsId=D003&articleId=99999999999"), 404, {}},
        {"unknown profile", ProfileUrl("nobody"), 404, {}},
        {"player on the portal", Url("portal.localhost", "/opentv/opentv_pop.asp"), 404, {}},
    };
    for (const Case &c : cases) {
        // Every failure inside this iteration is labelled with the case name.
        SCOPED_TRACE(c.name);
        const HttpResult r = Get(c.url);
        // An ASSERT inside the loop ends the whole test, not only this case. Without a transport
        // success, the status and body checks would be meaningless.
        ASSERT_EQ(r.code, CURLE_OK);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.contentType, kHtml);
        // Error answers are full HTML pages too, so the 404 cases must also contain an html tag.
        EXPECT_NE(r.body.find("<html"), std::string::npos);
        for (const std::string &marker : c.markers)
            EXPECT_NE(r.body.find(marker), std::string::npos) << marker;
    }
}

// Where a page's own content stands: between the container's start and the
// footer (or the end of the body); the rest is the site's furniture.
struct PageParts {
    std::string furniture;
    std::string content;
};
// The content runs from just after the container's opening line up to the closing div before the
// footer. The furniture is everything before the container plus everything from that closing div
// on. With no container, everything from the body tag on counts as content.
PageParts SplitPage(const std::string &page)
{
    const std::string open = "<div id=\"container\">\n";
    const size_t start = page.find(open);
    if (start == std::string::npos)
        return {page.substr(0, page.find("<body")), page.substr(page.find("<body"))};
    // rfind takes the last footer, so similar markup inside the content does not end it early.
    // Pages without a footer fall back to the two closing divs before </body>.
    size_t end = page.rfind("</div>\n<div id=\"footer\">");
    if (end == std::string::npos)
        end = page.rfind("</div>\n</div>\n</body>");
    // The text from end onward, including the closing div, goes to the furniture. The content
    // excludes the container's opening line itself.
    return {page.substr(0, start) + page.substr(end), page.substr(start + open.size(), end - start - open.size())};
}

bool HasSixDigitsInARow(const std::string &text)
{
    // The run resets on any non-digit. So "a12345b6" holds no six-digit run, while "x123456" does.
    int run = 0;
    for (char c : text) {
        run = c >= '0' && c <= '9' ? run + 1 : 0;
        if (run == 6)
            return true;
    }
    return false;
}

// Every page links the stylesheet and the script; site pages stand in a header
// and a footer, frames and pop-ups in neither; and nothing of the forum's
// furniture holds what the program's scans look for.
TEST_F(ForumServerTest, EveryPageKindWearsTheSiteFurniture)
{
    // Forum pages carry header, footer, forum logo and member state. Error pages carry the same
    // minus the member state and the login link. Portal pages have header, footer and portal logo;
    // Bare pages only a footer. Frame and Popup pages have none of these, but their body has its
    // own class.
    enum class Kind { Forum, Error, Portal, Bare, Frame, Popup };
    // A profile page of the first author in the data set.
    const std::string code = Data().authors().front().code;
    const std::string bbs = "bbs.tolva.localhost";
    const std::string debate = "/gaia/do/debate/";
    struct Case {
        std::string name;
        std::string url;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"list", ListUrl(ids::kFreeBoard, 2), Kind::Forum},
        {"archive list", ListUrl(ids::kArchiveBoard, 7), Kind::Forum},
        {"article", ReadUrl(ids::kFreeBoard, ids::kBroadcastArticle), Kind::Forum},
        {"archive article", ReadUrl(ids::kArchiveBoard, ids::kArchiveFirstId + 5), Kind::Forum},
        {"comment list", Url(bbs.c_str(), debate + "commentList?bbsId=D003&articleId=100300"), Kind::Frame},
        {"agree frame", Url(bbs.c_str(), debate + "agreeInfo?bbsId=D003&articleId=100300"), Kind::Frame},
        {"share frame", Url(bbs.c_str(), debate + "shareBox?bbsId=D003&articleId=100300"), Kind::Frame},
        {"best", Url(bbs.c_str(), debate + "agreeBasedBestArticleContent?bbsId=D003"), Kind::Forum},
        {"archive best", Url(bbs.c_str(), debate + "agreeBasedBestArticleContent?bbsId=D009"), Kind::Forum},
        {"profile", ProfileUrl(code), Kind::Forum},
        {"login form", ForumBase() + "/login", Kind::Forum},
        {"write form", Url(bbs.c_str(), debate + "write?bbsId=D003"), Kind::Forum},
        {"forum front", ForumBase() + "/", Kind::Forum},
        {"forum error", ForumBase() + "/no/such/page", Kind::Error},
        {"board error", ListUrl("NOPE", 1), Kind::Error},
        {"portal home", Url("portal.localhost", "/"), Kind::Portal},
        {"portal news", Url("portal.localhost", "/_blog/ArticleCateList.do?blogid=0Kestrova"), Kind::Portal},
        {"live home", Url("live.localhost", "/"), Kind::Bare},
        {"recommended best", Url("maker.localhost", "/tolva/BestArticleSmall.php"), Kind::Popup},
        {"player", Url("live.localhost", "/opentv/opentv_pop.asp?szBjId=a&nWidth=400&nHeight=300"), Kind::Popup},
    };
    // The stylesheet and script links, with their ?v=3 query, must be the last two lines before
    // </head> on every page kind, exactly as written.
    const std::string head = "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/tolva.css?v=3\">\n"
                             "<script type=\"text/javascript\" src=\"/js/tolva.js?v=3\"></script>\n</head>";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult r = Get(c.url);
        ASSERT_EQ(r.code, CURLE_OK);
        const std::string &page = r.body;
        EXPECT_NE(page.find(head), std::string::npos);
        // Error pages share the forum's furniture except the member-state span and the login link.
        const bool forum = c.kind == Kind::Forum || c.kind == Kind::Error;
        const bool site = forum || c.kind == Kind::Portal;
        EXPECT_EQ(page.find("<div id=\"header\">") != std::string::npos, site);
        EXPECT_EQ(page.find("<div id=\"footer\">") != std::string::npos, site || c.kind == Kind::Bare);
        EXPECT_EQ(page.find("<img src=\"/img/logo.png\" width=\"139\" height=\"36\"") != std::string::npos, forum);
        EXPECT_EQ(page.find("<img src=\"/img/portal_logo.png\"") != std::string::npos, c.kind == Kind::Portal);
        EXPECT_EQ(page.find("<span id=\"memberState\"") != std::string::npos, c.kind == Kind::Forum);
        if (c.kind == Kind::Frame) {
            EXPECT_NE(page.find("<body class=\"frame\">"), std::string::npos);
        }
        if (c.kind == Kind::Popup) {
            EXPECT_NE(page.find("<body class=\"popup\">"), std::string::npos);
        }
        // Only forum and error pages are split and scanned. Other kinds have no forum furniture to
        // check.
        if (!forum)
            continue;
        PageParts parts = SplitPage(page);
        EXPECT_FALSE(parts.content.empty());
        // The furniture links to the login page on forum pages only, not on error pages.
        EXPECT_EQ(parts.furniture.find(ForumBase() + "/login") != std::string::npos, c.kind == Kind::Forum);
        // The document's title is the page's own.
        const size_t title = parts.furniture.find("<title>");
        // The title's text is erased up to "</title>", but the closing tag stays, so markers from
        // the page's own title don't count against the furniture.
        parts.furniture.erase(title, parts.furniture.find("</title>") - title);
        // Each of these substrings is something the program's reads key on inside page content.
        // Found in the furniture, it would be a match outside the content they are meant to read.
        for (const char *marker : {"profile/list", "read?bbsId", "key=", "gLno", "게시판 리스트", "Kestrova", "isAutoPlay",
                                   "class=\"n1", "a href=\"list", "a href=\"write", "articleId", "Cmt_body", "<em"})
            EXPECT_EQ(parts.furniture.find(marker), std::string::npos) << marker;
        // Article ids here are six-digit numbers, such as 100300. A six-digit run in the furniture
        // could therefore be taken for one.
        EXPECT_FALSE(HasSixDigitsInARow(parts.furniture));
    }
    // The menu marks the board on show; the forum's footer shows the portal's badge from the portal.
    const std::string list = Page(ListUrl(ids::kArchiveBoard, 1));
    EXPECT_NE(list.find("<li class=\"on\"><a href=\"/gaia/do/debate/list?bbsId=D009\">"), std::string::npos);
    EXPECT_NE(list.find("<img src=\"http://portal.localhost:" + std::to_string(Port()) + "/img/portal_logo.png\""),
              std::string::npos);
    // The comment frame writes its icon's path relative to its own.
    EXPECT_NE(Page(Url(bbs.c_str(), debate + "commentList?bbsId=D003&articleId=100300")).find("<img src=\"../../../img/icon_reply.gif\""),
              std::string::npos);
}

TEST_F(ForumServerTest, StaticFilesAnswerOnEveryHostWithTheirTypeAndCaching)
{
    // Each file's path with the Content-Type its answer must carry.
    const std::pair<std::string, std::string> files[] = {
        {"/css/tolva.css?v=3", "text/css; charset=utf-8"}, {"/js/tolva.js?v=3", "application/javascript; charset=utf-8"},
        {"/img/logo.png", "image/png"},                    {"/img/icon_new.gif", "image/gif"},
        {"/favicon.ico", "image/x-icon"},
    };
    // Every site host serves the same static files.
    for (const char *host : {"tolva.localhost", "bbs.tolva.localhost", "portal.localhost", "maker.localhost", "live.localhost"}) {
        for (const auto &[path, type] : files) {
            SCOPED_TRACE(std::string(host) + path);
            const HttpResult r = Get(Url(host, path));
            ASSERT_EQ(r.code, CURLE_OK);
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.contentType, type);
            EXPECT_EQ(r.header("Cache-Control"), "public, max-age=86400");
            const std::string etag = r.header("ETag");
            ASSERT_FALSE(etag.empty());
            // Sent by hand so that If-None-Match carries the ETag exactly. Connection: close makes
            // the server end the connection after its answer.
            const std::string revalidate = "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\nIf-None-Match: " + etag
                + "\r\nConnection: close\r\n\r\n";
            const std::string answer = forumtest::RawExchange(Port(), revalidate);
            EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 304") << answer.substr(0, 200);
            // A 304 has nothing after the blank line that ends the head.
            EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "");
        }
    }
    // A static path on an unknown host is still a 404.
    EXPECT_EQ(Get(Url("elsewhere.localhost", "/css/tolva.css")).status, 404);
    EXPECT_EQ(Get(ForumBase() + "/img/none.png").status, 404);
    // Pages are asked again every time.
    EXPECT_EQ(Get(ListUrl(ids::kFreeBoard, 1)).header("Cache-Control"), "no-cache");
    // A fault wraps a static file as it wraps a page, with the file's type.
    const HttpResult cut = Get(Url("tolva.localhost", "/__fault/cut/js/tolva.js"));
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(cut.contentType, "application/javascript; charset=utf-8");
}

// The site script's call behind the header's login box answers from the
// session cookie, on both forum hosts.
TEST_F(ForumServerTest, LoginBoxCallAnswersFromTheSessionCookie)
{
    // Written with a leading slash for ForumBase. Against BoardServer, which ends in a slash,
    // substr(1) drops it so no double slash appears.
    const std::string path = "/gaia/do/debate/memberState";
    HttpClient browser;
    const HttpResult guest = browser.get(BoardServer() + path.substr(1));
    EXPECT_EQ(guest.status, 200);
    EXPECT_EQ(guest.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(guest.header("Cache-Control"), "no-store");
    // A guest gets login false. The answer is marked no-store, unlike static files.
    EXPECT_EQ(guest.body, "{\"login\":false,\"name\":\"손님\"}");
    // The name holds a space and double quotes, so the JSON answers below must show the quotes
    // escaped as \".
    ASSERT_EQ(browser.post(ForumBase() + "/login", "user=" + tolva::FormEncode("토론 \"왕\"")).status, 200);
    // Both forum hosts answer from the same session cookie.
    for (const std::string &base : {BoardServer() + path.substr(1), ForumBase() + path})
        EXPECT_EQ(browser.get(base).body, "{\"login\":true,\"name\":\"토론 \\\"왕\\\"\"}") << base;
    ASSERT_EQ(browser.get(ForumBase() + "/logout").status, 200);
    // After logout, the answer is byte-identical to the first guest answer.
    EXPECT_EQ(browser.get(BoardServer() + path.substr(1)).body, guest.body);
}

// pageSize=N writes N rows (at most 50,000); the program's reads of the list
// stop at their own limits and find the rows they read.
TEST_F(ForumServerTest, ListPagesTakeAPageSizeUpToTheCap)
{
    const auto rowsOf = [](const std::string &page) {
        // Counts occurrences of `<li class="n`, the prefix each list row's item carries, such as
        // "n1 first".
        size_t n = 0;
        for (size_t at = page.find("<li class=\"n"); at != std::string::npos; at = page.find("<li class=\"n", at + 1))
            ++n;
        return n;
    };
    const std::string archiveList = "/gaia/do/debate/list?bbsId=D009";
    struct Case {
        std::string query;
        size_t rows;
    };
    // Missing, non-numeric, zero and negative sizes fall back to 20 rows. A size past 50,000,
    // including one too big for any integer, is cut to 50,000.
    const Case cases[] = {
        {"", 20}, {"&pageSize=abc", 20}, {"&pageSize=0", 20}, {"&pageSize=-5", 20}, {"&pageSize=1", 1},
        {"&pageSize=999", 999}, {"&pageSize=50000", 50000}, {"&pageSize=99999999999999999999", 50000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const std::string page = Page(Url("bbs.tolva.localhost", archiveList + c.query));
        EXPECT_EQ(rowsOf(page), c.rows);
        // The page still ends in "</html>\n", so even the largest sizes are written whole.
        EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    }
    // About 5 MiB of rows, the free board's 300 at once.
    const std::string url = Url("bbs.tolva.localhost", archiveList + "&pageSize=13000");
    const std::string big = Page(url);
    EXPECT_EQ(rowsOf(big), 13000u);
    // Between 5 MiB minus 200 KiB and 6 MiB, for 13,000 archive rows.
    EXPECT_GT(big.size(), 5u * 1024 * 1024 - 200 * 1024);
    EXPECT_LT(big.size(), 6u * 1024 * 1024);
    // The rows the server should have written, computed from the data with the same page size.
    const ForumData::ListPage expected = Data().listPage(*Data().board(ids::kArchiveBoard), 1, 13000);
    const Rewritten rewritten = Rewrite(big);
    // The rewrite stops asking at its link limit. The codes it asked are the authors of the first
    // rows in order; a row's author field is an index into authors().
    ASSERT_EQ(rewritten.codes.size(), kestrova::filter::kRewriteLinkLimit);
    for (qsizetype i = 0; i < rewritten.codes.size(); ++i)
        EXPECT_EQ(rewritten.codes[i], Q(Data().authors()[size_t(expected.rows[size_t(i)].author)].code));
    const std::string lastRow = "<span class=\"num\">" + std::to_string(expected.rows.back().id) + "</span> <span class=\"subject\"><a href=\"read?bbsId=D009&articleId="
        + std::to_string(expected.rows.back().id) + "&pageNo=1\">" + Escape(expected.rows.back().title) + "</a></span>";
    EXPECT_NE(big.find(lastRow), std::string::npos);
    QStringList asked;
    // The list filter reads the page as a browser would serialise it and stops at kListRowLimit
    // rows. Its last row is therefore row kListRowLimit - 1 of the page.
    const auto listed = kestrova::filter::FindDeniedListRows(Q(forumtest::SerialiseLikeBrowser(big, url)), DenyEveryone(asked));
    ASSERT_EQ(listed.size(), kestrova::filter::kListRowLimit);
    EXPECT_EQ(listed.back().articleIdText, QString::number(expected.rows[size_t(kestrova::filter::kListRowLimit) - 1].id));
    // All 300 free-board rows fit on one page of size 300.
    EXPECT_EQ(rowsOf(Page(ListUrl(ids::kFreeBoard, 1) + "&pageSize=300")), 300u);

    // The page size goes with the paging links and the page form.
    const std::string seven = Page(ListUrl(ids::kFreeBoard, 1) + "&pageSize=7");
    EXPECT_NE(seven.find("<a href=\"list?bbsId=D003&pageNo=2&pageSize=7\">2</a>"), std::string::npos);
    EXPECT_NE(seven.find("<input type=\"hidden\" name=\"pageSize\" value=\"7\">"), std::string::npos);
    // 300 free-board rows at 7 per page give 300 / 7 = 42.9, so 43 pages.
    EXPECT_NE(seven.find("/ 43쪽"), std::string::npos);
    // With the default size, no link or form field carries a pageSize.
    EXPECT_EQ(Page(ListUrl(ids::kFreeBoard, 1)).find("pageSize"), std::string::npos);
}

// Ten page numbers at a time, with the first, previous, next and last pages.
TEST_F(ForumServerTest, PagingShowsTenPagesAtATime)
{
    const auto pagesLinked = [](const std::string &page) {
        // From the first paging div to its first "</div>", each link's pageNo is taken in order.
        // The current page is written as <strong> text rather than a link, so it never appears.
        const std::string paging = page.substr(page.find("<div class=\"paging\">"));
        std::vector<std::string> pages;
        for (const std::string &href : forumtest::AttributeValues(paging.substr(0, paging.find("</div>")), "a", "href"))
            pages.push_back(QueryValue(href, "pageNo"));
        return pages;
    };
    // Archive page 15 sits in block 11–20. The links are first (1), previous block (10), 11–14 and
    // 16–20, next block (21) and last (3000).
    EXPECT_EQ(pagesLinked(Page(ListUrl(ids::kArchiveBoard, 15))),
              (std::vector<std::string>{"1", "10", "11", "12", "13", "14", "16", "17", "18", "19", "20", "21", "3000"}));
    // Free page 1 sits in block 1–10 and has no first or previous link. The next block starts at
    // 11, and 15 is the last page of 300 rows at 20 per page.
    EXPECT_EQ(pagesLinked(Page(ListUrl(ids::kFreeBoard, 1))),
              (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "15"}));
    // Page 15 is in the last block, 11–15. So there is no next or last link, only first (1),
    // previous (10) and 11–14.
    EXPECT_EQ(pagesLinked(Page(ListUrl(ids::kFreeBoard, 15))), (std::vector<std::string>{"1", "10", "11", "12", "13", "14"}));
    const std::string last = Page(ListUrl(ids::kArchiveBoard, 3000));
    // On the last page, the current number is the last thing in the paging div.
    EXPECT_NE(last.find("<strong>3000</strong> </div>"), std::string::npos);
    EXPECT_NE(last.find("<input type=\"text\" name=\"pageNo\" value=\"3000\" size=\"5\" title=\"쪽 번호\"> / 3000쪽"),
              std::string::npos);
}

// The server counts what it answered, with the cookies that came along.
TEST_F(ForumServerTest, SeenCountsWhatTheServerAnswered)
{
    // Asked on the portal host, yet it counts requests made to any host. The counts are kept for
    // the whole server.
    const auto seen = [&](const std::string &path) { return Get(Url("portal.localhost", "/__seen?path=" + path)).body; };
    const std::string path = "/img/icon_file.png"; // asked by no other test here
    const std::string before = seen(path);
    HttpClient reader;
    ASSERT_EQ(reader.post(ForumBase() + "/login", "user=reader").status, 200);
    EXPECT_EQ(reader.get(Url("bbs.tolva.localhost", path)).status, 200);
    // The zero-length stall fault wraps the same file and counts as a request for its path.
    EXPECT_EQ(reader.get(Url("bbs.tolva.localhost", "/__fault/stall/0" + path)).status, 200);
    // A fresh client with no cookie. So the three requests count two with the session cookie and
    // two logged in, both from the reader.
    EXPECT_EQ(Get(Url("live.localhost", path)).status, 200);
    EXPECT_EQ(before, "{\"path\":\"" + path + "\",\"requests\":0,\"withSessionCookie\":0,\"withLogin\":0}");
    EXPECT_EQ(seen(path), "{\"path\":\"" + path + "\",\"requests\":3,\"withSessionCookie\":2,\"withLogin\":2}");
    // Without a path to look up, the answer is 400.
    EXPECT_EQ(Get(Url("portal.localhost", "/__seen")).status, 400);
    EXPECT_EQ(Get(Url("portal.localhost", "/__seen?path=/")).contentType, "application/json; charset=utf-8");
}

// One list page feeds the rewrite (raw), the board scan, the list filter and
// the title marking (serialised): each must find every row with its id,
// title and author.
TEST_F(ForumServerTest, ListRowsAreFoundByEveryReadOfTheList)
{
    // Pages at the start, the middle and the end of the free board, plus two other boards.
    const std::pair<std::string_view, int> pages[] = {
        {ids::kFreeBoard, 1}, {ids::kFreeBoard, 2}, {ids::kFreeBoard, 15}, {ids::kNewsBoard, 3}, {ids::kLongIdBoard, 2}};
    for (const auto &[boardId, pageNo] : pages) {
        SCOPED_TRACE(std::string(boardId) + " page " + std::to_string(pageNo));
        const std::vector<const Article *> expected = Data().pageRows(*Data().board(boardId), pageNo);
        ASSERT_FALSE(expected.empty());
        const std::string url = ListUrl(boardId, pageNo);
        const std::string raw = Page(url);

        // The rewrite reads the raw bytes; the list filter, the visible text and the board scan
        // read the browser-style serialisation.
        const Rewritten rewritten = Rewrite(raw);
        ASSERT_EQ(rewritten.codes.size(), qsizetype(expected.size()));
        const std::string html = forumtest::SerialiseLikeBrowser(raw, url);
        QStringList listedCodes;
        const QList<kestrova::filter::ListRow> listed =
            kestrova::filter::FindDeniedListRows(Q(html), DenyEveryone(listedCodes));
        ASSERT_EQ(listed.size(), qsizetype(expected.size()));
        ASSERT_EQ(listedCodes.size(), qsizetype(expected.size()));
        const std::string text = kestrova::filter::VisibleTextLines(Q(html)).join(QLatin1Char('\n')).toStdString();
        size_t textPos = 0;
        // Each search for a greyed title starts just past the previous match. Titles must
        // therefore appear in row order, and repeated titles need separate occurrences.
        qsizetype greyFrom = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Article &a = *expected[i];
            const qsizetype row = qsizetype(i);
            const QString code = Q(Data().authorOf(a).code);
            // The rewrite greys each row's whole title, in row order.
            const qsizetype grey = rewritten.page.indexOf(
                QStringLiteral("<font color=#DFDFDF>") + Q(Escape(a.title)) + QStringLiteral("</font></a>"), greyFrom);
            EXPECT_GE(grey, 0) << a.title;
            greyFrom = grey + 1;
            EXPECT_EQ(rewritten.codes[row], code);
            EXPECT_EQ(listed[row].articleIdText, QString::number(a.id));
            EXPECT_EQ(listed[row].title, Q(Escape(a.title)));
            EXPECT_EQ(listedCodes[row], code);
            // The rendered text shows the number, then the title behind it.
            textPos = text.find(std::to_string(a.id), textPos);
            ASSERT_NE(textPos, std::string::npos) << a.id;
            textPos = text.find(a.title, textPos);
            ASSERT_NE(textPos, std::string::npos) << a.title;
        }
        const kestrova::filter::BoardScan scanned = kestrova::filter::ScanBoardRows(Q(html), Q(ForumHost()));
        // complete is expected to be true exactly when the page had at least TITLE_SCAN_LIMIT
        // rows. The scan returns min(limit, rows) articles, matched by id and escaped title.
        EXPECT_EQ(scanned.complete, expected.size() >= size_t(kestrova::filter::TITLE_SCAN_LIMIT));
        ASSERT_EQ(scanned.articles.size(), std::min<qsizetype>(kestrova::filter::TITLE_SCAN_LIMIT, qsizetype(expected.size())));
        for (qsizetype i = 0; i < scanned.articles.size(); ++i) {
            EXPECT_EQ(scanned.articles[i].articleId, expected[size_t(i)]->id);
            EXPECT_EQ(scanned.articles[i].title, Q(Escape(expected[size_t(i)]->title)));
        }
    }
}

TEST_F(ForumServerTest, SubjectSearchFiltersRowsAndKeepsTheSearchInItsPaging)
{
    const std::string search = "&sortKey=depth&searchKey=subject&searchValue=";
    // A subject search for the deny-list title finds exactly these three articles, in this order.
    // The reversed one matches by title even though its block is malformed.
    const std::string denyLists = Page(ListUrl(ids::kFreeBoard, 1) + search + tolva::FormEncode("Kestrova 차단 리스트"));
    QStringList asked;
    QStringList found;
    for (const auto &row : kestrova::filter::FindDeniedListRows(
             Q(forumtest::SerialiseLikeBrowser(denyLists, ListUrl(ids::kFreeBoard, 1))), DenyEveryone(asked)))
        found << row.articleIdText;
    EXPECT_EQ(found, (QStringList{QString::number(ids::kDenyListArticle), QString::number(ids::kDenyListMessyArticle),
                                  QString::number(ids::kDenyListReversedArticle)}));

    // A single common syllable, so the search must match more than one page of 20.
    const std::string word = "의";
    const size_t hits = Data().matching(*Data().board(ids::kFreeBoard), word).size();
    ASSERT_GT(hits, 20u);
    const std::string firstPage = Page(ListUrl(ids::kFreeBoard, 1) + search + tolva::FormEncode(word));
    // The page-2 link carries the whole search query, so paging stays inside the results.
    EXPECT_NE(firstPage.find("a href=\"list?bbsId=D003&pageNo=2" + search + tolva::FormEncode(word) + "\""), std::string::npos);
    EXPECT_NE(firstPage.find("value=\"" + word + "\""), std::string::npos);
    const std::string secondPage = Page(ListUrl(ids::kFreeBoard, 2) + search + tolva::FormEncode(word));
    // Page 2 holds min(20, hits - 20) rows; with 27 hits, for example, that is 7.
    EXPECT_EQ(Rewrite(secondPage).codes.size(), qsizetype(std::min<size_t>(20, hits - 20)));

    const std::string none = Page(ListUrl(ids::kFreeBoard, 1) + search + tolva::FormEncode("없는 제목 문자열"));
    EXPECT_NE(none.find("게시판 리스트"), std::string::npos);
    EXPECT_NE(none.find("검색 결과가 없습니다."), std::string::npos);
    // No results: the list heading and the no-results message stand, and no row item is written.
    EXPECT_EQ(none.find("class=\"n1"), std::string::npos);
}

TEST_F(ForumServerTest, ArticlePagesNameTheirAuthorFirstAndCarryCommentsAndList)
{
    // Plain, deny-list, long-preamble and many-comment articles, a mid-board one and articles from
    // the other boards.
    const std::pair<std::string_view, int> articles[] = {
        {ids::kFreeBoard, 100300}, {ids::kFreeBoard, ids::kDenyListArticle}, {ids::kFreeBoard, ids::kLongPreambleArticle},
        {ids::kFreeBoard, ids::kManyCommentsArticle}, {ids::kFreeBoard, 100150}, {ids::kNewsBoard, 200030},
        {ids::kLongIdBoard, 300001}};
    for (const auto &[boardId, id] : articles) {
        SCOPED_TRACE(std::string(boardId) + " " + std::to_string(id));
        const Article &a = *Data().article(boardId, id);
        const std::string code = Data().authorOf(a).code;
        const std::string url = ReadUrl(boardId, id);
        const std::string raw = Page(url);
        const std::string html = forumtest::SerialiseLikeBrowser(raw, url);

        // Read from the serialised page, the author code is the article's own, found among profile
        // links on ForumBase.
        EXPECT_EQ(kestrova::filter::FindArticleAuthorCode(Q(html), Q(ForumBase())), Q(code));
        // The background fetch reads only the head of the page.
        const auto fetchThreadRead = [](const std::string &bytes) {
            return kestrova::FindArticleAuthor(kestrova::DecodePage(QByteArray::fromStdString(bytes)));
        };
        // Only the first kArticleByteLimit raw bytes are decoded, as the fetch thread would read
        // them.
        const auto fetched = fetchThreadRead(raw.substr(0, size_t(kestrova::kArticleByteLimit)));
        if (a.feature == tolva::ArticleFeature::LongPreamble) {
            // In the long-preamble article, the first profile link lies past the byte limit. The
            // truncated read finds no author, while the whole page finds the right one.
            EXPECT_GT(raw.find("profile/list"), static_cast<size_t>(kestrova::kArticleByteLimit));
            EXPECT_FALSE(fetched);
            EXPECT_EQ(fetchThreadRead(raw), Q(code));
        } else {
            EXPECT_EQ(fetched, Q(code));
        }

        const std::vector<std::string> frames = forumtest::AttributeValues(raw, "iframe", "src");
        // Exactly three iframes, the comment list third. Each src is relative, so it is resolved
        // against the read URL's directory.
        ASSERT_EQ(frames.size(), 3u);
        const std::string commentFrame =
            "commentList?bbsId=" + std::string(boardId) + "&articleId=" + std::to_string(id);
        EXPECT_EQ(frames[2], commentFrame);
        for (const std::string &frame : frames)
            Page(url.substr(0, url.rfind('/') + 1) + frame);
        const std::string commentsUrl = url.substr(0, url.rfind('/') + 1) + commentFrame;
        const auto comments = ProgramComments(forumtest::SerialiseLikeBrowser(Page(commentsUrl), commentsUrl), ForumBase());
        // The comment filter stops at kCommentLimit comments.
        EXPECT_EQ(comments.size(), std::min<size_t>(kestrova::filter::kCommentLimit, a.comments.size()));

        // The article page carries the list of the page its article is on. The board scan finds
        // that page's rows in order.
        const int pageNo = Data().pageOf(*Data().board(boardId), id);
        const std::vector<const Article *> listed = Data().pageRows(*Data().board(boardId), pageNo);
        const kestrova::filter::BoardScan scanned = kestrova::filter::ScanBoardRows(Q(html), Q(ForumHost()));
        ASSERT_EQ(scanned.articles.size(), std::min<qsizetype>(kestrova::filter::TITLE_SCAN_LIMIT, qsizetype(listed.size())));
        for (qsizetype i = 0; i < scanned.articles.size(); ++i)
            EXPECT_EQ(scanned.articles[i].articleId, listed[size_t(i)]->id);
        // The serialised page writes the '&' in hrefs as "&amp;".
        EXPECT_NE(html.find("read?bbsId=" + std::string(boardId) + "&amp;articleId=" + std::to_string(id)),
                  std::string::npos);
    }
}

TEST_F(ForumServerTest, ExchangeBlocksAndBroadcastLinksReadAsThePageIntends)
{
    const std::string prefix = s_forum->playerPopupPrefix().toStdString();
    struct Case {
        int id;
        std::optional<std::vector<std::string>> codes;
        bool broadcast;
    };
    // The lines as posted, trimmed, blank ones left out.
    const auto lines = [](int id) {
        // Lines are trimmed and blank ones dropped. The messy article holds an empty line, checked
        // below, so the skip matters to its expected block.
        std::vector<std::string> out;
        for (const std::string &line : Data().article(ids::kFreeBoard, id)->denyListLines) {
            const QString trimmed = Q(line).trimmed();
            if (!trimmed.isEmpty())
                out.push_back(trimmed.toStdString());
        }
        return out;
    };
    // A case with codes expects a block with exactly those lines; nullopt expects no block.
    // broadcast says whether a player link must be found. Article 100299 has neither.
    const Case cases[] = {
        {ids::kDenyListArticle, lines(ids::kDenyListArticle), false},
        {ids::kDenyListMessyArticle, lines(ids::kDenyListMessyArticle), false},
        {ids::kDenyListPostedArticle, lines(ids::kDenyListPostedArticle), false},
        {ids::kDenyListReversedArticle, std::nullopt, true}, // end marker first: no block, look for a broadcast
        {ids::kBroadcastArticle, std::nullopt, true},
        {100299, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const std::string url = ReadUrl(ids::kFreeBoard, c.id);
        const std::string html = forumtest::SerialiseLikeBrowser(Page(url), url);
        // The block's lines as the program's import reads them.
        const QStringList read = kestrova::DenyListBlockLines(Q(html), 0);
        std::optional<std::vector<std::string>> blockLines;
        // Lines only count when the page holds a block; otherwise blockLines stays nullopt and
        // must match a nullopt case.
        if (kestrova::HasDenyListBlock(Q(html))) {
            blockLines.emplace();
            for (const QString &line : read)
                blockLines->push_back(line.toStdString());
        }
        EXPECT_EQ(blockLines, c.codes);
        const auto player = kestrova::filter::FindPlayerUrl(Q(html), Q(prefix));
        ASSERT_EQ(player.has_value(), c.broadcast);
        if (!player)
            continue;
        // The link as found carries "&amp;" between query pairs. Removing "amp;" turns each back
        // into '&', for QueryValue and for the request.
        const std::string address = RemoveAll(player->toStdString(), "amp;");
        // The last 12 characters, "isAutoPlay=1", end the link.
        EXPECT_EQ(address.substr(address.size() - 12), "isAutoPlay=1");
        EXPECT_EQ(QueryValue(address, "nWidth"), std::to_string(ids::kPlayerWidth));
        EXPECT_EQ(QueryValue(address, "nHeight"), std::to_string(ids::kPlayerHeight));
        // The player page at that address names the size the link asked for.
        EXPECT_NE(Page(address).find("400x300"), std::string::npos);
    }
    const std::vector<std::string> &messy = Data().article(ids::kFreeBoard, ids::kDenyListMessyArticle)->denyListLines;
    EXPECT_NE(std::find(messy.begin(), messy.end(), std::string()), messy.end());
    // The posted article's block has four non-blank lines.
    EXPECT_EQ(lines(ids::kDenyListPostedArticle).size(), 4u);
}

TEST_F(ForumServerTest, CommentListsGiveEachCommentWithItsAuthor)
{
    for (int id : {ids::kQuoteReplyArticle, ids::kManyCommentsArticle, ids::kMultiLineCommentsArticle}) {
        SCOPED_TRACE(id);
        const Article &a = *Data().article(ids::kFreeBoard, id);
        const std::string url = Url("bbs.tolva.localhost", "/gaia/do/debate/commentList?bbsId=D003&articleId=" + std::to_string(id));
        const auto comments = ProgramComments(forumtest::SerialiseLikeBrowser(Page(url), url), ForumBase());
        ASSERT_EQ(comments.size(), std::min<size_t>(kestrova::filter::kCommentLimit, a.comments.size()));
        for (size_t i = 0; i < comments.size(); ++i) {
            // What the reader sees of the comment: its lines, references decoded.
            const QStringList shown = kestrova::filter::VisibleTextLines(Q(comments[i].markup));
            // What a reader sees of each comment, lines joined, equals its text as stored in the
            // data.
            EXPECT_EQ(shown.join(QLatin1Char('\n')), Q(a.comments[i].text)) << a.comments[i].text;
            // A comment's author field is an index into authors(), and the code read for the
            // comment must match it.
            EXPECT_EQ(comments[i].code, Data().authors()[static_cast<size_t>(a.comments[i].author)].code);
        }
    }
    const Article &quoted = *Data().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    // A comment whose quotes field is non-negative is a reply. Its value indexes the comment it
    // quotes.
    const auto reply = std::find_if(quoted.comments.begin(), quoted.comments.end(), [](const auto &c) { return c.quotes >= 0; });
    ASSERT_NE(reply, quoted.comments.end());
    // Both sides are escaped, so the reply's text holds the quoted comment's text as the page
    // writes it.
    EXPECT_NE(Escape(reply->text).find(Escape(quoted.comments[static_cast<size_t>(reply->quotes)].text)), std::string::npos);

    // The first free-board article with no comments.
    const auto silent = std::find_if(Data().board(ids::kFreeBoard)->articles.begin(), Data().board(ids::kFreeBoard)->articles.end(),
                                     [](const Article &a) { return a.comments.empty(); });
    ASSERT_NE(silent, Data().board(ids::kFreeBoard)->articles.end());
    const std::string none = Page(Url("bbs.tolva.localhost", "/gaia/do/debate/commentList?bbsId=D003&articleId=" + std::to_string(silent->id)));
    EXPECT_TRUE(ProgramComments(forumtest::SerialiseLikeBrowser(none, ForumBase()), ForumBase()).empty());
    // An empty list yields no comments for the filter, and the page shows the no-comments message.
    EXPECT_NE(none.find("등록된 댓글이 없습니다."), std::string::npos);
}

TEST_F(ForumServerTest, BestPageFeedsTheFetchThreadAndTheBestFilter)
{
    for (std::string_view boardId : {ids::kFreeBoard, ids::kNewsBoard}) {
        SCOPED_TRACE(std::string(boardId));
        const tolva::Board &board = *Data().board(boardId);
        const std::string url = Url("bbs.tolva.localhost", "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=" + std::string(boardId));
        const std::string raw = Page(url);
        std::vector<kestrova::BestEntry> entries;
        // The decoded raw page goes through the fetch thread's scan, which calls back once per
        // entry and stops at kBestEntryLimit.
        kestrova::ScanBestList(
            kestrova::DecodePage(QByteArray::fromStdString(raw)),
            [&](const kestrova::BestEntry &entry) { entries.push_back(entry); }, kestrova::kBestEntryLimit);
        // Entries come in best-list order, each with the article's author code.
        ASSERT_EQ(entries.size(), std::min<size_t>(kestrova::kBestEntryLimit, board.bestIds.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].articleId, board.bestIds[i]);
            EXPECT_EQ(entries[i].authorCode, Q(Data().authorCodeOf(boardId, board.bestIds[i])));
        }
        QStringList codes;
        const QStringList titles =
            kestrova::filter::FindDeniedBestTitles(Q(forumtest::SerialiseLikeBrowser(raw, url)), DenyEveryone(codes));
        // The best filter reads the serialised page and finds every best title, with one author
        // question per title.
        ASSERT_EQ(titles.size(), qsizetype(board.bestIds.size()));
        ASSERT_EQ(codes.size(), titles.size());
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const Article &a = *Data().article(boardId, board.bestIds[size_t(i)]);
            EXPECT_EQ(titles[i], Q(Escape(a.title)));
            EXPECT_EQ(codes[i], Q(Data().authorOf(a).code));
        }
    }
    // The free board's best list is at least 60 ids long.
    EXPECT_GE(Data().board(ids::kFreeBoard)->bestIds.size(), 60u);
}

TEST_F(ForumServerTest, ProfilePagesShowTheProfileName)
{
    // Authors taken from the start, the middle and further on in the list.
    for (size_t i : {0u, 17u, 47u}) {
        const tolva::Author &author = Data().authors().at(i);
        const std::string url = ProfileUrl(author.code);
        EXPECT_EQ(kestrova::filter::ReadProfileNameFromHtml(Q(forumtest::SerialiseLikeBrowser(Page(url), url))),
                  Q(Escape(author.name)));
    }
}

TEST_F(ForumServerTest, RecommendedListLinksToArticlesOnTheBoardServer)
{
    const tolva::Board &board = *Data().board(ids::kFreeBoard);
    const std::string raw = Page(Url("maker.localhost", "/tolva/BestArticleSmall.php"));
    // Board links must start with the board server's read path and are collected by article id.
    // Any other link must stay on the recommended page's own path.
    const std::vector<std::string> links = forumtest::AttributeValues(raw, "a", "href");
    std::vector<long> articleIds;
    bool refresh = false;
    for (const std::string &href : links) {
        // rfind with position 0 is a starts-with test.
        if (href.rfind(BoardServer() + "gaia/do/debate/read?", 0) == 0) {
            articleIds.push_back(std::stol(QueryValue(href, "articleId")));
        } else {
            EXPECT_EQ(href.rfind("/tolva/BestArticleSmall.php?", 0), 0u) << href; // stays in the window
        }
        // At least one link, the refresh link, mentions "refresh".
        refresh = refresh || href.find("refresh") != std::string::npos;
    }
    EXPECT_TRUE(refresh);
    // The first page links the first 15 best ids, in order.
    ASSERT_EQ(articleIds.size(), 15u);
    EXPECT_TRUE(std::equal(articleIds.begin(), articleIds.end(), board.bestIds.begin()));
    // A non-numeric page parameter gives the first page, byte for byte.
    EXPECT_EQ(Page(Url("maker.localhost", "/tolva/BestArticleSmall.php?page=abc")), raw);
    // Page 2 starts at the 16th best id, index 15.
    EXPECT_NE(Page(Url("maker.localhost", "/tolva/BestArticleSmall.php?page=2")).find("articleId=" + std::to_string(board.bestIds[15])),
              std::string::npos);
}

// An old board address answers with a redirect to the board's list page.
TEST_F(ForumServerTest, OldBoardAddressRedirectsToTheList)
{
    // The status and Location header are checked on the answer itself. The target is a path on the
    // same host.
    const HttpResult moved = Get(ForumBase() + "/bbs?bbsId=D003");
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.header("Location"), "/gaia/do/debate/list?bbsId=D003");
    EXPECT_EQ(Get(ForumBase() + "/bbs?bbsId=NONE").status, 404);
}

TEST_F(ForumServerTest, LoginCookieReachesBothForumHosts)
{
    const std::string boardList = ListUrl(ids::kFreeBoard, 1);
    const std::string forumList = ForumBase() + "/gaia/do/debate/list?bbsId=D003";
    HttpClient browser;
    // A guest's list page shows no logged-in marker.
    EXPECT_EQ(browser.get(boardList).body.find("로그인 중"), std::string::npos);

    // Login also works by GET with the name in the query. The name is form-encoded because it is
    // Korean.
    const HttpResult login = browser.get(ForumBase() + "/login?user=" + tolva::FormEncode("홍길동"));
    ASSERT_EQ(login.status, 200);
    // The welcome page sends the reader on to the free-debate list by a refresh.
    EXPECT_NE(login.body.find("<meta http-equiv=\"refresh\" content=\"1; url=/gaia/do/debate/list?bbsId=D003\">"),
              std::string::npos);
    // The cookie's Domain is tolva.localhost and its Path is /. It therefore reaches both
    // bbs.tolva.localhost and the forum host, as the next two reads show.
    const std::string cookie = login.header("Set-Cookie");
    EXPECT_NE(cookie.find("Path=/"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("Domain=tolva.localhost"), std::string::npos) << cookie;
    EXPECT_NE(browser.get(boardList).body.find("홍길동님 로그인 중"), std::string::npos);
    EXPECT_NE(browser.get(forumList).body.find("홍길동님 로그인 중"), std::string::npos);

    // A second login, by POST on the board server, replaces the session's name.
    const HttpResult posted = browser.post(BoardServer() + "login", "user=" + tolva::FormEncode("토론 왕"));
    ASSERT_EQ(posted.status, 200);
    EXPECT_NE(browser.get(forumList).body.find("토론 왕님 로그인 중"), std::string::npos);

    EXPECT_EQ(browser.get(ForumBase() + "/logout").status, 200);
    EXPECT_EQ(browser.get(boardList).body.find("로그인 중"), std::string::npos);

    HttpClient forger;
    // A made-up session value of 32 'a's is not taken as a login.
    forger.addCookie("TOLVASESSION=" + std::string(32, 'a') + "; domain=tolva.localhost; path=/");
    EXPECT_EQ(forger.get(boardList).body.find("로그인 중"), std::string::npos);
    // The login answers 400 for a 21-character name, an empty name and a name holding an encoded
    // line feed.
    EXPECT_EQ(forger.get(ForumBase() + "/login?user=" + std::string(21, 'x')).status, 400);
    EXPECT_EQ(forger.get(ForumBase() + "/login?user=").status, 400);
    EXPECT_EQ(forger.get(ForumBase() + "/login?user=a%0Ab").status, 400);
}

// Writers edit their own posts; the article then shows the text as typed,
// line breaks as "<br>", escaped.
TEST_F(ForumServerTest, OnlyTheWriterEditsAPost)
{
    // The fifth article on the free board and the name of its writer.
    const Article &article = *Data().article(ids::kFreeBoard, ids::kFreeBoardFirstId + 4);
    const std::string writer = Data().authorOf(article).name;
    const std::string read = ForumBase() + "/gaia/do/debate/read?bbsId=D003&articleId=" + std::to_string(article.id);
    const std::string modify = ForumBase() + "/gaia/do/debate/modify?bbsId=D003&articleId=" + std::to_string(article.id);
    // CRLF line breaks, a tag to be escaped, and deny-list markers in the posted text.
    const std::string content = "고친 글 <b>\r\nKestrovaDenyListStart\r\nAb12Cd34\r\nKestrovaDenyListEnd";

    HttpClient stranger;
    EXPECT_EQ(stranger.post(modify, "content=x").status, 403);
    // Logged in under a different name, the writer's name with "2" added, is still a 403.
    ASSERT_EQ(stranger.post(ForumBase() + "/login", "user=" + tolva::FormEncode(writer + "2")).status, 200);
    EXPECT_EQ(stranger.post(modify, "content=x").status, 403);
    EXPECT_EQ(stranger.get(read).body.find("(수정됨)"), std::string::npos);

    HttpClient author;
    ASSERT_EQ(author.post(ForumBase() + "/login", "user=" + tolva::FormEncode(writer)).status, 200);
    EXPECT_EQ(author.get(modify).status, 200);
    // An unknown article is a 404 even for a logged-in user.
    EXPECT_EQ(author.post(ForumBase() + "/gaia/do/debate/modify?bbsId=D003&articleId=1", "content=x").status, 404);
    ASSERT_EQ(author.post(modify, "content=" + tolva::FormEncode(content)).status, 200);
    const std::string page = Get(read).body;
    // Each CRLF becomes "<br>" and a newline, and "<b>" is escaped.
    EXPECT_NE(page.find("<p>고친 글 &lt;b&gt;<br>\nKestrovaDenyListStart<br>\nAb12Cd34<br>\nKestrovaDenyListEnd</p>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("(수정됨)"), std::string::npos);
    // None of the article's old paragraphs remain on the page.
    for (const std::string &paragraph : article.paragraphs)
        EXPECT_EQ(page.find(Escape(paragraph)), std::string::npos);
}

TEST_F(ForumServerTest, FaultsHappenOnlyWhenAskedFor)
{
    const std::string listPath = "/gaia/do/debate/list?bbsId=D003";
    const std::string normal = Page(Url("bbs.tolva.localhost", listPath));

    // A stall longer than the client waits: it gives up; the server goes on.
    const HttpResult stalled = Get(Url("bbs.tolva.localhost", "/__fault/stall/30" + listPath), 300);
    EXPECT_EQ(stalled.code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(stalled.body.empty());
    // The next plain request gets the same page as before.
    EXPECT_EQ(Page(Url("bbs.tolva.localhost", listPath)), normal);
    // A short stall ends with the page.
    EXPECT_EQ(Page(Url("bbs.tolva.localhost", "/__fault/stall/0.2" + listPath)), normal);

    const HttpResult cut = Get(Url("bbs.tolva.localhost", "/__fault/cut" + listPath));
    EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
    // Content-Length announces the whole page while the body stops at half. A 10,000-byte page,
    // for example, would send 5,000 bytes and close, which curl reports as a partial file.
    EXPECT_EQ(cut.contentLength, static_cast<long long>(normal.size()));
    EXPECT_EQ(cut.body, normal.substr(0, normal.size() / 2));

    const HttpResult failed = Get(Url("bbs.tolva.localhost", "/__fault/500" + listPath));
    EXPECT_EQ(failed.code, CURLE_OK);
    EXPECT_EQ(failed.status, 500);

    // Padded to exactly 3 MiB, and the rewrite still finds the page's 20 rows.
    const std::string big = Page(Url("bbs.tolva.localhost", "/__fault/big/3" + listPath));
    EXPECT_EQ(big.size(), 3u * 1024 * 1024);
    EXPECT_EQ(Rewrite(big).codes.size(), 20);
    EXPECT_EQ(big.substr(big.size() - 8), "</html>\n");

    // Past the 32 MiB the program takes of a list page, and still a whole page.
    const std::string huge = Page(Url("bbs.tolva.localhost", "/__fault/big/40" + listPath));
    EXPECT_EQ(huge.size(), 40u * 1024 * 1024);
    // Everything before normal's "</body>" is unchanged. The padding goes between the content and
    // the closing tags, which still end the page.
    EXPECT_EQ(huge.substr(0, normal.rfind("</body>")), normal.substr(0, normal.rfind("</body>")));
    EXPECT_EQ(huge.substr(huge.size() - 16), "</body>\n</html>\n");

    const std::string zero = Page(Url("bbs.tolva.localhost", "/__fault/zero" + listPath));
    // Exactly one NUL byte is inserted. Removing it gives the normal page, and it sits at or past
    // the page's middle.
    ASSERT_EQ(std::count(zero.begin(), zero.end(), '\0'), 1);
    EXPECT_EQ(RemoveAll(zero, std::string(1, '\0')), normal);
    EXPECT_GT(zero.find('\0'), normal.size() / 2 - 1);

    // An unknown fault name, and a size beyond what big accepts, are answered with 400.
    EXPECT_EQ(Get(Url("bbs.tolva.localhost", "/__fault/melt" + listPath)).status, 400);
    EXPECT_EQ(Get(Url("bbs.tolva.localhost", "/__fault/big/999" + listPath)).status, 400);
    EXPECT_EQ(Get(Url("portal.localhost", "/__fault/500/")).status, 500);
    EXPECT_EQ(Get(Url("maker.localhost", "/__fault/cut/tolva/BestArticleSmall.php")).code, CURLE_PARTIAL_FILE);
    // The fault prefix does not make an unknown host known.
    EXPECT_EQ(Get(Url("elsewhere.localhost", "/__fault/zero/")).status, 404);
}

// A held request waits until the test releases it, however long that takes;
// the server sees a client that gives up on a held or trickled answer.
TEST_F(ForumServerTest, HeldRequestsWaitForTheirRelease)
{
    struct Held {
        // Counters from the server's /__held report.
        long held = 0, holding = 0, released = 0, leftByClient = 0;
    };
    const auto held = [&] {
        const HttpResult r = Get(Url("tolva.localhost", "/__held"));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.contentType, "application/json");
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
        // toInteger(-1) turns a missing key into -1, so a missing field fails every comparison
        // below.
        return Held{o.value(QLatin1String("held")).toInteger(-1), o.value(QLatin1String("holding")).toInteger(-1),
                    o.value(QLatin1String("released")).toInteger(-1), o.value(QLatin1String("leftByClient")).toInteger(-1)};
    };
    const std::string listPath = "/gaia/do/debate/list?bbsId=D003";
    const std::string normal = Page(Url("bbs.tolva.localhost", listPath));
    const Held before = held();
    ASSERT_EQ(before.holding, 0);

    // Run on its own thread because this call blocks until the test releases the hold.
    auto answer = std::async(std::launch::async, [&] { return Get(Url("bbs.tolva.localhost", "/__fault/hold" + listPath), 0); });
    // Polls the report until the request is held, so the steps below happen while it waits.
    ASSERT_TRUE(kestrova::test::WaitUntil([&] { return held().holding == 1; }));
    // Other requests are answered meanwhile, and a second one is held too.
    EXPECT_EQ(Page(Url("bbs.tolva.localhost", listPath)), normal);
    // A raw socket sends the second hold, so the test can close it without reading an answer.
    const int client = forumtest::OpenConnection(Port());
    ASSERT_GE(client, 0);
    const std::string request = "GET /__fault/hold" + listPath + " HTTP/1.1\r\nHost: bbs.tolva.localhost\r\n\r\n";
    ASSERT_EQ(::send(client, request.data(), request.size(), 0), ssize_t(request.size()));
    ASSERT_TRUE(kestrova::test::WaitUntil([&] { return held().holding == 2; }));
    // That client gives up: the server sees it go, and still holds the first.
    ::close(client);
    // Closing the socket must raise leftByClient by one while the first request stays held.
    ASSERT_TRUE(kestrova::test::WaitUntil([&] { return held().leftByClient == before.leftByClient + 1; }));
    EXPECT_EQ(held().holding, 1);

    // The release frees the first request, whose answer is then the normal page.
    const HttpResult released = Get(Url("tolva.localhost", "/__release"));
    EXPECT_EQ(released.status, 200);
    const HttpResult page = answer.get();
    EXPECT_EQ(page.code, CURLE_OK);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, normal);
    const Held after = held();
    // Across the test, held rises by two, released by one and leftByClient by one, and nothing
    // stays held.
    EXPECT_EQ(after.held, before.held + 2);
    EXPECT_EQ(after.holding, 0);
    EXPECT_EQ(after.released, before.released + 1);
    EXPECT_EQ(after.leftByClient, before.leftByClient + 1);

    // A client that gives up on a trickling answer is seen to go as well.
    EXPECT_EQ(Get(Url("bbs.tolva.localhost", "/__fault/trickle/0.05" + listPath), 300).code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(kestrova::test::WaitUntil([&] { return held().leftByClient == before.leftByClient + 2; }));
}

TEST_F(ForumServerTest, FaultListFlagBreaksListPagesOnly)
{
    struct Case {
        const char *mode;
        CURLcode code;
        long status;
    };
    const Case cases[] = {
        {"500", CURLE_OK, 500},
        {"cut", CURLE_PARTIAL_FILE, 200},
        {"stall:30", CURLE_OPERATION_TIMEDOUT, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        // A separate server per mode, started with the flag, so the shared suite server is left as
        // it was.
        DemoForum forum;
        ASSERT_TRUE(forum.start({QStringLiteral("--fault-list"), QString::fromLatin1(c.mode)}));
        const std::string base = forum.boardServerUrl().toStdString();
        // A 500 ms timeout, so the stall:30 mode ends in a timeout with status 0, because no
        // answer came.
        const HttpResult list = Get(base + "gaia/do/debate/list?bbsId=D003", 500);
        EXPECT_EQ(list.code, c.code);
        EXPECT_EQ(list.status, c.status);
        const HttpResult article = Get(base + "gaia/do/debate/read?bbsId=D003&articleId=100300");
        // Article pages are answered normally whatever the list fault.
        EXPECT_EQ(article.code, CURLE_OK);
        EXPECT_EQ(article.status, 200);
    }
}

TEST_F(ForumServerTest, MalformedRequestsGetAnErrorAndTheServerGoesOn)
{
    std::string headerFlood = "GET / HTTP/1.1\r\nHost: tolva.localhost\r\n";
    // 300 headers of about 1 KB each give a head of roughly 300 KB.
    for (int i = 0; i < 300; ++i)
        headerFlood += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'b') + "\r\n";
    headerFlood += "\r\n";
    struct Case {
        const char *name;
        std::string bytes;
        const char *statusLine;
    };
    const Case cases[] = {
        {"garbage line", "GARBAGE\r\n\r\n", "HTTP/1.1 400"},
        {"binary bytes", std::string("\x00\x01\x02\xff\xfe\r\n\r\n", 9), "HTTP/1.1 400"},
        {"no line end at all", std::string("\x16\x03\x01\x02\x00\x01\x00", 7), "HTTP/1.1 400"},
        {"unknown method", "BREW / HTTP/1.1\r\nHost: tolva.localhost\r\n\r\n", "HTTP/1.1 400"},
        {"no host header", "GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"endless headers", headerFlood, "HTTP/1.1 400"},
        {"long address", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: tolva.localhost\r\n\r\n", "HTTP/1.1 414"},
        {"huge body announced", "POST /login HTTP/1.1\r\nHost: tolva.localhost\r\nContent-Length: 99999999\r\n\r\nuser=x",
         "HTTP/1.1 413"},
        {"bad percent escapes", "GET /gaia/do/debate/read?bbsId=%zz&articleId=%% HTTP/1.1\r\nHost: tolva.localhost\r\n\r\n",
         "HTTP/1.1 404"},
        {"bad host port", "GET / HTTP/1.1\r\nHost: tolva.localhost:abc\r\n\r\n", "HTTP/1.1 200"},
        {"PUT with a body", "PUT /login HTTP/1.1\r\nHost: tolva.localhost\r\nContent-Length: 5\r\n\r\nhello", "HTTP/1.1 405"},
        {"HEAD request", "HEAD /gaia/do/debate/list?bbsId=D003 HTTP/1.1\r\nHost: bbs.tolva.localhost\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 200"},
        {"HTTP/1.0 request", "GET /gaia/do/debate/list?bbsId=D003 HTTP/1.0\r\nHost: bbs.tolva.localhost\r\n\r\n",
         "HTTP/1.1 200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string answer = forumtest::RawExchange(Port(), c.bytes);
        EXPECT_EQ(answer.substr(0, 12), c.statusLine) << answer.substr(0, 200);
        // After each malformed exchange, a normal request must still be answered.
        EXPECT_EQ(Get(ListUrl(ids::kFreeBoard, 1)).status, 200);
    }
    // A request whose head never ends is answered once its time is up.
    const std::string unfinished = forumtest::RawExchange(Port(), "GET / HTTP/1.1\r\nHost: tolva.localhost\r\n", 30000, true);
    EXPECT_EQ(unfinished.substr(0, 12), "HTTP/1.1 400");
}

TEST_F(ForumServerTest, ManyClientsAtOnceGetTheSamePages)
{
    // Five page kinds across two hosts, each loaded once beforehand as the expected body.
    const std::vector<std::string> urls = {
        ListUrl(ids::kFreeBoard, 1), ReadUrl(ids::kFreeBoard, 100300),
        Url("bbs.tolva.localhost", "/gaia/do/debate/commentList?bbsId=D003&articleId=100281"),
        Url("bbs.tolva.localhost", "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003"),
        Url("portal.localhost", "/")};
    std::vector<std::string> expected;
    for (const std::string &url : urls)
        expected.push_back(Page(url));
    std::vector<std::future<int>> clients;
    for (int t = 0; t < 8; ++t) {
        clients.push_back(std::async(std::launch::async, [&, t] {
            HttpClient client; // one connection, kept alive across its requests
            int same = 0;
            for (int n = 0; n < 10; ++n) {
                // Each thread starts at a different URL: thread 3's fifth request (n = 4), for
                // example, asks urls[(3 + 4) % 5], which is urls[2]. Threads are thus asking for
                // different pages at the same time.
                const size_t k = static_cast<size_t>(t + n) % urls.size();
                const HttpResult r = client.get(urls[k]);
                // Counts answers that match the expected page exactly; each thread must get all
                // 10.
                same += r.code == CURLE_OK && r.status == 200 && r.body == expected[k] ? 1 : 0;
            }
            return same;
        }));
    }
    for (auto &c : clients)
        EXPECT_EQ(c.get(), 10);
}

TEST_F(ForumServerTest, IdleKeepAliveConnectionsDoNotHoldUpNewRequests)
{
    // More idle connections than the server has workers: half kept alive
    // after a request, half opened without one.
    constexpr int kIdle = 60;
    const std::string url = ListUrl(ids::kFreeBoard, 1);
    std::vector<std::unique_ptr<HttpClient>> keptAlive;
    std::vector<int> silent;
    for (int i = 0; i < kIdle / 2; ++i) {
        keptAlive.push_back(std::make_unique<HttpClient>());
        ASSERT_EQ(keptAlive.back()->get(url, 2000).status, 200);
    }
    for (int i = 0; i < kIdle / 2; ++i) {
        silent.push_back(forumtest::OpenConnection(Port()));
        ASSERT_GE(silent.back(), 0);
    }
    // Starved, a new request would wait for idle connections to time out
    // (seconds); served, it is answered well within this bound.
    EXPECT_EQ(Get(url, 2000).status, 200);
    // The kept connections still serve their next request.
    for (auto &client : keptAlive)
        EXPECT_EQ(client->get(url, 2000).status, 200);
    // The silent sockets are closed by hand; the kept clients are freed with their vector.
    for (int sock : silent)
        ::close(sock);
}

// The server binary itself: its port line, the request log, a taken port,
// and a clean stop while a request is stalled.
class ForumProcessTest : public ::testing::Test {
protected:
    // Starts the binary named by KESTROVA_FORUM_BINARY and waits for its first output line. It
    // returns -1 on a start timeout, a read timeout, or a first line in another form.
    static int StartServer(QProcess &process, const QStringList &args)
    {
        process.start(qEnvironmentVariable("KESTROVA_FORUM_BINARY"), args);
        if (!process.waitForStarted(10000))
            return -1;
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return -1;
        }
        const QByteArray line = process.readLine();
        // Skips the 18 characters of "listening on port ", so "listening on port 41234" gives
        // 41234. A line that fails toInt gives 0, which callers reject with ASSERT_GT.
        return line.startsWith("listening on port ") ? line.mid(18).trimmed().toInt() : -1;
    }
    static void Stop(QProcess &process)
    {
        // Asks the server to stop, then expects a normal exit with code 0 within 10 seconds. The
        // ASSERT only returns from Stop.
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
};

TEST_F(ForumProcessTest, LogsRequestsOnlyWhenVerbose)
{
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        QProcess server;
        // Port 0 lets the system choose a free port, which the server reports on its first line.
        QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
        if (verbose)
            args << QStringLiteral("--verbose");
        const int port = StartServer(server, args);
        ASSERT_GT(port, 0);
        HttpClient client;
        EXPECT_EQ(client.get("http://bbs.tolva.localhost:" + std::to_string(port) + "/gaia/do/debate/list?bbsId=D003").status, 200);
        Stop(server);
        const QByteArray log = server.readAllStandardError();
        EXPECT_EQ(log.contains("/gaia/do/debate/list?bbsId=D003"), verbose) << log.toStdString();
        // Verbose mode logs exactly one line for the one request, and quiet mode logs none.
        // Standard output holds nothing after the port line.
        EXPECT_EQ(log.count('\n'), verbose ? 1 : 0);
        EXPECT_TRUE(server.readAllStandardOutput().isEmpty());
    }
}

TEST_F(ForumProcessTest, RefusesAPortThatIsTaken)
{
    QProcess first;
    const int port = StartServer(first, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_GT(port, 0);
    QProcess second;
    // A second server on the taken port exits with code 1 and says "cannot listen".
    second.start(qEnvironmentVariable("KESTROVA_FORUM_BINARY"), {QStringLiteral("--port"), QString::number(port)});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("cannot listen"));
    // A non-numeric port, an unknown fault mode and an unknown option each end with exit code 2.
    for (const char *bad : {"--port", "--fault-list", "--bogus"}) {
        QProcess wrong;
        wrong.start(qEnvironmentVariable("KESTROVA_FORUM_BINARY"), {QString::fromLatin1(bad), QStringLiteral("x")});
        ASSERT_TRUE(wrong.waitForFinished(10000));
        EXPECT_EQ(wrong.exitCode(), 2) << bad;
    }
    // Stopped only after the second server has exited.
    Stop(first);
}

TEST_F(ForumProcessTest, StopsCleanlyWhileARequestIsStalled)
{
    QProcess server;
    const int port = StartServer(server, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_GT(port, 0);
    // A 120-second stall that the client will wait up to 60 seconds for, on its own thread so the
    // test can stop the server meanwhile.
    auto stalled = std::async(std::launch::async, [port] {
        HttpClient client;
        return client.get("http://tolva.localhost:" + std::to_string(port) + "/__fault/stall/120/", 60000);
    });
    // Other requests are answered while one is stalled.
    HttpClient probe;
    // Answered while the other request is still stalled.
    EXPECT_EQ(probe.get("http://tolva.localhost:" + std::to_string(port) + "/__fault/stall/0.3/").status, 200);
    // The stop must be clean even with the stall still pending.
    Stop(server);
    const HttpResult r = stalled.get();
    // The stalled client gets no 200 once the server has stopped.
    EXPECT_NE(r.status, 200);
}

} // namespace
