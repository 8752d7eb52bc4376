// The marking half of the document filters, on documents built from snapshots.
#include <gtest/gtest.h>

#include "platform/hosts.h"
#include "deny_list_fixture.h"
#include "filter/deny_mark.h"
#include "filter/page_filters.h"
#include "forum_pages.h"

namespace kestrova::filter {
namespace {

using test::Comment;
using test::DenyList;
using test::MarkedRanges;
using test::MarkedTexts;
using test::PageBuilder;
using test::Row;
using web::DocumentSnapshot;
using web::HtmlDocument;

// The attribute texts DenyMarkAttributes returns and MarkedRanges reports: grey in normal mode,
// white when wholeWhite is set.
const QString kGreyMark = QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");
const QString kWhiteMark = QStringLiteral("COLOR=#FFFFFF STYLE=\"background-color:white\"");

TEST(FilterDenyMark, AttributeTexts)
{
    EXPECT_EQ(DenyMarkAttributes(false), kGreyMark);
    EXPECT_EQ(DenyMarkAttributes(true), kWhiteMark);
}

// Runs for both colours with only Code4 denied. FilterListPage returns the reported article
// numbers, and exactly one range must be recorded, in the top document, where framePath is empty.
TEST(FilterListMarks, MarksTheFourthRowOnly)
{
    for (const bool wholeWhite : {false, true}) {
        SCOPED_TRACE(wholeWhite);
        const DocumentSnapshot snapshot = test::SerialisedListPage(test::NumberedRows(8)).Snapshot();
        HtmlDocument document(snapshot);
        const DenyList deny({"Code4"});
        EXPECT_EQ(FilterListPage(&document, deny.predicate(), wholeWhite), QList<qint32>{100004});
        const auto ranges = MarkedRanges(document, snapshot);
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].text, "제목 4");
        EXPECT_EQ(ranges[0].attributes, wholeWhite ? kWhiteMark : kGreyMark);
        EXPECT_TRUE(ranges[0].framePath.empty());
        // The title behind row 4's number, not some other place that says the same.
        EXPECT_EQ(ranges[0].start, document.RenderedText().indexOf("100004") + 6);
    }
}

// Only the short heading "자유토론" is present, so nothing is reported and no insertion is recorded
// even though Code1 and Code4 are denied.
TEST(FilterListMarks, PageWithoutHeadingIsUnchanged)
{
    const DocumentSnapshot snapshot = test::SerialisedListPage(test::NumberedRows(8), false).Snapshot();
    HtmlDocument document(snapshot);
    const DenyList deny({"Code1", "Code4"});
    EXPECT_TRUE(FilterListPage(&document, deny.predicate(), false).isEmpty());
    EXPECT_TRUE(document.Insertions().empty());
}

// Rows 2 and 5 share a title that looks like markup. It is escaped in the HTML, but the marked
// text is the plain form. Only row 5 is denied, so the mark must follow "100005", not the first
// place the title appears.
TEST(FilterListMarks, SameTitleMarksTheRowBehindItsNumber)
{
    std::vector<Row> rows = test::NumberedRows(6);
    rows[1].title = QStringLiteral("같은 제목 <x>");
    rows[4].title = QStringLiteral("같은 제목 <x>");
    const DocumentSnapshot snapshot = test::SerialisedListPage(rows).Snapshot();
    HtmlDocument document(snapshot);
    const DenyList deny({"Code5"});
    FilterListPage(&document, deny.predicate(), false);
    const auto ranges = MarkedRanges(document, snapshot);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].text, "같은 제목 <x>");
    EXPECT_EQ(ranges[0].start, document.RenderedText().indexOf("100005") + 6);
}

