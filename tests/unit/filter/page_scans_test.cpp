// The collecting half of the document filters: pure scans of page HTML.
#include <gtest/gtest.h>

#include "platform/hosts.h"
#include "deny_list_fixture.h"
#include "filter/board_scan.h"
#include "filter/page_filters.h"
#include "forum_pages.h"

namespace kestrova::filter {
namespace {

using test::Comment;
using test::DenyList;
using test::Row;

// Builds a list page of the given rows and returns its inner HTML; with `withHeading` false the
// list heading is left out, and the scans then find nothing.
QString ListHtml(const std::vector<Row> &rows, bool withHeading = true)
{
    return test::SerialisedListPage(rows, withHeading).Snapshot().innerHtml;
}

// Unlike `ListHtml`, this returns the outer HTML of the serialised comment list.
QString CommentsHtml(const std::vector<Comment> &comments)
{
    return test::SerialisedComments(comments).Snapshot().outerHtml;
}

TEST(FilterListScan, CollectsDeniedRowsInPageOrder)
{
    std::vector<Row> six = test::NumberedRows(6);
    // The markup characters and an emoji beyond 16 bits show that a title comes back exactly as it
    // stands in the markup, with `&lt;`, `&gt;` and `&amp;` kept, not decoded.
    six[2].title = QStringLiteral("a <x> & b 😀");
    std::vector<Row> noAuthor = test::NumberedRows(4);
    // The second row loses its author link. This sets up the "code from the next row" case, where
    // row 2 is reported under row 3's author.
    noAuthor[1].code = QString();
    // Each case pairs a page with the codes to deny and the rows expected back, as (article
    // number, title) in page order.
    const struct {
        const char *name;
        QString html;
        QStringList denied;
        QList<ListRow> expected;
    } cases[] = {
        {"fourth row only", ListHtml(six), {"Code4"}, {{"100004", "제목 4"}}},
        {"no heading", ListHtml(six, false), {"Code4"}, {}},
        {"listed twice, kept once", ListHtml(six), {"Code2", "Code2"}, {{"100002", "제목 2"}}},
        {"two rows", ListHtml(six), {"Code6", "Code1"}, {{"100001", "제목 1"}, {"100006", "제목 6"}}},
        {"title kept as markup", ListHtml(six), {"Code3"}, {{"100003", "a &lt;x&gt; &amp; b 😀"}}},
        {"nobody denied", ListHtml(six), {"code4", "Code", ""}, {}},
        // A row without an author link takes the next row's author, and that
        // row's own link is passed over.
        {"code from the next row", ListHtml(noAuthor), {"Code3"}, {{"100002", "제목 2"}}},
        {"rows above the heading", test::SerialisedListPage(six, false).Text("게시판 리스트").Snapshot().innerHtml,
         {"Code1"}, {}},
        {"empty page", QString(), {"Code1"}, {}},
    };
    // A fresh `DenyList` per case keeps one case's codes from leaking into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DenyList deny(c.denied);
        EXPECT_EQ(FindDeniedListRows(c.html, deny.predicate()), c.expected);
    }
}

TEST(FilterListScan, LooksAtOneHundredRowsAtMost)
{
    // There are 130 rows, but only the first hundred are read. So Code100 gives row 100000+100,
    // while Code101 and Code130 are never reached although denied.
    const std::vector<Row> rows = test::NumberedRows(130);
    const DenyList deny({"Code1", "Code100", "Code101", "Code130"});
    const QList<ListRow> expected{{"100001", "제목 1"}, {"100100", "제목 100"}};
    EXPECT_EQ(FindDeniedListRows(ListHtml(rows), deny.predicate()), expected);
}

TEST(FilterListScan, AskTheDenyListOncePerRow)
{
    // The recording predicate denies nobody but logs each code it is asked about, in the order the
    // scan asks.
    QStringList asked;
    const IsDeniedFn recording = [&](const QString &code) {
        asked.append(code);
        return false;
    };
    FindDeniedListRows(ListHtml(test::NumberedRows(3)), recording);
    // One call per row, in page order: three rows give three codes.
    EXPECT_EQ(asked, QStringList({"Code1", "Code2", "Code3"}));
    // No predicate: nobody is denied.
    EXPECT_TRUE(FindDeniedListRows(ListHtml(test::NumberedRows(3)), IsDeniedFn()).isEmpty());
}

// Cutting a page short (a dropped connection, an unclosed tag) never invents
// anything: every scan of a prefix gives a prefix of the full page's result.
template <typename Result>
void ExpectPrefix(const Result &part, const Result &full, qsizetype cut)
{
    // The size is checked first so that `first(part.size())` never asks for more items than `full`
    // holds. The cut position goes into the failure message.
    ASSERT_LE(part.size(), full.size()) << cut;
    ASSERT_EQ(part, full.first(part.size())) << cut;
}

TEST(FilterScans, TruncatedPagesGiveAPrefixOfEachScan)
{
    std::vector<Row> rows = test::NumberedRows(11);
    rows[1].title = QStringLiteral("<b>굵게</b> 😀");
    rows[6].code = QString();
    // The list, the comments and a profile heading are joined into one page, so every scan and
    // reader is cut at the same points.
    const QString html = ListHtml(rows)
                         + CommentsHtml({{"Code1", "하나", "첫 <댓글>"}, {"Good", "좋은", "둘"}, {"Code4", "넷", "셋"}})
                         + QStringLiteral("<H2>프로필</H2><EM>이름</EM>");
    // This gives five denied rows: 1, 2, 4, 5, and 7. Row 7 has no link and so takes row 8's
    // Code8, and row 8's own link is passed over. It also gives two denied comments, Code1 and
    // Code4.
    const DenyList deny({"Code1", "Code2", "Code4", "Code5", "Code8"});
    const QList<ListRow> rowsFull = FindDeniedListRows(html, deny.predicate());
    const QStringList bestFull = FindDeniedBestTitles(html, deny.predicate());
    const QStringList commentsFull = FindDeniedComments(html, ForumBaseUrl(), deny.predicate());
    const BoardScan boardFull = ScanBoardRows(html, ForumHost());
    ASSERT_EQ(rowsFull.size(), 5);
    ASSERT_EQ(bestFull.size(), 5);
    ASSERT_EQ(commentsFull.size(), 2);
    ASSERT_TRUE(boardFull.complete);
    // Every cut from the empty page up to the whole page is tried, both ends included.
    for (qsizetype cut = 0; cut <= html.size(); ++cut) {
        const QString part = html.left(cut);
        ExpectPrefix(FindDeniedListRows(part, deny.predicate()), rowsFull, cut);
        ExpectPrefix(FindDeniedBestTitles(part, deny.predicate()), bestFull, cut);
        ExpectPrefix(FindDeniedComments(part, ForumBaseUrl(), deny.predicate()), commentsFull, cut);
        const BoardScan board = ScanBoardRows(part, ForumHost());
        ExpectPrefix(board.articles, boardFull.articles, cut);
        // A board scan counts as complete exactly when it found `TITLE_SCAN_LIMIT` articles. The
        // full page is asserted complete above.
        ASSERT_EQ(board.complete, board.articles.size() == TITLE_SCAN_LIMIT) << cut;
        const QString name = ReadProfileNameFromHtml(part);
        // A cut inside the name must give no name at all, never part of one.
        ASSERT_TRUE(name.isEmpty() || name == QStringLiteral("이름")) << cut;
    }
}

// Best titles follow the list scan's rules, but only the titles are returned.
TEST(FilterBestScan, CollectsDeniedTitles)
{
    const std::vector<Row> rows = test::NumberedRows(130);
    const struct {
        const char *name;
        QString html;
        QStringList denied;
        QStringList expected;
    } cases[] = {
        {"in page order", ListHtml(rows), {"Code7", "Code3"}, {"제목 3", "제목 7"}},
        {"hundred rows at most", ListHtml(rows), {"Code100", "Code101"}, {"제목 100"}},
        {"no heading", ListHtml(rows, false), {"Code3"}, {}},
        {"page cut inside a code", ListHtml(rows).left(ListHtml(rows).indexOf("key=Code3") + 7), {"Code2", "Code3"},
         {"제목 2"}},
        {"empty page", QString(), {"Code3"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DenyList deny(c.denied);
        EXPECT_EQ(FindDeniedBestTitles(c.html, deny.predicate()), c.expected);
    }
}

TEST(FilterCommentScan, CollectsDeniedComments)
{
    std::vector<Comment> ninety;
    // Ninety comments, all denied below, of which only the first eighty are returned.
    for (int i = 1; i <= 90; ++i)
        ninety.push_back({QStringLiteral("C%1").arg(i), "이름", QStringLiteral("댓글 %1").arg(i)});
    QStringList allCodes;
    for (const Comment &c : ninety)
        allCodes.append(c.code);
    QStringList eighty;
    for (int i = 1; i <= 80; ++i)
        eighty.append(QStringLiteral("댓글 %1").arg(i));

    const std::vector<Comment> thread{
        {"Bad1", "나쁜", "첫 댓글"},
        {"Good", "좋은", "인용: 첫 댓글 에 반대"},
        {"Bad1", "나쁜", "<x> 태그 & 기호 😀"},
        {"Code40charsAb3dEf6hIj9kLm2oPq5sTu8wXy1z", "긴코드", "긴 코드의 댓글"},
    };
    QString otherHost = CommentsHtml(thread);
    // Bad1's profile links now point at another host, so Bad1 is no longer read as an author of
    // those comments.
    otherHost.replace(ForumBaseUrl() + "/profile/list?key=Bad1", "http://other.localhost/profile/list?key=Bad1");
    QString noSpan = CommentsHtml(thread);
    // This removes the first comment's date span. Its text then runs on up to the next "<SPAN
    // class", through the second comment, which is not reported on its own.
    noSpan.replace("<SPAN class=date>2024.05.01</SPAN></DD>\r\n<DT><A href=\"" + ForumBaseUrl()
                       + "/profile/list?key=Good",
                   "</DD>\r\n<DT><A href=\"" + ForumBaseUrl() + "/profile/list?key=Good");

    const struct {
        const char *name;
        QString html;
        QStringList denied;
        QStringList expected;
    } cases[] = {
        {"denied author's comments", CommentsHtml(thread), {"Bad1"}, {"첫 댓글", "&lt;x&gt; 태그 &amp; 기호 😀"}},
        {"forty-character code", CommentsHtml(thread), {"Code40charsAb3dEf6hIj9kLm2oPq5sTu8wXy1z"}, {"긴 코드의 댓글"}},
        {"eighty at most", CommentsHtml(ninety), allCodes, eighty},
        {"profile links of other hosts are not authors", otherHost, {"Bad1"}, {}},
        // Without its "<SPAN class" the first comment runs on to the next one's.
        {"missing date span", noSpan, {"Bad1", "Good"},
         {noSpan.mid(noSpan.indexOf("첫 댓글"),
                     noSpan.indexOf("<SPAN class", noSpan.indexOf("첫 댓글")) - noSpan.indexOf("첫 댓글")),
          "&lt;x&gt; 태그 &amp; 기호 😀"}},
        {"empty page", QString(), {"Bad1"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every comment case reads authors against `ForumBaseUrl()`.
        const DenyList deny(c.denied);
        EXPECT_EQ(FindDeniedComments(c.html, ForumBaseUrl(), deny.predicate()), c.expected);
    }
}

TEST(FilterProfileReaders, NameFromTheProfilePage)
{
    const struct {
        const char *html;
        const char *name;
    } cases[] = {
        {"<H2>프로필</H2><DIV><EM>토론왕 😀</EM></DIV>", "토론왕 😀"},
        {"<EM>앞</EM><H2>프로필</H2><P><EM>뒤</EM>", "뒤"},
        {"<H2>프로필</H2><P><EM></EM>", ""},
        {"<H2>Profile</H2><EM>이름</EM>", ""},
        {"<H2>프로필</H2><em>이름</em>", ""},
        {"<H2>프로필</H2><EM>끝나지 않은 이름", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(ReadProfileNameFromHtml(QString::fromUtf8(c.html)), QString::fromUtf8(c.name));
    }
}

TEST(FilterProfileReaders, CodeFromTheProfileUrl)
{
    const struct {
        const char *url;
        const char *code;
    } cases[] = {
        {"http://tolva.localhost:18470/profile/list?key=Qw7RtPz3LmKa&group_id=1", "Qw7RtPz3LmKa"},
        {"http://tolva.localhost:18470/profile/list?key=Qw7RtPz3LmKa", ""},
        {"http://tolva.localhost:18470/profile/list?group_id=1&key=Qw7RtPz3LmKa&x=2", "Qw7RtPz3LmKa"},
        {"http://tolva.localhost:18470/profile/list?key=&group_id=1", ""},
        {"http://tolva.localhost:18470/profile/list?group_id=1", ""},
        {"http://tolva.localhost:18470/profile/list?key", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        // `SCOPED_TRACE` with the URL itself names the failing case in the output.
        EXPECT_EQ(ReadProfileCode(QString::fromUtf8(c.url)), QString::fromUtf8(c.code));
    }
}

} // namespace
} // namespace kestrova::filter
