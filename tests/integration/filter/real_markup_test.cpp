// Forum pages written as real posts are: comments of several lines and with
// character references, quotes of them, titles with "&" and quotes, a short
// title inside a longer one, an exchange block as an editor writes it, a login
// that refreshes to the list. The marks are read back from the live page.
#include <QRegularExpression>

#include "platform/hosts.h"
#include "denylist/ui/deny_list_commands.h"
#include "denylist/ui/deny_list_import.h"
#include "filter/page_filters.h"
#include "filter/visible_text.h"
#include "filtering_fixture.h"
#include "platform/data_paths.h"
#include "res/resource.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

QString CodeOfAuthor(int index)
{
    return Q(Data().authors().at(size_t(index)).code);
}

// The lines of a comment as the forum writes them, each as the engine serialises it.
QStringList SerialisedLines(const std::string &text)
{
    QStringList lines;
    for (const QString &line : Q(text).split(QLatin1Char('\n')))
        lines << SerialisedText(line.toStdString());
    return lines;
}

class FilteringRealMarkup : public FilteringTest {};

TEST_F(FilteringRealMarkup, CommentsAreMarkedLineByLineWithTheirQuotes)
{
    const tolva::Article &article = *Data().article(ids::kFreeBoard, ids::kMultiLineCommentsArticle);
    const size_t first = article.comments.size() - 5;
    const tolva::Comment &twoLines = article.comments[first];
    const tolva::Comment &threeLines = article.comments[first + 1];
    const tolva::Comment &entities = article.comments[first + 2];
    const tolva::Comment &quoteOfThree = article.comments[first + 3];
    const tolva::Comment &quoteOfEntities = article.comments[first + 4];
    const QStringList denied = {CodeOfAuthor(twoLines.author), CodeOfAuthor(threeLines.author),
                                CodeOfAuthor(entities.author)};
    for (const QString &code : denied)
        Deny(code);
    ASSERT_FALSE(denied.contains(CodeOfAuthor(quoteOfThree.author)));
    ASSERT_FALSE(denied.contains(CodeOfAuthor(quoteOfEntities.author)));

    ASSERT_TRUE(Open(ArticleUrl(ids::kMultiLineCommentsArticle)));
    const QString mark = MarkFont(false);
    const web::DocumentSnapshot live = WaitForLive([&](const web::DocumentSnapshot &s) {
        return s.frames.size() == 3 && s.frames[2].innerHtml.count(QStringLiteral("<FONT")) >= 9;
    });
    ASSERT_EQ(live.frames.size(), 3u);
    const QString html = live.frames[2].innerHtml;

    // The page as the program's own scan reads it: the denied comments hold
    // their lines between tags and their references, as the reader sees them.
    QStringList collected;
    for (const QString &comment : filter::FindDeniedComments(html, ForumBaseUrl(), [&](const QString &code) {
             return denied.contains(code);
         })) {
        QString plain = comment;
        plain.remove(QRegularExpression(QStringLiteral("</?FONT[^>]*>")));
        collected << filter::VisibleTextLines(plain).join(QLatin1Char('|'));
    }
    EXPECT_TRUE(collected.contains(Q(twoLines.text).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    EXPECT_TRUE(collected.contains(Q(threeLines.text).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    EXPECT_TRUE(collected.contains(Q(entities.text)));

    // Every line of every denied comment is marked where it stands.
    for (const tolva::Comment *c : {&twoLines, &threeLines, &entities}) {
        for (const QString &line : SerialisedLines(c->text))
            EXPECT_TRUE(html.contains(mark + line + kFontEnd)) << line.toStdString() << "\n" << html.toStdString();
    }
    // The quotes in other authors' replies are marked, their own words are not.
    const QStringList quoteLines = SerialisedLines(quoteOfThree.text);
    ASSERT_EQ(quoteLines.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const QString quoted = quoteLines[i].mid(QStringLiteral("&gt; ").size());
        EXPECT_TRUE(html.contains(QStringLiteral("&gt; ") + mark + quoted + kFontEnd)) << quoted.toStdString();
    }
    EXPECT_TRUE(html.contains(QStringLiteral("<BR>\n") + quoteLines[2] + QStringLiteral("<SPAN class=cmt_date>")));
    EXPECT_TRUE(html.contains(mark + SerialisedText(entities.text) + kFontEnd + SerialisedText(" 라고")));
    EXPECT_TRUE(html.contains(QStringLiteral("<DD class=Cmt_body>") + SerialisedText("앞 댓글에서 ") + mark));
}

// With the web filter on, a denied title holding "&" and quotes is marked, and
// so is every denied row behind it; the other rows stay as they were.
TEST_F(FilteringRealMarkup, WebFilterMarksEveryDeniedRowPastAnAmpersandTitle)
{
    SetUseWebFilter(true);
    const std::vector<const tolva::Article *> page = PageArticles(1);
    const QStringList denied = {AuthorOf(ids::kAmpersandTitleArticle), AuthorOf(ids::kShortTitleArticle),
                                AuthorOf(100286)};
    ASSERT_FALSE(denied.contains(AuthorOf(ids::kDuplicateTitleFirst)));
    for (const QString &code : denied)
        Deny(code);
    auto isDenied = [&](const tolva::Article &a) { return denied.contains(Q(Data().authorOf(a).code)); };

    ASSERT_TRUE(Open(ListUrl()));
    // The rows among the first ten are marked once more when their authors are
    // known (all but the one whose author link lies beyond what the fetch reads).
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    auto marksOf = [&](const tolva::Article &a) {
        if (!isDenied(a))
            return 0;
        return a.id > ids::kQuoteReplyArticle - 10 && a.id != ids::kLongPreambleArticle ? 2 : 1;
    };
    int expectedFonts = 0;
    for (const tolva::Article *a : page)
        expectedFonts += marksOf(*a);
    ASSERT_GE(expectedFonts, 5);
    const web::DocumentSnapshot live = WaitForLive(
        [&](const web::DocumentSnapshot &s) { return s.innerHtml.count(QStringLiteral("<FONT")) >= expectedFonts; });
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), expectedFonts);
    ExpectRows(ShownRows(live.innerHtml), page,
               [&](const tolva::Article &a) { return ExpectedLinkMarkup(a.title, false, marksOf(a)); });
}

// The board's titles are marked in the rows of their own articles: the short
// title "오늘의 토론" in its row, not inside the longer title above it.
TEST_F(FilteringRealMarkup, BoardTitlesAreMarkedInTheirOwnRows)
{
    const QStringList denied = {AuthorOf(ids::kShortTitleArticle), AuthorOf(ids::kAmpersandTitleArticle)};
    ASSERT_FALSE(denied.contains(AuthorOf(ids::kDuplicateTitleFirst)));
    const std::string &longer = Data().article(ids::kFreeBoard, ids::kDuplicateTitleFirst)->title;
    const std::string &shorter = Data().article(ids::kFreeBoard, ids::kShortTitleArticle)->title;
    ASSERT_NE(longer.find(shorter), std::string::npos);
    for (const QString &code : denied)
        Deny(code);

    ASSERT_TRUE(Open(ListUrl(), TempPageUrl()));
    ASSERT_TRUE(WaitForMarkCalls(QStringLiteral("D003"), 1));
    const std::vector<const tolva::Article *> page = PageArticles(1);
    auto isDenied = [&](const tolva::Article &a) { return denied.contains(Q(Data().authorOf(a).code)); };
    auto marked = [](const tolva::Article &a) {
        return a.id > ids::kQuoteReplyArticle - 10 && a.id != ids::kLongPreambleArticle;
    };
    int expectedMarks = 0;
    for (const tolva::Article *a : page)
        expectedMarks += isDenied(*a) && marked(*a) ? 1 : 0;
    ASSERT_GE(expectedMarks, 2);
    const web::DocumentSnapshot live = WaitForLive([&](const web::DocumentSnapshot &s) {
        return s.innerHtml.count(MarkFont(false)) >= expectedMarks;
    });
    EXPECT_EQ(live.innerHtml.count(MarkFont(false)), expectedMarks);
    ExpectRows(ShownRows(live.innerHtml), page, [&](const tolva::Article &a) {
        return ExpectedLinkMarkup(a.title, isDenied(a), isDenied(a) && marked(a) ? 1 : 0);
    });
}

// Redirects to the list: the forum's login sends the reader on by a refresh,
// an old board address by a 302 answer. Either is taken over like a list
// opened by hand and ends on the rewritten temporary page.
TEST_F(FilteringRealMarkup, RedirectsToTheListAreTakenOver)
{
    Deny(AuthorOf(ids::kAmpersandTitleArticle));
    const tolva::Article &ampersand = *Data().article(ids::kFreeBoard, ids::kAmpersandTitleArticle);
    const QString addresses[] = {
        ForumBaseUrl() + QStringLiteral("/login?user=%ED%86%A0%EB%A1%A0%EC%99%95"),
        ForumBaseUrl() + QStringLiteral("/bbs?bbsId=D003"),
    };
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        const int from = int(completions.size());
        view->Navigate2(address);
        const int shown = WaitForCompletion(TempPageUrl(), from);
        ASSERT_GE(shown, 0);
        EXPECT_EQ(view->listUrl(), ListUrl());
        EXPECT_EQ(AddressText(), ListUrl());
        QStringList completed;
        for (int i = from; i < completions.size(); ++i) {
            completed << completions[i].url;
            EXPECT_FALSE(completions[i].url.contains(QStringLiteral("/gaia/do/debate/list"))) << completions[i].url.toStdString();
        }
        // The temporary page's own completion, whatever completes after it.
        EXPECT_TRUE(completions[shown].innerHtml.contains(RewriteFont(false) + SerialisedText(ampersand.title) + kFontEnd))
            << "completed: " << completed.join(QLatin1String(", ")).toStdString();
    }
}

// An exchange block written with "<br />" and line feeds, blanks around a code
// and a line of words: exactly its codes are taken, and the words are counted.
TEST_F(FilteringRealMarkup, EditorWrittenBlockImportsExactlyItsCodes)
{
    const tolva::Article &article = *Data().article(ids::kFreeBoard, ids::kDenyListPostedArticle);
    QStringList codes;
    int words = 0;
    for (const std::string &line : article.denyListLines) {
        const QString trimmed = Q(line).trimmed();
        if (trimmed.contains(QLatin1Char(' ')))
            ++words;
        else
            codes << trimmed;
    }
    ASSERT_EQ(codes.size(), 3);
    ASSERT_EQ(words, 1);

    ASSERT_TRUE(Open(ArticleUrl(ids::kDenyListPostedArticle)));
    ASSERT_TRUE(view->alertWindow());
    answers = {PromptResult::Yes, PromptResult::Yes}; // checked the poster; clear the list first
    Deny(QStringLiteral("Before1"));
    view->OnImportDenyBlock();
    QStringList list;
    for (const DenyListEntry &entry : frame->stores().denyList())
        list << entry.code;
    EXPECT_EQ(list, codes);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().text, DenyListImportMessage({3, 1}));
    EXPECT_TRUE(prompts.back().text.contains(QStringLiteral("1줄")));
}

// The deny command on an article page that shows no author does not act on
// the author of the page before.
TEST_F(FilteringRealMarkup, DenyCommandOnAPageWithoutAnAuthorSaysSo)
{
    ASSERT_TRUE(Open(ArticleUrl(ids::kQuoteReplyArticle)));
    ASSERT_EQ(view->authorCode(), AuthorOf(ids::kQuoteReplyArticle));
    const QString missing = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=999");
    ASSERT_TRUE(Open(missing));
    EXPECT_TRUE(view->authorCode().isEmpty());
    prompts.clear();
    view->OnCommand(res::ID_DENY_TOGGLE_CURRENT);
    EXPECT_TRUE(frame->stores().denyList().empty());
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, QString::fromUtf8(kNoAuthorOnPageText));
}

} // namespace
} // namespace kestrova::test