// Row 3 is written by hand: its title link has a B element inside it and no SPAN wrappers.
TEST(FilterListMarks, TitleWithTagsIsMarkedByItsVisibleLines)
{
    // Row 3's title holds a tag: its collected markup is not in the rendered text, its lines are.
    std::vector<Row> rows = test::NumberedRows(6);
    PageBuilder page;
    page.Markup("<H3>").Text("게시판 리스트").Markup("</H3><UL>");
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i != 2) {
            page.Append(test::SerialisedListRow(rows[i], i == 0));
            continue;
        }
        page.Markup("<LI class=\"n1\"><SPAN class=num>").Text(rows[i].id)
            .Markup("</SPAN><A href=\"" + BoardServerUrl() + "gaia/do/debate/read?bbsId=D003&amp;articleId="
                    + rows[i].id + "&amp;pageNo=1\"><B>").Text("굵게").Markup("</B>").Text(" 쓴 제목")
            .Markup("</A><A href=\"" + ForumBaseUrl() + "/profile/list?key=Code3&amp;group_id=1\">")
            .Text("작성자").Markup("</A></LI>");
    }
    page.Markup("</UL>");
    const DocumentSnapshot snapshot = page.Snapshot();
    HtmlDocument document(snapshot);
    const DenyList deny({"Code2", "Code3", "Code5"});
    // Codes 2, 3 and 5 are denied, so three rows are found in page order, and index 1 is row 3,
    // whose title is kept as markup.
    const QList<ListRow> rowsFound = FindDeniedListRows(snapshot.innerHtml, deny.predicate());
    ASSERT_EQ(rowsFound.size(), 3);
    EXPECT_EQ(rowsFound[1].title, "<B>굵게</B> 쓴 제목");
    MarkListRows(&document, rowsFound, false);
    // Four ranges, because row 3's title is marked as two visible pieces, "굵게" and "쓴 제목", without
    // the space between them.
    EXPECT_EQ(MarkedTexts(document, snapshot), QStringList({"제목 2", "굵게", "쓴 제목", "제목 5"}));
}

// A row whose title cannot be found (or its number) is left alone; the rows
// behind it are still marked, each behind its own number.
TEST(FilterListMarks, RowNotFoundEndsOnlyItsOwnMark)
{
    std::vector<Row> rows = test::NumberedRows(6);
    rows[3].title = QStringLiteral("오늘의 토론 주제");
    rows[5].title = QStringLiteral("토론");
    const DocumentSnapshot snapshot = test::SerialisedListPage(rows).Snapshot();
    // Of the four rows passed in, the first has a title that is not on the page, the second's
    // "R&amp;D" is not in the rendered text, and the third's number 100777 is not on the page.
    // Only 100006 can be marked, and its title "토론" also stands inside row 4's title.
    HtmlDocument document(snapshot);
    // Only the rows marked are reported.
    EXPECT_EQ(MarkListRows(&document,
                           {{"100002", "없는 제목"}, {"100003", "R&amp;D"}, {"100777", "제목 4"}, {"100006", "토론"}},
                           false),
              QList<qint32>{100006});
    const auto ranges = MarkedRanges(document, snapshot);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].text, "토론");
    // The short title in its own row, not inside row 4's longer title.
    EXPECT_EQ(ranges[0].start, document.RenderedText().indexOf("100006") + 6);
}

// 100002 is given after 100005 but stands before it on the page, so only that row is skipped;
// 100006 after it is still marked.
TEST(FilterListMarks, RowsOutOfRenderedOrderSkipOnlyTheMissedRow)
{
    const DocumentSnapshot snapshot = test::SerialisedListPage(test::NumberedRows(6)).Snapshot();
    HtmlDocument document(snapshot);
    EXPECT_EQ(MarkListRows(&document, {{"100005", "제목 5"}, {"100002", "제목 2"}, {"100006", "제목 6"}}, true),
              QList<qint32>({100005, 100006}));
    EXPECT_EQ(MarkedTexts(document, snapshot), QStringList({"제목 5", "제목 6"}));
}

// Every position at which `text` starts in `rendered`, without case.
QList<qsizetype> Occurrences(const QString &rendered, const QString &text)
{
    QList<qsizetype> starts;
    // The next search starts after the whole match, so overlapping matches are not counted: "aa"
    // in "aaa" gives {0}.
    for (qsizetype at = rendered.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
         at = rendered.indexOf(text, at + text.size(), Qt::CaseInsensitive))
        starts.append(at);
    return starts;
}

