// Word filters on forum pages: which items match for which place, and the
// grey marks and folds they get, in documents built from snapshots and in
// the list-page rewrite.
#include <gtest/gtest.h>

#include "deny_list_fixture.h"
#include "filter/comment_marks.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/page_words.h"
#include "filter/visible_text.h"
#include "forum_pages.h"
#include "platform/hosts.h"
#include "platform/web/dom_script_protocol.h"

namespace kestrova::filter {
namespace {

using test::MarkedRanges;
using test::PageBuilder;
using test::Row;
using web::DocumentSnapshot;
using web::HtmlDocument;

constexpr qint64 kNow = 1'800'000'000;
const QString kGreyMark = QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");

WordFilter Word(const char *phrase, WordPlaces places = kAllWordPlaces, WordAction action = WordAction::Grey,
                bool wholeWord = false, qint64 expiresAt = 0)
{
    return {QString::fromUtf8(phrase), places, wholeWord, expiresAt, action};
}

WordFilterList Filters(std::vector<WordFilter> filters)
{
    WordFilterList list;
    list.assign(std::move(filters));
    return list;
}

// Which filter an item's markup matches, place by place and by the clock.
TEST(PlaceWordsTest, TheFirstFilterInForceForThePlaceNamesTheItem)
{
    const WordFilterList filters = Filters({
        Word("예산", WordPlace::Comments, WordAction::Fold),
        Word("세금", kAllWordPlaces, WordAction::Grey, false, kNow),  // runs out right now
        Word("AT&T", WordPlace::ListTitles),
        Word("AI", kAllWordPlaces, WordAction::Grey, true),
        Word("정책", kAllWordPlaces, WordAction::Fold, false, kNow + 1),
    });
    const struct {
        const char *name;
        WordPlace place;
        const char *markup;
        const char *phrase; // nullptr: no match
    } cases[] = {
        {"place chosen", WordPlace::Comments, "내년 예산 이야기", "예산"},
        {"place not chosen", WordPlace::ListTitles, "내년 예산 이야기", nullptr},
        {"expired at its time", WordPlace::Comments, "세금 이야기", nullptr},
        {"entities decoded", WordPlace::ListTitles, "AT&amp;T 요금", "AT&T"},
        {"Latin without case", WordPlace::BestTitles, "ai정책 토론", "AI"},
        {"whole word only", WordPlace::BestTitles, "FAIR 토론", nullptr},
        {"first by the list's order", WordPlace::Comments, "AI 예산 정책", "예산"},
        {"by the list's order, not the lines'", WordPlace::Comments, "AI 이야기<BR>예산", "예산"},
        {"a later filter when the first misses", WordPlace::ArticleBodies, "AI 예산 정책", "AI"},
        {"not across a line break", WordPlace::Comments, "예<BR>산", nullptr},
        {"any line", WordPlace::ArticleBodies, "<P>첫 줄</P><P>새 정책</P>", "정책"},
        {"tags are no text", WordPlace::ArticleBodies, "<SPAN title=\"정책\">x</SPAN>", nullptr},
        {"a script is no text", WordPlace::ArticleBodies, "<SCRIPT>var t = '정책';</SCRIPT>본문", nullptr},
        {"a numeric reference", WordPlace::Comments, "&#50696;산 이야기", "예산"},
        {"a reference folded as its letter", WordPlace::BestTitles, "&#65;I 토론", "AI"},
        {"blanks at a line's ends are word ends", WordPlace::BestTitles, "<B>&nbsp;AI&nbsp;</B>", "AI"},
        {"a character beyond 16 bits is no word", WordPlace::BestTitles, "&#x1F600;AI 토론", "AI"},
        {"a '<' that starts no tag is text", WordPlace::Comments, "3 < 4 예산", "예산"},
        {"an ampersand with no reference", WordPlace::ListTitles, "AT&T 요금", "AT&T"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaceWords words(filters, c.place, kNow);
        const WordHit *hit = words.matchMarkup(QString::fromUtf8(c.markup));
        // Read straight from the markup, it finds what its cut lines give.
        EXPECT_EQ(hit, words.firstMatch(VisibleTextLines(QString::fromUtf8(c.markup))));
        if (!c.phrase) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->phrase, QString::fromUtf8(c.phrase));
    }
    EXPECT_TRUE(PlaceWords(Filters({Word("예산", WordPlace::Comments)}), WordPlace::ListTitles, kNow).isEmpty());
}

// The compiled filters are made again exactly when what they say changed:
// a change of the list, another list, a filter running out.
TEST(PlaceWordsTest, CompiledFiltersFollowTheListAndTheClock)
{
    WordFilterList filters = Filters({Word("예산", WordPlace::Comments, WordAction::Grey, false, kNow + 10)});
    const auto first = CompiledPlaceWords(filters, WordPlace::Comments, kNow);
    EXPECT_EQ(CompiledPlaceWords(filters, WordPlace::Comments, kNow + 9), first);
    ASSERT_NE(first->matchMarkup(QStringLiteral("예산")), nullptr);
    // The filter ran out.
    EXPECT_EQ(CompiledPlaceWords(filters, WordPlace::Comments, kNow + 10)->matchMarkup(QStringLiteral("예산")), nullptr);
    // The list changed.
    filters.set(Word("세금", WordPlace::Comments));
    EXPECT_NE(CompiledPlaceWords(filters, WordPlace::Comments, kNow)->matchMarkup(QStringLiteral("세금")), nullptr);
    filters.remove(QStringLiteral("세금"));
    EXPECT_EQ(CompiledPlaceWords(filters, WordPlace::Comments, kNow)->matchMarkup(QStringLiteral("세금")), nullptr);
    // Another list with the same filters as the first had, and one without any.
    const WordFilterList other = Filters({Word("정책", WordPlace::Comments)});
    EXPECT_NE(CompiledPlaceWords(other, WordPlace::Comments, kNow)->matchMarkup(QStringLiteral("정책")), nullptr);
    EXPECT_TRUE(CompiledPlaceWords(WordFilterList(), WordPlace::Comments, kNow)->isEmpty());
    EXPECT_TRUE(CompiledPlaceWords(other, WordPlace::ListTitles, kNow)->isEmpty());
}

std::vector<Row> TopicRows()
{
    std::vector<Row> rows = test::NumberedRows(5);
    rows[1].title = QStringLiteral("예산 심의 시작");
    rows[3].title = QStringLiteral("정책 토론: 예산");
    rows[4].title = QStringLiteral("세금 이야기");
    return rows;
}

// A list page: greyed titles are marked in their own rows like denied
// ones, folded titles are folded, each by the first filter it matches.
TEST(WordListPageTest, TitlesAreGreyedOrFoldedInTheirRows)
{
    const DocumentSnapshot snapshot = test::SerialisedListPage(TopicRows()).Snapshot(
        QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003"));
    HtmlDocument document(snapshot);
    const WordFilterList filters = Filters({Word("세금", WordPlace::ListTitles, WordAction::Fold),
                                            Word("예산", WordPlace::ListTitles | WordPlace::Comments)});
    const WordMarks marks = FilterWordsOnPage(&document, PageKind::List, {&filters, kNow, false, ForumBaseUrl()});
    EXPECT_EQ(marks.greyedArticles, (QList<qint32>{100002, 100004}));
    EXPECT_EQ(marks.greyed, 2);
    EXPECT_EQ(marks.folded, 1);
    const auto ranges = MarkedRanges(document, snapshot);
    ASSERT_EQ(ranges.size(), 3u);
    const QString &text = document.RenderedText();
    EXPECT_EQ(ranges[0].text, QStringLiteral("예산 심의 시작"));
    EXPECT_EQ(ranges[0].attributes, kGreyMark);
    EXPECT_EQ(ranges[0].start, text.indexOf(QStringLiteral("100002")) + 6);
    EXPECT_EQ(ranges[1].text, QStringLiteral("정책 토론: 예산"));
    EXPECT_EQ(ranges[2].text, QStringLiteral("세금 이야기"));
    EXPECT_EQ(ranges[2].foldWord, QStringLiteral("세금"));
    EXPECT_TRUE(ranges[2].attributes.isEmpty());
    EXPECT_EQ(ranges[2].start, text.indexOf(QStringLiteral("100005")) + 6);

    // The same page as a best page reads its titles for the best place only.
    HtmlDocument best(snapshot);
    EXPECT_EQ(FilterWordsOnPage(&best, PageKind::BestContent, {&filters, kNow, false, ForumBaseUrl()}).greyed, 0);
    EXPECT_TRUE(best.Insertions().empty());
}

TEST(WordListPageTest, BestTitlesAreMarkedWhereverTheyStand)
{
    PageBuilder page = test::SerialisedListPage(TopicRows());
    page.Markup("<DIV class=side>").Text("많이 본 글: 예산 심의 시작").Markup("</DIV>");
    const DocumentSnapshot snapshot = page.Snapshot();
    HtmlDocument document(snapshot);
    const WordFilterList filters = Filters({Word("심의", WordPlace::BestTitles)});
    EXPECT_EQ(FilterWordsOnPage(&document, PageKind::BestContent, {&filters, kNow, true, ForumBaseUrl()}).greyed, 1);
    EXPECT_EQ(test::MarkedTexts(document, snapshot), (QStringList{"예산 심의 시작", "예산 심의 시작"}));
}

// An article page: its body (between the body element and the first frame)
// and the comments of its comment frame, each by its own place.
DocumentSnapshot Article(const QStringList &bodyParagraphs, bool commentLines)
{
    PageBuilder page;
    page.Markup("<DIV class=article_view><H2 class=subject>").Text("예산 이야기").Markup("</H2>");
    page.Markup("<DIV class=article_body>\r\n");
    for (const QString &p : bodyParagraphs)
        page.Markup("<P>").Text(p).Markup("</P>\r\n");
    page.Markup("</DIV>\r\n<IFRAME class=agree_frame src=\"x\"></IFRAME></DIV>");
    DocumentSnapshot article = page.Snapshot(QStringLiteral("http://tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=1"));
    article.frames.push_back(PageBuilder().Text("추천 3").Snapshot());
    article.frames.push_back(PageBuilder().Text("공유").Snapshot());
    PageBuilder comments;
    comments.Markup("<DL class=cmt_list>");
    const auto comment = [&](const char *code, const QStringList &lines) {
        comments.Markup(QStringLiteral("<DT><A href=\"") + ForumBaseUrl() + QStringLiteral("/profile/list?key=")
                        + QString::fromUtf8(code) + QStringLiteral("&amp;group_id=1\">"))
            .Text("이름")
            .Markup("</A></DT><DD class=Cmt_body>");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                comments.Markup("<BR>\r\n");
            comments.Text(lines[i]);
        }
        comments.Markup("<SPAN class=date>").Text("2024.05.01").Markup("</SPAN></DD>\r\n");
    };
    comment("A", {"좋은 글입니다"});
    if (commentLines)
        comment("B", {"세금 말고", "예산을 봐야"});
    comment("C", {"AI 시대의 정책"});
    comments.Markup("</DL>");
    article.frames.push_back(comments.Snapshot());
    return article;
}

TEST(WordArticlePageTest, BodyAndCommentsAreFoldedOrGreyedByTheirPlaces)
{
    const DocumentSnapshot snapshot = Article({"첫 문단", "둘째 문단에 세금 이야기", "끝 문단"}, true);
    HtmlDocument document(snapshot);
    const WordFilterList filters = Filters({
        Word("세금", WordPlace::ArticleBodies | WordPlace::Comments, WordAction::Fold),
        Word("AI", WordPlace::Comments, WordAction::Grey, true),
    });
    const WordMarks marks = FilterWordsOnPage(&document, PageKind::Article, {&filters, kNow, false, ForumBaseUrl()});
    EXPECT_EQ(marks.folded, 2);
    EXPECT_EQ(marks.greyed, 1);
    const auto ranges = MarkedRanges(document, snapshot);
    ASSERT_EQ(ranges.size(), 3u);
    // The body from its first line to its last, as one item.
    EXPECT_TRUE(ranges[0].framePath.empty());
    EXPECT_EQ(ranges[0].foldWord, QStringLiteral("세금"));
    EXPECT_EQ(ranges[0].text, QStringLiteral("첫 문단둘째 문단에 세금 이야기끝 문단"));
    // The comment of two lines as one item, in the comment frame.
    EXPECT_EQ(ranges[1].framePath, std::vector<int>{2});
    EXPECT_EQ(ranges[1].foldWord, QStringLiteral("세금"));
    EXPECT_EQ(ranges[1].text, QStringLiteral("세금 말고예산을 봐야"));
    EXPECT_EQ(ranges[2].framePath, std::vector<int>{2});
    EXPECT_EQ(ranges[2].attributes, kGreyMark);
    EXPECT_EQ(ranges[2].text, QStringLiteral("AI 시대의 정책"));

    // The comment list on its own page reads the same comments.
    HtmlDocument alone(snapshot.frames[2]);
    EXPECT_EQ(FilterWordsOnPage(&alone, PageKind::CommentList, {&filters, kNow, false, ForumBaseUrl()}).folded, 1);
}

// One read of the comment list gives each comment what it asks for: the
// deny mark for a denied author, its word's grey or fold, or both; the same
// list is found in its article (the third frame) or on its own.
TEST(CommentMarksTest, DeniedAuthorsAndWordsAreMarkedInOneRead)
{
    const DocumentSnapshot snapshot = Article({"본문"}, true);
    const WordFilterList filters = Filters({
        Word("세금", WordPlace::Comments, WordAction::Fold),
        Word("AI", WordPlace::Comments, WordAction::Grey, true),
    });
    const PlaceWords words(filters, WordPlace::Comments, kNow);
    const struct {
        const char *name;
        QStringList denied;
        bool withWords;
        int deniedMarked, greyed, folded;
        QStringList marked; // "text:grey" or "text:fold", in order
    } cases[] = {
        {"words alone", {}, true, 0, 1, 1, {"세금 말고예산을 봐야:fold", "AI 시대의 정책:grey"}},
        {"deny alone", {"A", "B"}, false, 2, 0, 0, {"좋은 글입니다:grey", "세금 말고:grey", "예산을 봐야:grey"}},
        {"a denied comment with a word gets both", {"B"}, true, 1, 1, 1,
         {"세금 말고:grey", "예산을 봐야:grey", "세금 말고예산을 봐야:fold", "AI 시대의 정책:grey"}},
        // Its deny mark already greys it: counted as the word's, marked once.
        {"a denied comment with a greying word is marked once", {"C"}, true, 1, 1, 1,
         {"세금 말고예산을 봐야:fold", "AI 시대의 정책:grey"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool alone : {false, true}) {
            HtmlDocument article(snapshot);
            HtmlDocument list(snapshot.frames[2]);
            HtmlDocument *commentList = alone ? CommentListOf(&list, true) : CommentListOf(&article, false);
            ASSERT_NE(commentList, nullptr);
            const CommentPass pass{[&](const QString &code) { return c.denied.contains(code); },
                                   c.withWords ? &words : nullptr, false, ForumBaseUrl()};
            const std::optional<CommentMarks> marks = MarkComments(commentList, pass);
            ASSERT_TRUE(marks.has_value());
            EXPECT_EQ(marks->denied, c.deniedMarked);
            EXPECT_EQ(marks->greyed, c.greyed);
            EXPECT_EQ(marks->folded, c.folded);
            QStringList marked;
            for (const auto &range : MarkedRanges(alone ? list : article, alone ? snapshot.frames[2] : snapshot))
                marked << range.text + (range.foldWord.isEmpty() ? QStringLiteral(":grey") : QStringLiteral(":fold"));
            EXPECT_EQ(marked, c.marked);
        }
    }
    // No third frame: an article has no comment list (yet); a page alone is its own.
    HtmlDocument bare(PageBuilder().Text("글").Snapshot());
    EXPECT_EQ(CommentListOf(&bare, false), nullptr);
    EXPECT_EQ(CommentListOf(&bare, true), &bare);
    EXPECT_FALSE(MarkComments(nullptr, {}).has_value());
}

TEST(WordArticlePageTest, NothingWithoutAFilterForThePlaceOrABody)
{
    const DocumentSnapshot snapshot = Article({"세금 문단"}, false);
    const WordFilterList titlesOnly = Filters({Word("세금", WordPlace::ListTitles)});
    HtmlDocument document(snapshot);
    FilterWordsOnPage(&document, PageKind::Article, {&titlesOnly, kNow, false, ForumBaseUrl()});
    EXPECT_TRUE(document.Insertions().empty());
    // The body is its element's content, up to the element's own end: a
    // post's frame or DIV inside it does not cut it short.
    const struct {
        const char *page;
        std::optional<QString> body;
    } bodies[] = {
        {"<DIV class=article_body><P>x</P>", std::nullopt},
        {"<P>x</P><IFRAME>", std::nullopt},
        {"<DIV class=article_body id=b><P>x</P></DIV><IFRAME>", QStringLiteral("<P>x</P>")},
        {"<DIV class=article_body><P>a</P><IFRAME class=peek></IFRAME><P>b</P></DIV><IFRAME>",
         QStringLiteral("<P>a</P><IFRAME class=peek></IFRAME><P>b</P>")},
        {"<DIV class=article_body><DIV class=quote>a</DIV><P>b</P></DIV><DIV>c</DIV>",
         QStringLiteral("<DIV class=quote>a</DIV><P>b</P>")},
        {"<DIV class=article_body><DIV>a</DIV>", std::nullopt},
    };
    for (const auto &b : bodies)
        EXPECT_EQ(ReadArticleBody(QString::fromUtf8(b.page)), b.body) << b.page;
    const WordFilterList empty;
    EXPECT_EQ(FilterWordsOnPage(nullptr, PageKind::Article, {&empty, kNow, false, ForumBaseUrl()}).folded, 0);
}

// The rewrite greys word-matched titles like denied ones and folds fold
// titles from the first paint, keeping the links the scans read.
TEST(WordListRewriteTest, TitlesAreGreyedOrFoldedInTheRewrittenPage)
{
    std::vector<Row> rows = TopicRows();
    const test::DenyList deny({"Code5"});
    const WordFilterList filters = Filters({Word("세금", WordPlace::ListTitles, WordAction::Fold),
                                            Word("예산", WordPlace::ListTitles)});
    const PlaceWords words(filters, WordPlace::ListTitles, kNow);
    QList<qint32> greyed, wordGreyed, folded;
    const QString page = RewriteListPageText(test::RawListPage(rows), BoardServerUrl(), deny.predicate(), false,
                                             &greyed, {&words, &wordGreyed, &folded});
    EXPECT_EQ(greyed, QList<qint32>{100005});
    EXPECT_EQ(wordGreyed, (QList<qint32>{100002, 100004}));
    EXPECT_EQ(folded, QList<qint32>{100005});

    // What the plain rewrite makes of the page with these titles greyed, and
    // the fifth (denied and folded) hidden behind its warning.
    const QString grey = QStringLiteral("<font color=#DFDFDF>");
    QString expected = test::RawListPage(rows, {QString(), grey, QString(), grey, grey}, true);
    const QString link = QStringLiteral("<a href=\"") + BoardServerUrl()
        + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=100005");
    ASSERT_EQ(expected.count(link), 1);
    expected.replace(link, web::FoldWarningMarkup(QStringLiteral("세금")) + QStringLiteral("<a")
                               + QLatin1String(kFoldedLinkAttributes) + link.mid(2));
    EXPECT_EQ(page, expected);
    EXPECT_TRUE(web::FoldWarningMarkup(QStringLiteral("세금")).contains(QStringLiteral("'세금' 단어 차단으로 가려짐 — ")));
    EXPECT_TRUE(web::FoldWarningMarkup(QStringLiteral("<b>")).contains(QStringLiteral("'&lt;b&gt;' 단어")));

    // Without words it is the plain rewrite.
    EXPECT_EQ(RewriteListPageText(test::RawListPage(rows), BoardServerUrl(), deny.predicate(), false, nullptr,
                                  ListRewriteWords{}),
              RewriteListPageText(test::RawListPage(rows), BoardServerUrl(), deny.predicate(), false));
}

} // namespace
} // namespace kestrova::filter
