/*
 * Tests the board-list scan: the board id taken from an address, the article rows read from a list
 * page, the follow-up chosen by the count of unknown authors, the denied articles collected from
 * the stores, and the marking of titles in an HtmlDocument. List pages are built by the test
 * helpers as serialised rows numbered from article 100001. Marks are read back as ranges of the
 * rendered text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/hosts.h"
#include "denylist/kestrova_stores.h"
#include "filter/board_scan.h"
#include "forum_pages.h"

namespace kestrova::filter {
namespace {

using test::PageBuilder;
using test::Row;
using web::DocumentSnapshot;
using web::HtmlDocument;

// The id is the value of the case-sensitive bbsId parameter up to the next & or the end. A
// parameter that is present but empty gives an empty id, which differs from none.
TEST(FilterBoardScan, BoardIdFromTheUrl)
{
    const struct {
        const char *url;
        std::optional<QString> id;
    } cases[] = {
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003&pageNo=2", QString("D003")},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003", QString("D003")},
        {"http://tolva.localhost:18470/gaia/do/debate/read?articleId=5&bbsId=D105&x=1", QString("D105")},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=&pageNo=2", QString("")},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId", QString("")},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsid=D003", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(BoardIdFromUrl(QString::fromUtf8(c.url)), c.id);
    }
}

QString ListHtml(const std::vector<Row> &rows)
{
    return test::SerialisedListPage(rows).Snapshot().innerHtml;
}

// Of twelve rows only TITLE_SCAN_LIMIT are read. Titles come back as HTML, so the row title a <x>
// 😀 is read as a &lt;x&gt; 😀.
TEST(FilterBoardScan, ReadsTheFirstTenRows)
{
    std::vector<Row> rows = test::NumberedRows(12);
    rows[0].title = QStringLiteral("a <x> 😀");
    const BoardScan scan = ScanBoardRows(ListHtml(rows), ForumHost());
    EXPECT_TRUE(scan.complete);
    ASSERT_EQ(scan.articles.size(), TITLE_SCAN_LIMIT);
    EXPECT_EQ(scan.articles[0], (ScannedArticle{100001, "a &lt;x&gt; 😀"}));
    EXPECT_EQ(scan.articles[9], (ScannedArticle{100010, "제목 10"}));
}

// Ten rows make a scan complete and seven do not; a broken page keeps the rows read before the
// break.
TEST(FilterBoardScan, ShortOrBrokenPagesKeepTheirRowsButAreNotComplete)
{
    const QString seven = ListHtml(test::NumberedRows(7));
    const QString ten = ListHtml(test::NumberedRows(10));
    // Cut just before the fourth title's </A>, so three rows are read.
    const QString noClose = ten.left(ten.indexOf("제목 4</A>") + 4);
    QString noQuote = ten;
    // Cut after articleId=10, inside the third row's link, so two rows are read.
    noQuote.truncate(noQuote.indexOf("articleId=100003") + 12);
    // Rows above the first `LI class="n1` are not the board's list.
    QString above = PageBuilder().Markup("<A href=\"" + BoardServerUrl()
                                         + "gaia/do/debate/read?bbsId=D003&amp;articleId=5\">")
                        .Text("위쪽 글").Markup("</A>").Html() + ListHtml(test::NumberedRows(2));
    const struct {
        const char *name;
        QString html;
        int rows;
        bool complete;
    } cases[] = {
        {"ten rows", ten, 10, true},
        {"seven rows", seven, 7, false},
        {"missing </A>", noClose, 3, false},
        {"cut inside the link", noQuote, 2, false},
        {"rows above the list", above, 2, false},
        {"no list", QString(ten).replace("LI class=\"n1", "LI class=\"n2"), 0, false},
        {"empty page", QString(), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardScan scan = ScanBoardRows(c.html, ForumHost());
        EXPECT_EQ(scan.articles.size(), c.rows);
        EXPECT_EQ(scan.complete, c.complete);
        // Each scan's rows keep page order, numbered one by one from 100001.
        for (qsizetype i = 0; i < scan.articles.size(); ++i)
            EXPECT_EQ(scan.articles[i].articleId, 100001 + i);
    }
}

// Ten thousand rows and a title of 100000 characters: the scan is still complete, returns the long
// title whole and reads the tenth row as 100010.
TEST(FilterBoardScan, HugeTitlesAndManyRows)
{
    std::vector<Row> rows = test::NumberedRows(10000);
    rows[3].title = QString(100000, QChar(u'긴'));
    const BoardScan scan = ScanBoardRows(ListHtml(rows), ForumHost());
    ASSERT_TRUE(scan.complete);
    EXPECT_EQ(scan.articles[3].title, rows[3].title);
    EXPECT_EQ(scan.articles[9].articleId, 100010);
}

// For the counts tried: none or a negative count marks at once, one to five fetch the authors'
// codes, and six and ten fetch the best list.
TEST(FilterBoardScan, FollowUpByUnknownAuthors)
{
    const struct {
        int unknown;
        BoardFollowUp followUp;
    } cases[] = {
        {0, BoardFollowUp::MarkNow},          {1, BoardFollowUp::FetchAuthorCodes},
        {5, BoardFollowUp::FetchAuthorCodes}, {6, BoardFollowUp::FetchBestList},
        {10, BoardFollowUp::FetchBestList},   {-1, BoardFollowUp::MarkNow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unknown);
        EXPECT_EQ(DecideBoardFollowUp(c.unknown), c.followUp);
    }
}

// The id and title of each article, for comparing article lists.
QStringList IdsAndTitles(const QList<BoardArticle> &articles)
{
    QStringList out;
    // Each line is the number, a space and the title, for example 3 셋.
    for (const BoardArticle &a : articles)
        out << QString::number(a.articleId) + QLatin1Char(' ') + a.title;
    return out;
}

// Only articles remembered under exactly that board id and written by a denied code are collected,
// in the order they were remembered: article 3 before article 1. D0031 does not match D003, nor
// does d003.
TEST(FilterBoardScan, DeniedArticlesOfTheBoardInStoreOrder)
{
    KestrovaStores stores;
    stores.AddDenied({"Bad1", "", 0});
    stores.AddDenied({"Bad2", "", 0});
    for (const BoardArticle &article : {BoardArticle{3, "Bad2", "셋"}, BoardArticle{1, "Bad1", "하나"},
                                        BoardArticle{2, "", "둘"}, BoardArticle{4, "Good", "넷"}})
        stores.RememberBoardArticle("D003", article);
    stores.RememberBoardArticle("D0031", {5, "Bad1", "긴 아이디"});
    EXPECT_EQ(IdsAndTitles(CollectDeniedArticles(stores, "D003")), QStringList({"3 셋", "1 하나"}));
    EXPECT_EQ(IdsAndTitles(CollectDeniedArticles(stores, "D0031")), QStringList({"5 긴 아이디"}));
    EXPECT_TRUE(CollectDeniedArticles(stores, "d003").isEmpty());
    EXPECT_TRUE(CollectDeniedArticles(stores, "").isEmpty());
    // An empty author code is never denied, even when it stands in the list.
    stores.AddDenied({"", "", 0});
    EXPECT_EQ(IdsAndTitles(CollectDeniedArticles(stores, "D003")), QStringList({"3 셋", "1 하나"}));
}

// A page that shows no article numbers: the first occurrence from the top.
TEST(FilterTitleMarks, WithoutNumbersFirstOccurrenceFromTheTop)
{
    // The title 같은 제목 first stands as plain text in the paragraph, then in the list with its
    // second word in bold; the first mark goes to the paragraph. Titles are given as HTML, so a
    // &lt;x&gt; b marks the rendered a <x> b, and a twice-escaped title finds nothing.
    const DocumentSnapshot snapshot = PageBuilder()
                                          .Markup("<P>").Text("앞 같은 제목").Markup("</P><UL><LI>")
                                          .Text("a <x> b").Markup("</LI><LI>")
                                          .Text("같은 ").Markup("<B>").Text("제목").Markup("</B></LI></UL>")
                                          .Snapshot();
    // wholeWhite chooses the text colour, #FFFFFF or #DFDFDF, on a white background.
    for (const bool wholeWhite : {false, true}) {
        SCOPED_TRACE(wholeWhite);
        HtmlDocument document(snapshot);
        EXPECT_TRUE(MarkTitle(&document, 7, "같은 제목", wholeWhite));
        EXPECT_TRUE(MarkTitle(&document, 7, "a &lt;x&gt; b", wholeWhite));
        // Searched from the top again: the first occurrence once more.
        EXPECT_TRUE(MarkTitle(&document, 7, "같은 제목", wholeWhite));
        EXPECT_FALSE(MarkTitle(&document, 7, "없는 제목", wholeWhite));
        EXPECT_FALSE(MarkTitle(&document, 7, "a &amp;lt;x&gt; b", wholeWhite));
        EXPECT_FALSE(MarkTitle(&document, 7, "", wholeWhite));
        const auto ranges = test::MarkedRanges(document, snapshot);
        // Three successful calls give three ranges; the first and the third cover the same text.
        ASSERT_EQ(ranges.size(), 3u);
        const qsizetype first = document.RenderedText().indexOf("같은 제목");
        EXPECT_EQ(ranges[0].start, first);
        EXPECT_EQ(ranges[2].start, first);
        EXPECT_EQ(ranges[1].text, "a <x> b");
        for (const auto &range : ranges)
            EXPECT_EQ(range.attributes, wholeWhite ? "COLOR=#FFFFFF STYLE=\"background-color:white\""
                                                   : "COLOR=#DFDFDF STYLE=\"background-color:white\"");
    }
    // With no document, nothing is marked.
    EXPECT_FALSE(MarkTitle(nullptr, 7, "같은 제목", false));
}

// The title is marked in the row of its own article: a short title standing
// inside a longer one above it, a title with entities, a title whose row
// number also stands in an earlier title.
TEST(FilterTitleMarks, InTheRowOfItsOwnArticle)
{
    // Row 0's title holds both the number 100005 and the word 토론. The mark for article 100005 must
    // follow that article's own row number, which lastIndexOf finds, and start right after its six
    // digits.
    std::vector<test::Row> rows = test::NumberedRows(6);
    rows[0].title = QStringLiteral("오늘의 토론 주제를 제안합니다 100005");
    rows[2].title = QStringLiteral("R&D \"예산\" <속보>");
    rows[4].title = QStringLiteral("토론");
    const DocumentSnapshot snapshot = test::SerialisedListPage(rows).Snapshot();
    HtmlDocument document(snapshot);
    const QString &text = document.RenderedText();
    EXPECT_TRUE(MarkTitle(&document, 100005, "토론", false));
    EXPECT_TRUE(MarkTitle(&document, 100003, "R&amp;D &quot;예산&quot; &lt;속보&gt;", false));
    // A number that is shown but not followed by the title marks nothing elsewhere.
    EXPECT_FALSE(MarkTitle(&document, 100002, "토론", false));
    const auto ranges = test::MarkedRanges(document, snapshot);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].text, "토론");
    EXPECT_EQ(ranges[0].start, text.lastIndexOf("100005") + 6);
    EXPECT_EQ(ranges[1].text, "R&D \"예산\" <속보>");
    EXPECT_EQ(ranges[1].start, text.indexOf("100003") + 6);
}

// A title of 100000 characters ending in an emoji, a surrogate pair, is marked as one whole range.
TEST(FilterTitleMarks, HugeTitle)
{
    const QString title = QString(100000, QChar(u'긴')) + QStringLiteral("😀");
    const DocumentSnapshot snapshot = PageBuilder().Text("앞").Text(title).Text("뒤").Snapshot();
    HtmlDocument document(snapshot);
    ASSERT_TRUE(MarkTitle(&document, 7, title, false));
    EXPECT_EQ(test::MarkedTexts(document, snapshot), QStringList({title}));
}

} // namespace
} // namespace kestrova::filter
