// The filters of loaded forum pages in a running program: the comment frame
// of an article, the best-article page, and the profile page.
#include <QDateTime>

#include "platform/hosts.h"
#include "filtering_fixture.h"

namespace kestrova::test {
namespace {

namespace ids = tolva::ids;

class FilteringComments : public FilteringTest {};

// Article 100300's comments: the second (by K8724j13uI8D) is quoted word for
// word by a reply of another author; one holds "<b>", one holds ">".
TEST_F(FilteringComments, DeniedCommentsAreGreyedInTheCommentFrame)
{
    const tolva::Article &article = *Data().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    const std::vector<tolva::Comment> &comments = article.comments;
    ASSERT_EQ(comments.size(), 8u);
    const tolva::Comment &quoted = comments[1];
    const tolva::Comment &reply = comments[6];
    const tolva::Comment &angles = comments[5];
    const tolva::Comment &greater = comments[7];
    ASSERT_EQ(reply.quotes, 1);
    ASSERT_NE(reply.author, quoted.author);
    ASSERT_NE(angles.text.find("<b>"), std::string::npos);
    ASSERT_NE(greater.text.find('>'), std::string::npos);
    auto codeOf = [](const tolva::Comment &c) { return Q(Data().authors().at(size_t(c.author)).code); };
    for (const tolva::Comment *c : {&quoted, &angles, &greater})
        Deny(codeOf(*c));

    const QString url = ArticleUrl(ids::kQuoteReplyArticle);
    ASSERT_TRUE(Open(url));
    EXPECT_EQ(AddressText(), url);

    const QString mark = MarkFont(false);
    auto body = [](const QString &inner) {
        return QStringLiteral("<DD class=Cmt_body>") + inner + QStringLiteral("<SPAN class=cmt_date>");
    };
    const web::DocumentSnapshot live = WaitForLive([](const web::DocumentSnapshot &s) {
        return s.frames.size() == 3 && s.frames[2].innerHtml.count(QStringLiteral("<FONT")) >= 4;
    });
    ASSERT_EQ(live.frames.size(), 3u);
    const QString frameHtml = live.frames[2].innerHtml;
    EXPECT_TRUE(live.frames[2].url.contains(QStringLiteral("/gaia/do/debate/commentList?"))) << live.frames[2].url.toStdString();
    EXPECT_EQ(frameHtml.count(QStringLiteral("<FONT")), 4) << frameHtml.toStdString();
    for (const tolva::Comment *c : {&quoted, &angles, &greater})
        EXPECT_TRUE(frameHtml.contains(body(mark + SerialisedText(c->text) + kFontEnd))) << c->text;
    // The reply is marked where it quotes the denied comment, and only there.
    const std::string replyHead = "앞 댓글에서 ";
    ASSERT_EQ(reply.text.rfind(replyHead + quoted.text, 0), 0u);
    const std::string replyTail = reply.text.substr(replyHead.size() + quoted.text.size());
    EXPECT_TRUE(frameHtml.contains(
        body(SerialisedText(replyHead) + mark + SerialisedText(quoted.text) + kFontEnd + SerialisedText(replyTail))))
        << frameHtml.toStdString();
    // Comments of other authors stay as they were.
    for (size_t i : {0u, 2u, 3u, 4u})
        EXPECT_TRUE(frameHtml.contains(body(SerialisedText(comments[i].text)))) << comments[i].text;
    // The article page itself has none of the comment marks.
    for (const tolva::Comment *c : {&quoted, &angles, &greater})
        EXPECT_FALSE(live.innerHtml.contains(mark + SerialisedText(c->text)));
    EXPECT_EQ(view->authorCode(), AuthorOf(ids::kQuoteReplyArticle));
}

// A comment list that loads again in its frame after the article page has
// completed reaches the page handling with the frame's address and is
// filtered in its new document, once.
TEST_F(FilteringComments, CommentListReloadedInItsFrameIsFilteredAgain)
{
    const tolva::Article &article = *Data().article(ids::kFreeBoard, ids::kQuoteReplyArticle);
    const tolva::Comment &angles = article.comments[5];
    Deny(Q(Data().authors().at(size_t(angles.author)).code));
    ASSERT_TRUE(Open(ArticleUrl(ids::kQuoteReplyArticle)));
    const QString marked = MarkFont(false) + SerialisedText(angles.text) + kFontEnd;
    const web::DocumentSnapshot first = WaitForLive(
        [&](const web::DocumentSnapshot &s) { return s.frames.size() == 3 && s.frames[2].innerHtml.contains(marked); });
    ASSERT_EQ(first.frames.size(), 3u);
    ASSERT_EQ(first.frames[2].innerHtml.count(QStringLiteral("<FONT")), 1);

    const QString frameUrl = ForumBaseUrl()
        + QStringLiteral("/gaia/do/debate/commentList?bbsId=D003&articleId=%1").arg(ids::kQuoteReplyArticle);
    const int from = int(completions.size());
    RunInPage(QStringLiteral("document.querySelector('iframe.comment_frame').contentWindow.location.reload();"));
    ASSERT_GE(WaitForCompletion(frameUrl, from), 0);
    EXPECT_EQ(view->currentUrl(), frameUrl);
    const web::DocumentSnapshot again = WaitForLive(
        [&](const web::DocumentSnapshot &s) { return s.frames.size() == 3 && s.frames[2].innerHtml.contains(marked); });
    ASSERT_EQ(again.frames.size(), 3u);
    EXPECT_EQ(again.frames[2].innerHtml.count(QStringLiteral("<FONT")), 1) << again.frames[2].innerHtml.toStdString();
    EXPECT_TRUE(again.frames[2].innerHtml.contains(QStringLiteral("<DD class=Cmt_body>") + marked));
}

class FilteringBestPage : public FilteringTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FilteringBestPage, BestArticlesAreFilteredOnlyWithTheWebFilter)
{
    const bool webFilter = GetParam();
    SetUseWebFilter(webFilter);
    // Two authors with four best articles each.
    const QStringList denied = {AuthorOf(100296), AuthorOf(100216)};
    for (const QString &code : denied)
        Deny(code);
    const tolva::Board &board = *Data().board(ids::kFreeBoard);
    const std::vector<const tolva::Article *> best = Data().bestArticles(board);
    auto isDenied = [&](const tolva::Article &a) { return denied.contains(Q(Data().authorOf(a).code)); };
    int deniedRows = 0;
    for (const tolva::Article *a : best)
        deniedRows += isDenied(*a) ? 1 : 0;
    ASSERT_EQ(deniedRows, 8);