// The side box repeats "Hello World" in capitals and contains "제목 3" twice, once inside "제목 30".
// FilterBestPage returns the denied titles in page order: row 2 before row 3.
TEST(FilterBestMarks, EveryOccurrenceOfEachDeniedTitle)
{
    std::vector<Row> rows = test::NumberedRows(5);
    rows[1].title = QStringLiteral("Hello World");
    PageBuilder page = test::SerialisedListPage(rows);
    page.Markup("<DIV class=side>").Text("많이 본 글: 제목 3, HELLO WORLD, 제목 30").Markup("</DIV>");
    const DocumentSnapshot snapshot = page.Snapshot();
    HtmlDocument document(snapshot);
    const DenyList deny({"Code3", "Code2"});
    EXPECT_EQ(FilterBestPage(&document, deny.predicate(), true), QStringList({"Hello World", "제목 3"}));

    // Titles in page order; each everywhere it stands, without case, also inside longer text.
    const QString rendered = document.RenderedText();
    // Five positions: two for "Hello World" (row 2 and the side box) and three for "제목 3" (row 3,
    // the side box, and inside "제목 30").
    const QList<qsizetype> expected = Occurrences(rendered, "Hello World") + Occurrences(rendered, "제목 3");
    ASSERT_EQ(expected.size(), 5);
    QList<qsizetype> starts;
    QStringList texts;
    for (const auto &range : MarkedRanges(document, snapshot)) {
        EXPECT_EQ(range.attributes, kWhiteMark);
        starts.append(range.start);
        texts.append(range.text);
    }
    // The ranges follow title order and not page position: every match of the first title, then
    // every match of the second.
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(texts, QStringList({"Hello World", "HELLO WORLD", "제목 3", "제목 3", "제목 3"}));
}

// Three cases: no full heading, a document without a body, and a null document.
TEST(FilterBestMarks, NothingWithoutTheHeadingOrABody)
{
    const DenyList deny({"Code1"});
    const DocumentSnapshot noHeading = test::SerialisedListPage(test::NumberedRows(3), false).Snapshot();
    HtmlDocument plain(noHeading);
    FilterBestPage(&plain, deny.predicate(), false);
    EXPECT_TRUE(plain.Insertions().empty());

    DocumentSnapshot noBody = test::SerialisedListPage(test::NumberedRows(3)).Snapshot();
    // With hasBody false, neither filter marks anything and both HTML readers return empty
    // strings.
    noBody.hasBody = false;
    HtmlDocument bodiless(noBody);
    FilterBestPage(&bodiless, deny.predicate(), false);
    FilterListPage(&bodiless, deny.predicate(), false);
    EXPECT_TRUE(bodiless.Insertions().empty());
    EXPECT_TRUE(GetDocumentHtml(&bodiless).isEmpty());
    EXPECT_TRUE(GetDocumentInnerHtml(&bodiless).isEmpty());

    // For a null document, the test only needs these calls to return.
    FilterBestPage(nullptr, deny.predicate(), false);
    FilterListPage(nullptr, deny.predicate(), false);
    MarkListRows(nullptr, {{"100001", "제목 1"}}, false);
    MarkAllOccurrences(nullptr, "제목 1", false);
    EXPECT_TRUE(GetDocumentHtml(nullptr).isEmpty());
}

