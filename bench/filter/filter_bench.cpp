// The forum page scans and the list-page rewrite, asking a 6000-code deny list
// held by the real stores. The rewrite and the whole-page readers get 1 MB
// pages; a scan reads at most its row limit, so its page holds exactly that
// many rows and its throughput counts only text it reads.
#include <benchmark/benchmark.h>

#include <limits>

#include "platform/hosts.h"
#include "denylist/kestrova_stores.h"
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/list_rewrite.h"
#include "filter/page_filters.h"
#include "filter/page_words.h"
#include "platform/web/dom_script_protocol.h"
#include "view/page_dispatch.h"

namespace kestrova::filter {
namespace {

constexpr qsizetype kPageSize = 1 << 20;
constexpr int kDenyListSize = 6000;
// The rewrite and every scan should read at least this fast.
constexpr const char *kThroughputTarget = "target >= 500 MB/s";

// Bytes of UTF-16 text read per iteration, reported as the throughput.
void ReportThroughput(benchmark::State &state, qint64 textChars)
{
    state.SetBytesProcessed(state.iterations() * textChars * 2);
    state.SetLabel(kThroughputTarget);
}

QString Code(int i)
{
    return QStringLiteral("Au%1Xq7Lm").arg(i, 6, 10, QLatin1Char('0'));
}

// Every 7th author of the pages is denied.
const KestrovaStores &Stores()
{
    static const KestrovaStores *stores = [] {
        auto *s = new KestrovaStores;
        for (int i = 0; i < kDenyListSize; ++i)
            s->AddDenied({Code(i * 7 + 1000000), QString(), 0});
        for (int i = 0; i < 1000; i += 7)
            s->AddDenied({Code(i), QString(), 0});
        return s;
    }();
    return *stores;
}

IsDeniedFn Denied()
{
    return [](const QString &code) { return Stores().IsDenied(code); };
}

// A board list as the rendering layer serialises it, rows until 1 MB or `rows`.
QString SerialisedListPage(int rows = std::numeric_limits<int>::max())
{
    QString page = QStringLiteral("<HEAD></HEAD><BODY><H3>자유토론 게시판 리스트</H3><UL>");
    for (int i = 0; page.size() < kPageSize && i < rows; ++i) {
        page += QStringLiteral("<LI class=\"n1\"><SPAN class=num>%1</SPAN><SPAN class=title><A href=\"%2gaia/do/"
                               "debate/read?bbsId=D003&amp;articleId=%1&amp;pageNo=1\">토론 제목 %1 &lt;의견&gt;</A>"
                               "</SPAN><SPAN class=writer><A href=\"%3/profile/list?key=%4&amp;group_id=1\">작성자"
                               "</A></SPAN></LI>\r\n")
                    .arg(QString::number(100000 + i), BoardServerUrl(), ForumBaseUrl(), Code(i % 1000));
    }
    return page + QStringLiteral("</UL></BODY>");
}

// A list page as the forum serves it, rows until 1 MB.
QString RawListPage()
{
    QString page = QStringLiteral("<html><body><form name=\"searchForm\" method=\"get\" action=\"list\" "
                                  "onsubmit=\"return searchSubmitForm(this)\" ><ul>\n");
    for (int i = 0; page.size() < kPageSize; ++i) {
        page += QStringLiteral("<li class=\"n1\"><a href=\"read?bbsId=D003&articleId=%1&pageNo=1\">토론 제목 %1</a>"
                               " <a href=\"%2/profile/list?key=%3&group_id=1\">작성자</a></li>\n")
                    .arg(QString::number(100000 + i), ForumBaseUrl(), Code(i % 1000));
    }
    return page + QStringLiteral("</ul><a href=\"list?pageNo=2\">2</a><a href=\"write\">쓰기</a></body></html>");
}

// A comment list frame, comments until 1 MB or `comments`.
QString CommentFrame(int comments = std::numeric_limits<int>::max())
{
    QString page = QStringLiteral("<HTML><HEAD></HEAD><BODY><DL>");
    for (int i = 0; page.size() < kPageSize && i < comments; ++i) {
        page += QStringLiteral("<DT><A href=\"%1/profile/list?key=%2&amp;group_id=1\">이름</A></DT>"
                               "<DD class=Cmt_body>댓글 %3 입니다 &lt;반론&gt;<SPAN class=date>2024</SPAN></DD>\r\n")
                    .arg(ForumBaseUrl(), Code(i % 1000), QString::number(i));
    }
    return page + QStringLiteral("</DL></BODY></HTML>");
}

void BM_RewriteListPage(benchmark::State &state)
{
    const QString page = RawListPage();
    const IsDeniedFn denied = Denied();
    for (auto _ : state)
        benchmark::DoNotOptimize(RewriteListPageText(page, BoardServerUrl(), denied, false));
    ReportThroughput(state, page.size());
}
BENCHMARK(BM_RewriteListPage)->Unit(benchmark::kMillisecond);

void BM_FindDeniedListRows(benchmark::State &state)
{
    const QString page = SerialisedListPage(kListRowLimit);
    const IsDeniedFn denied = Denied();
    if (FindDeniedListRows(page, denied).size() < 10)
        state.SkipWithError("the scan finds too few denied authors: it is not reading the page");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDeniedListRows(page, denied));
    ReportThroughput(state, page.size());
}
BENCHMARK(BM_FindDeniedListRows)->Unit(benchmark::kMicrosecond);

void BM_FindDeniedBestTitles(benchmark::State &state)
{
    const QString page = SerialisedListPage(kBestRowLimit);
    const IsDeniedFn denied = Denied();
    if (FindDeniedBestTitles(page, denied).size() < 10)
        state.SkipWithError("the scan finds too few denied authors: it is not reading the page");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDeniedBestTitles(page, denied));
    ReportThroughput(state, page.size());
}
BENCHMARK(BM_FindDeniedBestTitles)->Unit(benchmark::kMicrosecond);

