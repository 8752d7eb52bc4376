// The demo forum's generated content and its pure helpers, without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "demo_site.h"
#include "fault_modes.h"
#include "forum_data.h"
#include "html_text.h"
#include "session_store.h"

namespace {

using tolva::Article;
using tolva::ArticleFeature;
using tolva::ForumData;
namespace ids = tolva::ids;

// A UTF-8 continuation byte is always 0x80..0xBF, so only a lead byte can fall in this range, and
// any one such byte makes the answer true.
bool HasHangul(const std::string &s)
{
    // UTF-8 lead bytes 0xEA..0xED start the Hangul syllable block.
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xEA && b <= 0xED;
    });
}

// Dereferences without a check: the free board must exist.
const tolva::Board &FreeBoard()
{
    return *ForumData::instance().board(ids::kFreeBoard);
}

// There are at least 40 authors. Each code is 12 ASCII letters and digits with at least one of
// each, and each name holds Hangul.
TEST(ForumContent, AuthorsHaveTwelveCharacterCodesAndKoreanNames)
{
    const auto &authors = ForumData::instance().authors();
    ASSERT_GE(authors.size(), 40u);
    std::set<std::string> codes, names;
    for (const tolva::Author &a : authors) {
        EXPECT_EQ(a.code.size(), 12u) << a.code;
        EXPECT_TRUE(std::all_of(a.code.begin(), a.code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            << a.code;
        EXPECT_TRUE(std::any_of(a.code.begin(), a.code.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
        EXPECT_TRUE(std::any_of(a.code.begin(), a.code.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
        EXPECT_TRUE(HasHangul(a.name)) << a.name;
        codes.insert(a.code);
        names.insert(a.name);
    }
    // Sets the same size as the list prove that no code and no name repeats.
    EXPECT_EQ(codes.size(), authors.size());
    EXPECT_EQ(names.size(), authors.size());
}

TEST(ForumContent, FreeBoardHoldsThreeHundredArticlesNewestFirst)
{
    const tolva::Board &board = FreeBoard();
    EXPECT_EQ(board.name, "자유토론");
    ASSERT_EQ(board.articles.size(), static_cast<size_t>(ids::kFreeBoardArticles));
    for (size_t i = 0; i < board.articles.size(); ++i) {
        // Index 0 holds the newest id, kFreeBoardFirstId + 299 = 100300, so the first id is
        // 100001.
        EXPECT_EQ(board.articles[i].id, ids::kFreeBoardFirstId + ids::kFreeBoardArticles - 1 - static_cast<int>(i));
        if (i > 0) {
            EXPECT_LT(board.articles[i].time, board.articles[i - 1].time) << board.articles[i].id;
        }
        EXPECT_TRUE(HasHangul(board.articles[i].title));
    }
    const ForumData &data = ForumData::instance();
    // With the default page size of 20, 300 articles make 15 pages. Page 2 starts at the 21st row,
    // 100280, so 100281, the 20th row, is still on page 1.
    EXPECT_EQ(data.pageCount(board), 15);
    EXPECT_EQ(data.pageRows(board, 1).front()->id, 100300);
    EXPECT_EQ(data.pageRows(board, 2).front()->id, 100280);
    EXPECT_EQ(data.pageOf(board, 100281), 1);
    EXPECT_EQ(data.pageOf(board, 100280), 2);
    // Page numbers are clamped: above the last page gives the last page, and below 1 gives 1.
    EXPECT_EQ(data.clampPage(board, 99), 15);
    EXPECT_EQ(data.clampPage(board, -3), 1);
    // One author code per row of page 1, in row order, so the first code is the author of 100300.
    EXPECT_EQ(data.authorCodesOnPage(ids::kFreeBoard, 1).size(), 20u);
    EXPECT_EQ(data.authorCodesOnPage(ids::kFreeBoard, 1).front(), data.authorCodeOf(ids::kFreeBoard, 100300));
    // An id below the board's first id, or a board that does not exist, gives an empty code.
    EXPECT_TRUE(data.authorCodeOf(ids::kFreeBoard, 100000).empty());
    EXPECT_TRUE(data.authorCodeOf("NOPE", 100300).empty());
    EXPECT_NE(data.board(ids::kNewsBoard), nullptr);
    // The long-id board's id is longer than seven characters and must still be looked up.
    EXPECT_GT(std::string(ids::kLongIdBoard).size(), 7u);
    EXPECT_NE(data.board(ids::kLongIdBoard), nullptr);
}

// Titles as a real board has them: distinct, apart from one pair of equal
// titles and one short title standing inside a longer one above it; some hold
// '&', quotes or angle brackets.
TEST(ForumContent, TitlesOfABoardAreDistinctApartFromTheShowcase)
{
    const ForumData &data = ForumData::instance();
    // The showcase pair: the longer title belongs to the first of two articles with equal titles,
    // and the shorter title stands inside it.
    const std::string &longer = data.article(ids::kFreeBoard, ids::kDuplicateTitleFirst)->title;
    const std::string &shorter = data.article(ids::kFreeBoard, ids::kShortTitleArticle)->title;
    for (const tolva::Board &board : data.boards()) {
        int equalPairs = 0;
        int insidePairs = 0;
        for (size_t i = 0; i < board.articles.size(); ++i) {
            const std::string &a = board.articles[i].title;
            // No held title contains "key".
            EXPECT_EQ(a.find("key"), std::string::npos) << a;
            for (size_t k = i + 1; k < board.articles.size(); ++k) {
                const std::string &b = board.articles[k].title;
                // Equal titles are counted as a pair and kept out of the containment check.
                if (a == b) {
                    ++equalPairs;
                    continue;
                }
                // Any title that contains another one must be the showcase pair, in either order.
                if (a.find(b) != std::string::npos || b.find(a) != std::string::npos) {
                    ++insidePairs;
                    EXPECT_TRUE((a == longer && b == shorter) || (a == shorter && b == longer)) << a << " / " << b;
                }
            }
        }
        // Only the free board has the one equal pair and the two containment pairs: the short
        // title inside each of the twins. Every other board has none.
        const bool free = board.id == ids::kFreeBoard;
        EXPECT_EQ(equalPairs, free ? 1 : 0) << board.id;
        // The short title stands inside the longer title above it and inside its twin below.
        EXPECT_EQ(insidePairs, free ? 2 : 0) << board.id;
    }
    EXPECT_EQ(longer, data.article(ids::kFreeBoard, ids::kDuplicateTitleSecond)->title);
    EXPECT_NE(longer.find(shorter), std::string::npos);
    // The higher id is newer and so listed above the short title.
    EXPECT_GT(ids::kDuplicateTitleFirst, ids::kShortTitleArticle); // newer: listed above it
    // These showcase titles carry raw <, >, & and " characters, unescaped.
    const std::string &less = data.article(ids::kFreeBoard, ids::kLessThanTitleArticle)->title;
    EXPECT_NE(less.find('<'), std::string::npos);
    EXPECT_NE(less.find('>'), std::string::npos);
    EXPECT_NE(data.article(ids::kFreeBoard, ids::kGreaterThanTitleArticle)->title.find('>'), std::string::npos);
    const std::string &ampersand = data.article(ids::kFreeBoard, ids::kAmpersandTitleArticle)->title;
    EXPECT_NE(ampersand.find('&'), std::string::npos);
    EXPECT_NE(ampersand.find('"'), std::string::npos);
}

TEST(ForumContent, MostArticlesHaveDistinctComments)
{
    // Comments are checked on held articles only; drawn archive articles are not in
    // board.articles.
    size_t withComments = 0;
    size_t total = 0;
    bool angleComment = false;
    for (const tolva::Board &board : ForumData::instance().boards()) {
        for (const Article &a : board.articles) {
            ++total;
            withComments += a.comments.empty() ? 0 : 1;
            for (size_t i = 0; i < a.comments.size(); ++i) {
                const tolva::Comment &c = a.comments[i];
                EXPECT_TRUE(HasHangul(c.text));
                angleComment = angleComment || c.text.find("<b>") != std::string::npos;
                if (i > 0) {
                    // Comment times never decrease; equal times are allowed.
                    EXPECT_GE(c.time, a.comments[i - 1].time) << a.id;
                }
                for (size_t k = 0; k < a.comments.size(); ++k) {
                    const tolva::Comment &other = a.comments[k];
                    // A comment that quotes comment i repeats its text, so it is exempt from the
                    // check below.
                    if (k == i || other.quotes == static_cast<int>(i))
                        continue;
                    // Otherwise no comment's text may appear anywhere inside another comment of
                    // the same article.
                    EXPECT_EQ(other.text.find(c.text), std::string::npos) << a.id << ": " << c.text;
                }
            }
        }
    }
    // More than 70% of articles have comments. The comparison is in integers: for 390 held
    // articles, more than 273.
    EXPECT_GT(withComments * 10, total * 7);
    // At least one comment contains a literal "<b>".
    EXPECT_TRUE(angleComment);
    EXPECT_EQ(ForumData::instance().article(ids::kFreeBoard, ids::kManyCommentsArticle)->comments.size(),
              static_cast<size_t>(ids::kManyComments));
}

// Comments of several lines, with character references, and replies quoting them.
TEST(ForumContent, ShowcaseCommentsHoldLinesAndReferences)
{
    const Article &a = *ForumData::instance().article(ids::kFreeBoard, ids::kMultiLineCommentsArticle);
    ASSERT_GE(a.comments.size(), 5u);
    // Points at the fifth comment from the end, so last[0] to last[4] are the article's final five
    // comments.
    const tolva::Comment *last = &a.comments[a.comments.size() - 5];
    // The line count is the number of newlines plus one.
    auto lines = [](const std::string &text) { return std::count(text.begin(), text.end(), '\n') + 1; };
    EXPECT_EQ(lines(last[0].text), 2);
    EXPECT_EQ(lines(last[1].text), 3);
    for (char c : {'&', '"', '<', '>'})
        EXPECT_NE(last[2].text.find(c), std::string::npos) << c;
    // "\xC2\xA0" is the UTF-8 encoding of U+00A0, the no-break space.
    EXPECT_NE(last[2].text.find("\xC2\xA0"), std::string::npos);
    // The three-line comment's last two lines, quoted line by line; the '&' comment quoted whole.
    const std::string second = last[1].text.substr(last[1].text.find('\n') + 1);
    // Each of those two lines must be quoted separately with a "> " prefix.
    EXPECT_NE(last[3].text.find("> " + second.substr(0, second.find('\n'))), std::string::npos);
    EXPECT_NE(last[3].text.find("> " + second.substr(second.find('\n') + 1)), std::string::npos);
    EXPECT_NE(last[4].text.find(last[2].text), std::string::npos);
    // size - 3 is the index of last[2]. With 8 comments, last starts at index 3, and last[2] is
    // index 5, which is 8 - 3.
    EXPECT_EQ(last[4].quotes, static_cast<int>(a.comments.size()) - 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(last[i].author, ids::kMultiLineCommentAuthors[i]);
}

TEST(ForumContent, QuoteReplyRepeatsAnotherAuthorsComment)
{
    const Article &a = *ForumData::instance().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    // quotes holds the index of the quoted comment; this takes the first comment whose index is 0
    // or above.
    const auto reply = std::find_if(a.comments.begin(), a.comments.end(), [](const tolva::Comment &c) { return c.quotes >= 0; });
    ASSERT_NE(reply, a.comments.end());
    // at() throws if the index lies outside the comment list.
    const tolva::Comment &quoted = a.comments.at(static_cast<size_t>(reply->quotes));
    EXPECT_NE(reply->author, quoted.author);
    // The reply differs from the comment it quotes yet contains that comment's whole text.
    EXPECT_NE(reply->text, quoted.text);
    EXPECT_NE(reply->text.find(quoted.text), std::string::npos);
    EXPECT_TRUE(std::any_of(a.comments.begin(), a.comments.end(),
                            [](const tolva::Comment &c) { return c.text.find("<b>") != std::string::npos; }));
}

TEST(ForumContent, BestListNamesMostButNotAllOfTheFirstTenArticles)
{
    const tolva::Board &board = FreeBoard();
    // There are at least 60 best ids, sorted descending.
    ASSERT_GE(board.bestIds.size(), 60u);
    EXPECT_TRUE(std::is_sorted(board.bestIds.rbegin(), board.bestIds.rend()));
    // The fetch thread reads only the first 50 entries of the best page.
    const std::set<int> firstFifty(board.bestIds.begin(), board.bestIds.begin() + 50);
    int named = 0;
    // The ids 100300 down to 100291 are the board's first ten. Each is among the first fifty best
    // ids exactly when kFirstTenNotInBest does not list it, and seven of them are.
    for (int id = 100300; id > 100290; --id) {
        const bool excluded = std::find(std::begin(ids::kFirstTenNotInBest), std::end(ids::kFirstTenNotInBest), id)
            != std::end(ids::kFirstTenNotInBest);
        EXPECT_EQ(firstFifty.count(id) == 1, !excluded) << id;
        named += firstFifty.count(id) ? 1 : 0;
    }
    EXPECT_EQ(named, 7);
    // Every best article has at least 50 agrees.
    const auto best = ForumData::instance().bestArticles(board);
    for (const Article *a : best)
        EXPECT_GE(a->agrees, 50);
}

TEST(ForumContent, ExchangeBlocksNameAuthorsOfTheFirstPage)
{
    const ForumData &data = ForumData::instance();
    // The deny-list article's lines are author codes, and every one of them belongs to an author
    // on page 1.
    const Article &plain = *data.article(ids::kFreeBoard, ids::kDenyListArticle);
    EXPECT_EQ(plain.feature, ArticleFeature::DenyList);
    ASSERT_GE(plain.denyListLines.size(), 3u);
    const std::vector<std::string> firstPage = data.authorCodesOnPage(ids::kFreeBoard, 1);
    for (const std::string &code : plain.denyListLines)
        EXPECT_NE(std::find(firstPage.begin(), firstPage.end(), code), firstPage.end()) << code;
    // The messy list repeats its first line once, has one empty line, and has at least one line of
    // 14 or more characters, longer than any 12-character code.
    const Article &messy = *data.article(ids::kFreeBoard, ids::kDenyListMessyArticle);
    const auto &lines = messy.denyListLines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string &l) { return l.size() >= 14; }));
    EXPECT_EQ(data.article(ids::kFreeBoard, ids::kDenyListReversedArticle)->feature, ArticleFeature::DenyListReversed);
    EXPECT_EQ(data.article(ids::kFreeBoard, ids::kBroadcastArticle)->feature, ArticleFeature::Broadcast);
    EXPECT_EQ(data.article(ids::kFreeBoard, ids::kLongPreambleArticle)->feature, ArticleFeature::LongPreamble);
}

TEST(ForumContent, SubjectSearchIgnoresAsciiCase)
{
    const ForumData &data = ForumData::instance();
    // The search phrase differs from the titles only in ASCII letter case, and the three deny-list
    // articles come back in this order.
    const auto hits = data.matching(FreeBoard(), "kestrova 차단 리스트");
    std::vector<int> ids;
    for (const Article *a : hits)
        ids.push_back(a->id);
    EXPECT_EQ(ids, (std::vector<int>{ids::kDenyListArticle, ids::kDenyListMessyArticle, ids::kDenyListReversedArticle}));
    EXPECT_TRUE(data.matching(FreeBoard(), "없는 제목 문자열").empty());
    // A search with no hits still has one page, not zero.
    EXPECT_EQ(data.pageCount(FreeBoard(), "없는 제목 문자열"), 1);
}

// The expected parse of one path: seconds and megabytes matter only to the kinds that take them,
// and rest is the path left after the fault prefix.
struct FaultPathCase {
    const char *path;
    tolva::FaultPathKind kind;
    tolva::FaultKind fault;
    double seconds;
    int megabytes;
    const char *rest;
};

TEST(ForumFaultSpec, ParsesFaultPaths)
{
    using K = tolva::FaultPathKind;
    using F = tolva::FaultKind;
    // A fault path is /__fault/<kind>, a number for stall, trickle and big, then the rest, which
    // becomes "/" when nothing follows. Seconds of -1, 601 or nan, megabytes of 0, 65 or "3x", a
    // missing number, or an unknown kind all make the path Invalid.
    const FaultPathCase cases[] = {
        {"/gaia/do/debate/list", K::NotFault, F::ServerError, 0, 0, ""},
        {"/__fault/stall/2.5/gaia/do/debate/list", K::Fault, F::Stall, 2.5, 0, "/gaia/do/debate/list"},
        {"/__fault/stall/0/", K::Fault, F::Stall, 0, 0, "/"},
        {"/__fault/cut/gaia/do/debate/read", K::Fault, F::Cut, 0, 0, "/gaia/do/debate/read"},
        {"/__fault/cut", K::Fault, F::Cut, 0, 0, "/"},
        {"/__fault/500/x", K::Fault, F::ServerError, 0, 0, "/x"},
        {"/__fault/big/3/gaia", K::Fault, F::Big, 0, 3, "/gaia"},
        {"/__fault/zero/", K::Fault, F::Zero, 0, 0, "/"},
        {"/__fault/trickle/0.5/gaia/do/debate/list", K::Fault, F::Trickle, 0.5, 0, "/gaia/do/debate/list"},
        {"/__fault/hold/gaia/do/debate/list", K::Fault, F::Hold, 0, 0, "/gaia/do/debate/list"},
        {"/__fault/trickle/x/y", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/stall/-1/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/stall/601/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/stall/nan/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/stall", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/big/0/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/big/65/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/big/3x/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/melt/x", K::Invalid, F::ServerError, 0, 0, ""},
        {"/__fault/", K::Invalid, F::ServerError, 0, 0, ""},
    };
    for (const FaultPathCase &c : cases) {
        SCOPED_TRACE(c.path);
        const tolva::FaultPath parsed = tolva::ParseFaultPath(c.path);
        EXPECT_EQ(parsed.kind, c.kind);
        // The parsed fields are checked only when the path is a fault.
        if (c.kind != K::Fault)
            continue;
        EXPECT_EQ(parsed.fault.kind, c.fault);
        EXPECT_DOUBLE_EQ(parsed.fault.seconds, c.seconds);
        EXPECT_EQ(parsed.fault.megabytes, c.megabytes);
        EXPECT_EQ(parsed.rest, c.rest);
    }
}

TEST(ForumFaultSpec, ParsesListFaultModes)
{
    using F = tolva::FaultKind;
    // Modes are a kind with an optional ":value". Bare stall and trickle take the default seconds.
    EXPECT_EQ(tolva::ParseFaultMode("stall")->kind, F::Stall);
    EXPECT_DOUBLE_EQ(tolva::ParseFaultMode("stall")->seconds, tolva::kDefaultListStallSeconds);
    EXPECT_DOUBLE_EQ(tolva::ParseFaultMode("stall:1.5")->seconds, 1.5);
    EXPECT_EQ(tolva::ParseFaultMode("cut")->kind, F::Cut);
    EXPECT_EQ(tolva::ParseFaultMode("500")->kind, F::ServerError);
    EXPECT_EQ(tolva::ParseFaultMode("zero")->kind, F::Zero);
    EXPECT_EQ(tolva::ParseFaultMode("big:2")->megabytes, 2);
    EXPECT_EQ(tolva::ParseFaultMode("trickle")->kind, F::Trickle);
    EXPECT_DOUBLE_EQ(tolva::ParseFaultMode("trickle")->seconds, tolva::kDefaultTrickleSeconds);
    EXPECT_DOUBLE_EQ(tolva::ParseFaultMode("trickle:0.2")->seconds, 0.2);
    EXPECT_EQ(tolva::ParseFaultMode("hold")->kind, F::Hold);
    // An empty value, a non-number, a value on cut or hold, an unknown kind, and big:0 are all
    // rejected.
    for (const char *bad : {"", "stall:", "stall:x", "trickle:", "cut:1", "hold:1", "404", "big:0", "explode"})
        EXPECT_FALSE(tolva::ParseFaultMode(bad)) << bad;
}

TEST(ForumFaultSpec, ZeroByteGoesAtALineStartBehindTheMiddle)
{
    const std::string body = "<p>첫째 줄</p>\n<p>둘째 줄</p>\n<p>셋째 줄</p>\n";
    // Exactly one NUL byte is inserted, and removing it gives the body back.
    const std::string withZero = tolva::WithZeroByte(body);
    ASSERT_EQ(withZero.size(), body.size() + 1);
    const size_t zero = withZero.find('\0');
    ASSERT_NE(zero, std::string::npos);
    // Each line here is 18 bytes, so the body is 54 and its middle is 27. The line starts are 0,
    // 18 and 36, so the NUL goes at 36, right after a newline.
    EXPECT_GE(zero, body.size() / 2);
    EXPECT_EQ(withZero[zero - 1], '\n');
    EXPECT_EQ(withZero.substr(0, zero) + withZero.substr(zero + 1), body);
    // With no line start at or past the middle, the NUL is appended at the end.
    EXPECT_EQ(tolva::WithZeroByte("abc"), std::string("abc\0", 4));
}

TEST(ForumFaultSpec, PaddedPageReadsTheSameBytesInAnyPieces)
{
    const std::string page = "<html><body><h1>목록</h1>\n</body></html>\n";
    const size_t total = 10000;
    // The page is padded to exactly 10000 bytes. Its head before "</body>" is kept, filler marked
    // class="filler" follows, and the 15-byte tail "</body></html>\n" ends it.
    const tolva::PaddedPage padded(page, total);
    ASSERT_EQ(padded.size(), total);
    std::string whole;
    // read appends to its out argument and stops at the end, so asking for 50 bytes too many still
    // yields 10000.
    padded.read(0, total + 50, whole);
    ASSERT_EQ(whole.size(), total);
    const std::string head = page.substr(0, page.find("</body>"));
    EXPECT_EQ(whole.substr(0, head.size()), head);
    EXPECT_EQ(whole.substr(total - 15), "</body></html>\n");
    EXPECT_NE(whole.find("class=\"filler\""), std::string::npos);
    // Reading in steps of 1, 7, 61 or 4096 bytes must append the same bytes as one whole read,
    // including a last step that runs past the end.
    for (size_t step : {1u, 7u, 61u, 4096u}) {
        std::string pieces;
        for (size_t at = 0; at < total; at += step)
            padded.read(at, step, pieces);
        EXPECT_EQ(pieces, whole) << step;
    }
    // A target smaller than the page leaves the page at its own size.
    const tolva::PaddedPage small(page, 10);
    EXPECT_EQ(small.size(), page.size());
}

TEST(ForumDemoSite, SplitsHostHeaders)
{
    struct Case {
        const char *header;
        const char *name;
        int port;
    };
    // Names are lowercased. A bracketed IPv6 address keeps its brackets. A missing port, one above
    // 65535, or one that is not digits gives 0. An unclosed bracket gives an empty name.
    const Case cases[] = {
        {"tolva.localhost:18470", "tolva.localhost", 18470},
        {"BBS.Tolva.Localhost:80", "bbs.tolva.localhost", 80},
        {"portal.localhost", "portal.localhost", 0},
        {"[::1]:8080", "[::1]", 8080},
        {"[::1]", "[::1]", 0},
        {"live.localhost:99999", "live.localhost", 0},
        {"live.localhost:abc", "live.localhost", 0},
        {"[::1", "", 0},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const tolva::HostAndPort hp = tolva::SplitHostHeader(c.header);
        EXPECT_EQ(hp.name, c.name) << c.header;
        EXPECT_EQ(hp.port, c.port) << c.header;
    }
}

TEST(ForumDemoSite, AnswersByHostAndKeepsSessions)
{
    tolva::DemoSite site;
    tolva::PageRequest r;
    r.port = 18470;
    r.path = "/";
    // Each of the five known hosts answers its root; any other host gets 404.
    for (const char *host : {"tolva.localhost", "bbs.tolva.localhost", "portal.localhost", "maker.localhost", "live.localhost"}) {
        r.host = host;
        EXPECT_EQ(site.handle(r).status, 200) << host;
    }
    r.host = "example.com";
    EXPECT_EQ(site.handle(r).status, 404);

    r.host = "tolva.localhost";
    r.path = "/login";
    r.params = {{"user", "토론왕"}};
    // Logging in sets exactly one header, the session cookie, whose value is a 32-character id and
    // never the name.
    const tolva::PageResponse login = site.handle(r);
    ASSERT_EQ(login.headers.size(), 1u);
    const std::string cookie = login.headers[0].second;
    const auto id = tolva::CookieValue(cookie.substr(0, cookie.find(';')), tolva::kSessionCookie);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(cookie.find("토론왕"), std::string::npos); // the name stays on the server
    r.path = "/gaia/do/debate/list";
    r.params = {{"bbsId", "D003"}};
    // With the session cookie found after another cookie, the list page names the user with "님 로그인
    // 중".
    r.cookies = "other=1; " + std::string(tolva::kSessionCookie) + "=" + *id;
    EXPECT_NE(site.handle(r).body.find("토론왕님 로그인 중"), std::string::npos);
    // An unknown id of the right length shows no login line.
    r.cookies = std::string(tolva::kSessionCookie) + "=" + std::string(32, '0');
    EXPECT_EQ(site.handle(r).body.find("로그인 중"), std::string::npos);
}

TEST(ForumSessionStore, ForgetsTheOldestBeyondItsLimit)
{
    tolva::SessionStore store;
    const std::string first = store.open("첫째");
    std::string last;
    // These opens bring the store to kMaxSessions + 1 sessions, one beyond the limit, so the
    // oldest, first, is dropped while last stays.
    for (size_t i = 0; i < tolva::SessionStore::kMaxSessions; ++i)
        last = store.open("사용자" + std::to_string(i));
    EXPECT_FALSE(store.user(first));
    EXPECT_EQ(store.user(last), "사용자" + std::to_string(tolva::SessionStore::kMaxSessions - 1));
    // Closing a session forgets it at once.
    store.close(last);
    EXPECT_FALSE(store.user(last));
}

TEST(ForumHtmlText, EscapesEncodesAndParses)
{
    // Escape replaces &, <, > and ". FormEncode turns spaces into '+' and percent-encodes UTF-8
    // bytes and the characters & and = in uppercase hex.
    EXPECT_EQ(tolva::Escape("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
    EXPECT_EQ(tolva::FormEncode("Kestrova 차단 리스트"), "Kestrova+%EC%B0%A8%EB%8B%A8+%EB%A6%AC%EC%8A%A4%ED%8A%B8");
    EXPECT_EQ(tolva::FormEncode("a&b=c"), "a%26b%3Dc");
    EXPECT_EQ(tolva::ParseInteger("100300", 0, 1000000), 100300);
    // ParseInteger accepts only plain digits within the range: blanks, a sign, exponents, hex and
    // overflow are all rejected, and so is -1 against a range starting at 0.
    for (const char *bad : {"", " 1", "1 ", "+1", "1e3", "0x10", "99999999999999999999"})
        EXPECT_FALSE(tolva::ParseInteger(bad, 0, 1000000)) << bad;
    EXPECT_FALSE(tolva::ParseInteger("-1", 0, 10));
    // Utf8Length counts code points: 3 for three syllables. A truncated sequence or a byte that
    // cannot start one gives no answer.
    EXPECT_EQ(tolva::Utf8Length("홍길동"), 3u);
    EXPECT_FALSE(tolva::Utf8Length("\xED\x95"));
    EXPECT_FALSE(tolva::Utf8Length("\xFF"));
}

} // namespace