// An article page: two frames before the comment frame.
DocumentSnapshot ArticleWithFrames(const std::vector<Comment> &comments, int frameCount)
{
    // The article body itself contains "첫 댓글", so a mark made outside the comment frame would show
    // up among the ranges.
    DocumentSnapshot article = PageBuilder().Markup("<DIV class=article>").Text("본문 첫 댓글").Markup("</DIV>")
                                   .Snapshot("http://tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=1");
    // Frame index 2 is the comment list, and every other frame is an ad that also contains "첫 댓글".
    // With fewer than three frames there is no comment frame; with four, one more ad follows it.
    for (int i = 0; i < frameCount; ++i) {
        if (i == 2)
            article.frames.push_back(test::SerialisedComments(comments).Snapshot(
                "http://tolva.localhost:18470/gaia/do/debate/commentList?bbsId=D003&articleId=1"));
        else
            article.frames.push_back(PageBuilder().Text(QStringLiteral("광고 %1 첫 댓글").arg(i)).Snapshot());
    }
    return article;
}

// Two comments come from Bad1, so the count is 2. Their texts are still searched over the whole
// frame, which adds the quote in the first reply and the upper-case "<X> 태그" inside the last
// reply.
TEST(FilterCommentMarks, DeniedCommentIsMarkedWhereverItStandsInTheFrame)
{
    const std::vector<Comment> thread{
        {"Bad1", "나쁜", "첫 댓글"},
        {"Good", "좋은", "인용: 첫 댓글 에 반대"},
        {"Bad1", "나쁜", "<x> 태그"},
        {"Good", "좋은", "대문자 <X> 태그도"},
    };
    const DocumentSnapshot snapshot = ArticleWithFrames(thread, 3);
    HtmlDocument document(snapshot);
    const DenyList deny({"Bad1"});
    // Two denied comments; the quote of one in a reply is not a third.
    EXPECT_EQ(FilterCommentFrame(&document, deny.predicate(), false, ForumBaseUrl()), 2);

    const auto ranges = MarkedRanges(document, snapshot);
    QStringList texts;
    for (const auto &range : ranges) {
        // Every range must lie in frame 2; none may fall in the article body or the ads.
        EXPECT_EQ(range.framePath, std::vector<int>{2});
        EXPECT_EQ(range.attributes, kGreyMark);
        texts.append(range.text);
    }
    // The quoted comment in the other author's reply is marked too; "&lt;x&gt;"
    // is searched as "<x>", without case. Nothing outside the comment frame.
    EXPECT_EQ(texts, QStringList({"첫 댓글", "첫 댓글", "<x> 태그", "<X> 태그"}));
}

TEST(FilterCommentMarks, NoCommentFrameNoMarks)
{
    const std::vector<Comment> thread{{"Bad1", "나쁜", "첫 댓글"}};
    const DenyList deny({"Bad1"});
    // With zero, one or two frames no comment frame exists, so the result is nullopt rather than
    // 0.
    for (const int frames : {0, 1, 2}) {
        SCOPED_TRACE(frames);
        const DocumentSnapshot snapshot = ArticleWithFrames(thread, frames);
        HtmlDocument document(snapshot);
        EXPECT_EQ(FilterCommentFrame(&document, deny.predicate(), false, ForumBaseUrl()), std::nullopt);
        EXPECT_TRUE(document.Insertions().empty());
    }
    // A comment frame of another origin is listed but cannot be read.
    DocumentSnapshot foreign = ArticleWithFrames(thread, 3);
    // The comment frame is replaced by an empty snapshot that is not accessible, as if it came
    // from another origin.
    foreign.frames[2] = DocumentSnapshot();
    foreign.frames[2].accessible = false;
    HtmlDocument document(foreign);
    EXPECT_EQ(FilterCommentFrame(&document, deny.predicate(), false, ForumBaseUrl()), std::nullopt);
    EXPECT_TRUE(document.Insertions().empty());
    EXPECT_EQ(FilterCommentFrame(nullptr, deny.predicate(), false, ForumBaseUrl()), std::nullopt);
}