void BM_FindDeniedComments(benchmark::State &state)
{
    const QString page = CommentFrame(kCommentLimit);
    const IsDeniedFn denied = Denied();
    if (FindDeniedComments(page, ForumBaseUrl(), denied).size() < 10)
        state.SkipWithError("the scan finds too few denied authors: it is not reading the page");
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDeniedComments(page, ForumBaseUrl(), denied));
    ReportThroughput(state, page.size());
}
BENCHMARK(BM_FindDeniedComments)->Unit(benchmark::kMicrosecond);

void BM_ScanBoardRows(benchmark::State &state)
{
    const QString page = SerialisedListPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanBoardRows(page, ForumHost()));
}
BENCHMARK(BM_ScanBoardRows)->Unit(benchmark::kMicrosecond);

// The markers these look for stand at the end of the page, or nowhere.
void BM_ArticlePageReaders(benchmark::State &state)
{
    const QString page = CommentFrame() + QStringLiteral("KestrovaDenyListStart<BR>KestrovaDenyListEnd");
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindArticleAuthorCode(page, ForumBaseUrl() + QStringLiteral("/nowhere")));
        benchmark::DoNotOptimize(CarriesDenyListBlock(page));
        benchmark::DoNotOptimize(FindPlayerUrl(page, PlayerPopupPrefix()));
        benchmark::DoNotOptimize(ReadProfileNameFromHtml(page));
    }
    ReportThroughput(state, page.size());
}
BENCHMARK(BM_ArticlePageReaders)->Unit(benchmark::kMicrosecond);