    const QString url = BestPageUrl();
    ASSERT_TRUE(Open(url));
    const web::HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Insertions().size(), webFilter ? size_t(deniedRows) : 0u);

    const int expectedFonts = webFilter ? deniedRows : 0;
    const web::DocumentSnapshot live = WaitForLive(
        [&](const web::DocumentSnapshot &s) { return s.innerHtml.count(QStringLiteral("<FONT")) >= expectedFonts; });
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), expectedFonts);
    ExpectRows(ShownRows(live.innerHtml, QStringLiteral("<TD class=gLno>"), QStringLiteral("<TD class=gLsubject><A ")),
               best, [&](const tolva::Article &a) {
                   return ExpectedLinkMarkup(a.title, false, webFilter && isDenied(a) ? 1 : 0);
               });
    // The best page starts no author lookups.
    EXPECT_TRUE(jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(WebFilter, FilteringBestPage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("On") : std::string("Off");
                         });

struct ProfileCase {
    const char *name;
    bool denied;      // the page's author is on the deny list
    bool withGroupId; // the URL has "&group_id=1" behind the code
    bool recorded;    // the deny list entry gets the name and the time
    bool codeRead;    // the tab's author code is the page's
};

void PrintTo(const ProfileCase &c, std::ostream *out)
{
    *out << c.name;
}

class FilteringProfilePage : public FilteringTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(FilteringProfilePage, ProfilePageUpdatesTheDeniedAuthorsProfile)
{
    const ProfileCase c = GetParam();
    const tolva::Author &author = Data().authorOf(*Data().article(ids::kFreeBoard, 100298));
    const QString code = Q(author.code);
    const QString other = AuthorOf(100300);
    frame->stores().AddDenied(DenyListEntry{c.denied ? code : other, QStringLiteral("옛 이름"), 1000});
    // The tab knows the author of the article it showed before.
    ASSERT_TRUE(Open(ArticleUrl(100300)));
    ASSERT_EQ(view->authorCode(), other);

    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(Open(ProfileUrl(code, c.withGroupId)));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    EXPECT_EQ(view->authorCode(), c.codeRead ? code : QString());
    ASSERT_EQ(frame->stores().denyList().size(), 1u);
    const DenyListEntry &entry = frame->stores().denyList().front();
    EXPECT_EQ(entry.code, c.denied ? code : other);
    if (c.recorded) {
        EXPECT_EQ(entry.profileName, Q(author.name));
        EXPECT_GE(entry.profileCheckedAt, before);
        EXPECT_LE(entry.profileCheckedAt, after);
    } else {
        EXPECT_EQ(entry.profileName, QStringLiteral("옛 이름"));
        EXPECT_EQ(entry.profileCheckedAt, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilteringProfilePage,
                         ::testing::Values(ProfileCase{"Denied", true, true, true, true},
                                           ProfileCase{"NotDenied", false, true, false, true},
                                           ProfileCase{"CodeAtTheEndOfTheUrl", true, false, false, false}),
                         [](const ::testing::TestParamInfo<ProfileCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kestrova::test