// 85 denied comments, of which only the first 80 are counted and marked. The "-끝" suffix keeps
// "댓글-1-끝" from matching inside "댓글-10-끝", so each comment is marked once.
TEST(FilterCommentMarks, EightyCommentsAtMost)
{
    std::vector<Comment> comments;
    for (int i = 1; i <= 85; ++i)
        comments.push_back({"Bad1", "나쁜", QStringLiteral("댓글-%1-끝").arg(i)});
    const DocumentSnapshot snapshot = ArticleWithFrames(comments, 4);
    HtmlDocument document(snapshot);
    const DenyList deny({"Bad1"});
    EXPECT_EQ(FilterCommentFrame(&document, deny.predicate(), true, ForumBaseUrl()), 80);
    const QStringList texts = MarkedTexts(document, snapshot);
    ASSERT_EQ(texts.size(), 80);
    EXPECT_EQ(texts.first(), "댓글-1-끝");
    EXPECT_EQ(texts.last(), "댓글-80-끝");
}

// The search text is treated as HTML: entities are decoded, "<BR>" splits it into lines that are
// searched one by one, and blank lines are dropped. It is cut to 1023 characters; emojiAtCut has a
// surrogate pair at positions 1022 and 1023, so the cut falls back to 1022.
TEST(FilterOccurrenceMarks, SearchTextCases)
{
    const QString longText = QString(1500, QChar(u'가'));
    const QString emojiAtCut = QString(1022, QLatin1Char('e')) + QStringLiteral("😀") + QString(10, QLatin1Char('f'));
    const struct {
        const char *name;
        QString rendered;
        QString text;
        QStringList expected;
    } cases[] = {
        {"every occurrence", "a 제목 b 제목 c 제목", "제목", {"제목", "제목", "제목"}},
        {"without case", "Title TITLE title", "tItLe", {"Title", "TITLE", "title"}},
        {"entities decoded", "if a<b && c>d", "a&lt;b &amp;&amp; c&gt;d", {"a<b && c>d"}},
        {"no-break space and quotes", "say \"x\"\u00a0now", "&quot;x&quot;&nbsp;now", {"\"x\"\u00a0now"}},
        {"line by line", "one two three two", "one<BR>\ntwo<BR>", {"one", "two", "two"}},
        {"blank lines dropped", "a b", "<BR> <BR>&nbsp;<BR>", {}},
        {"angle brackets", "if a<b and c>d", "a&lt;b and c&gt;d", {"a<b and c>d"}},
        {"cut to 1023 characters", longText, longText, {longText.left(1023)}},
        {"never inside a surrogate pair", emojiAtCut, emojiAtCut, {emojiAtCut.left(1022)}},
        {"empty text", "abc", "", {}},
        {"not there", "abc", "xyz", {}},
        {"emoji", "😀😀 a 😀", "😀", {"😀", "😀", "😀"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Split the text over several nodes: the search runs across element boundaries.
        PageBuilder page;
        // Nodes are at most seven UTF-16 units long. If a piece would end on a high surrogate it
        // takes one more unit, so "😀😀 a 😀" never splits an emoji across nodes.
        for (qsizetype at = 0; at < c.rendered.size();) {
            qsizetype length = qMin<qsizetype>(7, c.rendered.size() - at);
            if (c.rendered.at(at + length - 1).isHighSurrogate())
                ++length; // text nodes never split a character
            page.Markup("<SPAN>").Text(c.rendered.mid(at, length)).Markup("</SPAN>");
            at += length;
        }
        const DocumentSnapshot snapshot = page.Snapshot();
        HtmlDocument document(snapshot);
        MarkAllOccurrences(&document, c.text, false);
        EXPECT_EQ(MarkedTexts(document, snapshot), c.expected);
    }
}

// ReadProfileName must return the EM text and skip the heading. A null document gives an empty
// string.
TEST(FilterProfileReaders, NameFromTheDocument)
{
    const DocumentSnapshot snapshot =
        PageBuilder().Markup("<H2>").Text("프로필").Markup("</H2><P><EM>").Text("토론왕").Markup("</EM></P>").Snapshot();
    HtmlDocument document(snapshot);
    EXPECT_EQ(ReadProfileName(&document), "토론왕");
    EXPECT_EQ(ReadProfileName(nullptr), "");
}

} // namespace
} // namespace kestrova::filter