// An article whose third frame holds comments until 1 MB or `count`.
web::DocumentSnapshot ArticleWithComments(int count = std::numeric_limits<int>::max())
{
    web::DocumentSnapshot comments;
    comments.hasBody = true;
    QString html = QStringLiteral("<DL>");
    for (int i = 0; html.size() < kPageSize && i < count; ++i) {
        const QString text = QStringLiteral("댓글 %1 입니다 <반론>").arg(i);
        html += QStringLiteral("<DT><A href=\"%1/profile/list?key=%2&amp;group_id=1\">이름</A></DT>"
                               "<DD class=Cmt_body>%3<SPAN class=date>2024</SPAN></DD>\r\n")
                    .arg(ForumBaseUrl(), Code(i % 1000),
                         QString(text).replace(QLatin1Char('<'), QStringLiteral("&lt;"))
                             .replace(QLatin1Char('>'), QStringLiteral("&gt;")));
        comments.texts << QStringLiteral("이름") << text << QStringLiteral("2024");
    }
    comments.innerHtml = QStringLiteral("<HEAD></HEAD><BODY>") + html + QStringLiteral("</DL></BODY>");
    comments.outerHtml = QStringLiteral("<HTML>") + comments.innerHtml + QStringLiteral("</HTML>");
    web::DocumentSnapshot article;
    article.hasBody = true;
    article.outerHtml = QStringLiteral("<HTML><BODY>글</BODY></HTML>");
    article.texts << QStringLiteral("글");
    article.frames = {web::DocumentSnapshot(), web::DocumentSnapshot(), comments};
    return article;
}

// An article whose third frame holds 1 MB of comments: collect, then mark
// every occurrence of each denied comment in the frame's rendered text.
void BM_FilterCommentFrame(benchmark::State &state)
{
    const web::DocumentSnapshot article = ArticleWithComments();
    const IsDeniedFn denied = Denied();
    for (auto _ : state) {
        web::HtmlDocument document(article);
        FilterCommentFrame(&document, denied, false, ForumBaseUrl());
        benchmark::DoNotOptimize(document.Insertions().size());
    }
}
BENCHMARK(BM_FilterCommentFrame)->Unit(benchmark::kMillisecond);

// The reader's 200 word filters (every place; a few whole-word, a few
// folding; one matches a comment now and then) and 500 tags, as the stores
// hold them.
constexpr int kWordFilters = 200;
constexpr int kAuthorTags = 500;
const DenyListExtras &WordsAndTags()
{
    static const DenyListExtras *extras = [] {
        auto *e = new DenyListExtras;
        for (int i = 0; i < kWordFilters - 1; ++i)
            e->wordFilters.set({QStringLiteral("금칙어%1 표현").arg(i), kAllWordPlaces, i % 3 == 0, 0,
                                i % 5 == 0 ? WordAction::Fold : WordAction::Grey});
        e->wordFilters.set({QStringLiteral("7"), kAllWordPlaces, true, 0, WordAction::Grey});
        for (int i = 0; i < kAuthorTags; ++i)
            e->authorTags.set({Code(i), QStringLiteral("태그%1").arg(i), QStringLiteral("#3366FF")});
        return e;
    }();
    return *extras;
}

// The rewrite as a list click runs it, without (0) and with (1) the words.
void BM_RewriteListPageWords(benchmark::State &state)
{
    const QString page = RawListPage();
    const IsDeniedFn denied = Denied();
    const PlaceWords words(WordsAndTags().wordFilters, WordPlace::ListTitles, 0);
    QList<qint32> greyed, folded;
    const ListRewriteWords withWords{state.range(0) ? &words : nullptr, &greyed, &folded};
    for (auto _ : state) {
        greyed.clear();
        folded.clear();
        benchmark::DoNotOptimize(RewriteListPageText(page, BoardServerUrl(), denied, false, nullptr, withWords));
    }
    state.SetLabel(state.range(0) ? "200 words; target <= 1.10 x without" : "without words");
}
BENCHMARK(BM_RewriteListPageWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The deny marks of a comment list of the forum's 80 comments, and (1, 2) a
// word pass of its own after them (as a filter added from the page's menu
// runs; a completed page reads its comments once: BM_CommentPage).
void BM_CommentMarksWords(benchmark::State &state)
{
    const web::DocumentSnapshot article = ArticleWithComments(kCommentLimit);
    const IsDeniedFn denied = Denied();
    const WordFilterPage words{&WordsAndTags().wordFilters, 0, false, ForumBaseUrl()};
    for (auto _ : state) {
        web::HtmlDocument document(article);
        FilterCommentFrame(&document, denied, false, ForumBaseUrl());
        if (state.range(0) == 1)
            FilterWordsOnPage(&document, PageKind::Article, words);
        else if (state.range(0) == 2 && document.EmbeddedObjectCount() >= 3)
            FilterWordsOnPage(document.EmbeddedObject(2), PageKind::CommentList, words);
        benchmark::DoNotOptimize(document.Insertions().size());
    }
    state.SetLabel(state.range(0) == 1   ? "200 words, a second read"
                   : state.range(0) == 2 ? "200 words, the comments alone (no body)"
                                         : "without words");
}
BENCHMARK(BM_CommentMarksWords)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A completed article page as the program handles it: the tab's dispatch
// (the comment list's deny and word marks, the body's words, the author and
// the board read) and the tags call it sends the page. (0) the deny list
// alone; (1) with the 200 words and 500 tags.
void BM_CommentPage(benchmark::State &state)
{
    KestrovaStores stores;
    for (const DenyListEntry &entry : Stores().denyList())
        stores.AddDenied(entry);
    if (state.range(0)) {
        for (const WordFilter &f : WordsAndTags().wordFilters.items())
            stores.SetWordFilter(f);
        for (const AuthorTag &t : WordsAndTags().authorTags.items())
            stores.SetAuthorTag(t);
    }
    web::DocumentSnapshot article = ArticleWithComments(kCommentLimit);
    // The article's own author and body, as the forum's article page has them.
    article.innerHtml = QStringLiteral("<HEAD></HEAD><BODY><A href=\"%1/profile/list?key=%2&amp;group_id=1\">글쓴이</A>"
                                       "<DIV class=article_body><P>본문 첫 줄</P><P>본문 둘째 줄 &lt;인용&gt;</P></DIV>"
                                       "<IFRAME></IFRAME><IFRAME></IFRAME><IFRAME class=comment_frame></IFRAME></BODY>")
                            .arg(ForumBaseUrl(), Code(3));
    article.outerHtml = QStringLiteral("<HTML>") + article.innerHtml + QStringLiteral("</HTML>");
    article.texts = {QStringLiteral("글쓴이"), QStringLiteral("본문 첫 줄"), QStringLiteral("본문 둘째 줄 <인용>")};
    const QString url = ForumBaseUrl() + QStringLiteral("/gaia/do/debate/read?bbsId=D003&articleId=100300");
    PageDispatch pages(&stores, nullptr, nullptr);
    for (auto _ : state) {
        web::HtmlDocument document(article);
        pages.dispatch({&document, url, true, {}, {}});
        if (!stores.extras().authorTags.items().empty())
            benchmark::DoNotOptimize(pages.tagsCall());
        benchmark::DoNotOptimize(document.Insertions().size());
    }
    state.SetLabel(state.range(0) ? "200 words, 500 tags; target <= 1.10 x without" : "deny list alone");
}
BENCHMARK(BM_CommentPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CollectDeniedArticles(benchmark::State &state)
{
    KestrovaStores stores;
    for (const DenyListEntry &entry : Stores().denyList())
        stores.AddDenied(entry);
    for (int b = 0; b < 50; ++b) {
        for (int i = 0; i < kBoardArticleLimit; ++i)
            stores.RememberBoardArticle(QStringLiteral("D%1").arg(b), {i, Code(i * 3), QStringLiteral("제목 %1").arg(i)});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CollectDeniedArticles(stores, QStringLiteral("D49")));
}
BENCHMARK(BM_CollectDeniedArticles)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrova::filter

BENCHMARK_MAIN();
