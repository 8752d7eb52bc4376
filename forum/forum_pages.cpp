// The forum's pages and the markers the program finds in them.
//
// The program reads these pages in two forms. The list-page rewrite and the
// background fetch thread read the raw markup written here (lower-case tags,
// "</a>"). The other scans read the page as the browser serialises it: tag
// names in upper case ("</A>", "<DD class=Cmt_body>"), simple attribute values
// unquoted, links made absolute, and '&' inside attribute values written as
// "&amp;". One raw row must satisfy both, so links are written like this:
//
//   <li class="n1 first"><span class="num">100300</span> <span class="subject"><a
//   href="read?bbsId=D003&articleId=100300&pageNo=1">TITLE</a></span>... <a
//   href="http://tolva.localhost:PORT/profile/list?key=CODE&group_id=1">NAME</a>
//
// - "read?bbsId" stands in the relative href, which the rewrite turns into
//   "{BoardServerUrl}gaia/do/debate/read?bbsId" and the browser into an
//   absolute URL on the page's host; either contains ForumHost +
//   "/gaia/do/debate/read" (the board server's name ends with the forum's).
// - href is the link's last attribute, so '">' ends the address and the title
//   follows it directly (rewrite: '">' after the link; board scan: the id runs
//   from "articleId=" to the closing '"', and atoi stops at the "&amp;" of the
//   pageNo key behind it; list filter: the id runs to the next '&', which the
//   serialised "&amp;" still provides).
// - The author's profile link comes after the title in the same row, always
//   absolute on the forum host with a raw "&group_id": the rewrite reads the
//   code from "key=" to "&group_id"; the serialised "&amp;group_id" still ends
//   the code at '&' for the filters ("list?key=" ... '&').
// - The first row's class has two words, so the serialised tag keeps its quotes
//   and starts 'LI class="n1' (the board scan's start); other rows are "nK".
// - Each row shows its article number as text before its title; dates and
//   counts never hold six digits in a row, so the number search finds its row.
// - Titles and comments are written escaped ('&', '"', '<', '>' as entities,
//   a no-break space in a comment as "&nbsp;"); a comment's lines are
//   separated by "<br>" and a line feed.
// Article pages: the author's link is the page's first profile link; three
// iframes follow the body, the third being the comment list of the same
// article on the same host; the board's list (the page holding the article)
// comes last. Comment lists: per comment the author's absolute profile link,
// then <dd class="Cmt_body">TEXT<span class="cmt_date">. Best-article pages: rows
// <td class="gLno">ID</td> (the fetch thread steps six characters past "gLno"),
// then the title link and the author's link and name, behind "게시판 리스트".
// Exchange blocks are written on one line with "<br>" between codes, or as an
// editor writes them ("<br />" and a line feed, blanks, a line of words).
// After a login the forum sends the reader to the list by a refresh; an old
// board address ("/bbs?bbsId=") by a 302 answer.
//
// Around every page's content stand the furniture of page_shell.h: the head's
// stylesheet and script, a header (logo, login links, the board menu with
// root-relative links, the login box the script fills from "memberState"),
// and a footer. None of it holds what a scan looks for: no profile link, no
// "read?bbsId", "key=", "gLno", "게시판 리스트", "Kestrova" or "isAutoPlay", no
// element of class "n1", no six digits in a row, no 'a href="list' (the menu's
// links are root-relative). The paging links and the page form follow the
// rows; the first link of the paging on page 1 is page 2.
#include "forum_pages.h"

#include <algorithm>
#include <climits>

#include "forum_data.h"
#include "html_text.h"
#include "page_shell.h"
#include "post_edits.h"
#include "session_store.h"
#include "site_assets.h"
#include "site_pictures.h"

namespace tolva {
namespace {

constexpr std::string_view kDebatePath = "/gaia/do/debate/";

struct Context {
    const PageRequest &request;
    SessionStore &sessions;
    PostEdits &edits;
    const ForumData &data = ForumData::instance();
    std::string forumBase;  // "http://tolva.localhost:PORT"
    std::string portalBase; // "http://portal.localhost:PORT"
    std::string liveBase;   // "http://live.localhost:PORT"
    std::optional<std::string> sessionId;
    std::optional<std::string> user;

    Context(const PageRequest &r, SessionStore &s, PostEdits &e)
        : request(r)
        , sessions(s)
        , edits(e)
        , forumBase(hosts::Base(hosts::kForum, r.port))
        , portalBase(hosts::Base(hosts::kPortal, r.port))
        , liveBase(hosts::Base(hosts::kLive, r.port))
        , sessionId(CookieValue(r.cookies, kSessionCookie))
    {
        if (sessionId)
            user = sessions.user(*sessionId);
    }
};

std::string ProfileUrl(const Context &ctx, const Author &author)
{
    return ctx.forumBase + "/profile/list?key=" + author.code + "&group_id=1";
}

std::string ReadHref(std::string_view boardId, int articleId, int pageNo)
{
    return "read?bbsId=" + std::string(boardId) + "&articleId=" + std::to_string(articleId) + "&pageNo="
        + std::to_string(pageNo);
}

std::string TopBar(const Context &ctx)
{
    // Absolute links: a rewritten list page is shown from a local file.
    std::string html = "<div id=\"gnb\"><a href=\"" + ctx.portalBase + "/\">포털 홈</a> | <a href=\"" + ctx.forumBase
        + "/\">토론 홈</a> | ";
    if (ctx.user)
        html += "<span class=\"login_state\">" + Escape(*ctx.user) + "님 로그인 중</span> <a href=\"" + ctx.forumBase
            + "/logout\">로그아웃</a>";
    else
        html += "<a href=\"" + ctx.forumBase + "/login\">로그인</a>";
    return html + "</div>\n";
}

// The header's board menu (the board on show marked "on", the live boards
// flagged with new posts, the archive not) and the login box the site script fills.
std::string BoardMenu(const Context &ctx, const Board *current)
{
    std::string html = "<ul id=\"lnb\">\n";
    for (const Board &b : ctx.data.boards()) {
        html += &b == current ? "<li class=\"on\">" : "<li>";
        html += "<a href=\"" + std::string(kDebatePath) + "list?bbsId=" + b.id + "\">" + Escape(b.name) + "</a>";
        if (b.drawnCount == 0)
            html += " <img src=\"" + std::string(kNewIconPath) + "\" width=\"10\" height=\"10\" alt=\"새 글\">";
        html += "</li>\n";
    }
    return html + "</ul>\n<span id=\"memberState\" class=\"member_state\" data-state=\"loading\">로그인 확인 중</span>\n";
}

std::string ForumFooter(const Context &ctx)
{
    return Footer("<p class=\"family\"><a href=\"" + ctx.portalBase + "/\"><img src=\"" + ctx.portalBase
                  + std::string(kPortalLogoPath) + "\" width=\"" + std::to_string(pictures::kPortalBadgeWidth)
                  + "\" height=\"" + std::to_string(pictures::kPortalBadgeHeight) + "\" alt=\"포털\"></a></p>\n");
}

std::string Page(const Context &ctx, std::string_view title, std::string_view body, const Board *current = nullptr)
{
    return Shell(title, body, {ForumLogo() + TopBar(ctx) + BoardMenu(ctx, current), ForumFooter(ctx), {}});
}

// A document shown in a frame of an article page.
std::string FramePage(std::string_view title, std::string_view body)
{
    return Shell(title, body, {{}, {}, "frame"});
}

std::optional<int> IntParam(const PageRequest &r, std::string_view key)
{
    const auto v = ParseInteger(r.param(key), 0, INT_MAX);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// The query keys a list address carries besides its board and page: the
// subject search and a page size other than the usual.
struct ListQuery {
    std::string subject;
    int pageSize = ForumData::kRowsPerPage;
};

std::string ListHref(const Board &board, int pageNo, const ListQuery &query)
{
    std::string href = "list?bbsId=" + board.id + "&pageNo=" + std::to_string(pageNo);
    if (!query.subject.empty())
        href += "&sortKey=depth&searchKey=subject&searchValue=" + FormEncode(query.subject);
    if (query.pageSize != ForumData::kRowsPerPage)
        href += "&pageSize=" + std::to_string(query.pageSize);
    return href;
}

// A link to another page of the list; 'a href="list' leads, as the rewrite
// of a list page expects of every list link.
std::string PageLink(const Board &board, int pageNo, const ListQuery &query, std::string_view cssClass,
                     std::string_view text)
{
    std::string html = "<a href=\"" + ListHref(board, pageNo, query) + "\"";
    if (!cssClass.empty())
        html += " class=\"" + std::string(cssClass) + "\"";
    return html + ">" + std::string(text) + "</a> ";
}

// The paging links of a list, ten page numbers at a time with the way to the
// first, the previous ten, the next ten and the last page; then the page form
// the site script's goPage(n) sends (it works without the script too).
std::string Paging(const Board &board, int pageNo, int pages, const ListQuery &query)
{
    constexpr int kPagesPerBlock = 10;
    const int first = (pageNo - 1) / kPagesPerBlock * kPagesPerBlock + 1;
    const int last = std::min(pages, first + kPagesPerBlock - 1);
    std::string html = "<div class=\"paging\">";
    if (first > 1)
        html += PageLink(board, 1, query, "first", "처음") + PageLink(board, first - 1, query, "prev", "이전");
    for (int p = first; p <= last; ++p)
        html += p == pageNo ? "<strong>" + std::to_string(p) + "</strong> " : PageLink(board, p, query, {}, std::to_string(p));
    if (last < pages)
        html += PageLink(board, last + 1, query, "next", "다음") + PageLink(board, pages, query, "last", "끝");
    html += "</div>\n<form name=\"pageForm\" method=\"get\" action=\"list\" class=\"page_jump\" "
            "onsubmit=\"return goPage(this.pageNo.value)\">\n<input type=\"hidden\" name=\"bbsId\" value=\""
        + Escape(board.id) + "\">\n";
    if (!query.subject.empty())
        html += "<input type=\"hidden\" name=\"sortKey\" value=\"depth\">\n<input type=\"hidden\" name=\"searchKey\" "
                "value=\"subject\">\n<input type=\"hidden\" name=\"searchValue\" value=\"" + Escape(query.subject) + "\">\n";
    if (query.pageSize != ForumData::kRowsPerPage)
        html += "<input type=\"hidden\" name=\"pageSize\" value=\"" + std::to_string(query.pageSize) + "\">\n";
    return html + "<input type=\"text\" name=\"pageNo\" value=\"" + std::to_string(pageNo) + "\" size=\"5\" title=\"쪽 번호\"> / "
        + std::to_string(pages) + "쪽 <input type=\"submit\" value=\"이동\">\n</form>\n";
}

// The search form, "게시판 리스트", one page of rows, the paging and the
// write link: the board list of list pages and article pages alike.
std::string BoardListSection(const Context &ctx, const Board &board, const ForumData::ListPage &page,
                             const ListQuery &query)
{
    std::string html;
    html += "<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\" >\n"
            "<input type=\"hidden\" name=\"bbsId\" value=\"" + Escape(board.id) + "\">\n"
            "<input type=\"hidden\" name=\"sortKey\" value=\"depth\">\n"
            "<select name=\"searchKey\"><option value=\"subject\" selected>제목</option></select>\n"
            "<input type=\"text\" name=\"searchValue\" value=\"" + Escape(query.subject) + "\">\n"
            "<input type=\"submit\" value=\"검색\">\n</form>\n";
    html += "<h3 class=\"list_title\">게시판 리스트</h3>\n<ul class=\"article_list\">\n";
    html.reserve(html.size() + page.rows.size() * 360);
    int n = 0;
    for (const ListedArticle &a : page.rows) {
        ++n;
        const Author &author = ctx.data.authors().at(static_cast<size_t>(a.author));
        html += n == 1 ? "<li class=\"n1 first\">" : "<li class=\"n" + std::to_string(n) + "\">";
        html += "<span class=\"num\">" + std::to_string(a.id) + "</span> <span class=\"subject\"><a href=\""
            + ReadHref(board.id, a.id, page.pageNo) + "\">" + Escape(a.title) + "</a></span>";
        if (a.comments > 0)
            html += "<span class=\"cmt\">[" + std::to_string(a.comments) + "]</span>";
        html += " <span class=\"writer\"><a href=\"" + ProfileUrl(ctx, author) + "\">" + Escape(author.name)
            + "</a></span> <span class=\"date\">" + a.time.substr(0, 10) + "</span> <span class=\"hit\">"
            + std::to_string(a.views) + "</span></li>\n";
    }
    if (page.rows.empty())
        html += "<li class=\"empty\">검색 결과가 없습니다.</li>\n";
    html += "</ul>\n" + Paging(board, page.pageNo, page.pageCount, query);
    html += "<div class=\"btns\"><a href=\"write?bbsId=" + board.id + "\">글쓰기</a></div>\n";
    return html;
}

const Board *BoardParam(const Context &ctx)
{
    return ctx.data.board(ctx.request.param("bbsId"));
}

std::shared_ptr<const Article> ArticleParam(const Context &ctx)
{
    const auto id = IntParam(ctx.request, "articleId");
    return id ? ctx.data.findArticle(ctx.request.param("bbsId"), *id) : nullptr;
}

// The subject filter of a list request ("searchKey=subject&searchValue=...").
std::string SubjectFilter(const PageRequest &r)
{
    const std::string key = r.param("searchKey");
    if (!key.empty() && key != "subject")
        return {};
    std::string value = r.param("searchValue");
    if (value.size() > 200 || !Utf8Length(value))
        return {};
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    while (!value.empty() && value.front() == ' ')
        value.erase(0, 1);
    return value;
}

// The rows a list request asks for ("pageSize=N"): the usual 20 when the key
// is missing or not a positive number, at most ForumData::kMaxPageSize.
int PageSizeParam(const PageRequest &r)
{
    const std::string text = r.param("pageSize");
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return ForumData::kRowsPerPage;
    const auto value = ParseInteger(text.substr(0, 9), 0, INT_MAX); // nine digits: beyond the cap anyway
    if (!value || *value == 0)
        return ForumData::kRowsPerPage;
    return static_cast<int>(std::min<long>(*value, ForumData::kMaxPageSize));
}

PageResponse ListPage(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    if (!board)
        return ErrorResponse(404, "없는 게시판입니다.");
    const ListQuery query{SubjectFilter(ctx.request), PageSizeParam(ctx.request)};
    const ForumData::ListPage page =
        ctx.data.listPage(*board, IntParam(ctx.request, "pageNo").value_or(1), query.pageSize, query.subject);
    std::string body = "<h2 class=\"board_name\">" + Escape(board->name) + "</h2>\n<div class=\"board_info\">총 "
        + std::to_string(page.total) + "개의 글</div>\n";
    body += BoardListSection(ctx, *board, page, query);
    return {200, Page(ctx, board->name + " - Tolva 토론", body, board), {}};
}

std::string ExchangeBlock(const std::vector<std::string> &lines, bool withEnd)
{
    std::string html = "<p class=\"exchange\">KestrovaDenyListStart<br>";
    for (const std::string &line : lines)
        html += Escape(line) + "<br>";
    if (withEnd)
        html += "KestrovaDenyListEnd";
    return html + "</p>\n";
}

// A block as a post editor writes it: "<br />" and a line feed after every line.
std::string EditorExchangeBlock(const std::vector<std::string> &lines)
{
    std::string html = "<p class=\"exchange\">KestrovaDenyListStart<br />\n";
    for (const std::string &line : lines)
        html += Escape(line) + "<br />\n";
    return html + "KestrovaDenyListEnd</p>\n";
}

// A comment as the forum shows it: escaped, a no-break space as "&nbsp;",
// each line break as "<br>" and a line feed.
std::string CommentHtml(const std::string &text)
{
    std::string html;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        std::string line = Escape(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        for (size_t at = line.find("\xC2\xA0"); at != std::string::npos; at = line.find("\xC2\xA0", at + 6))
            line.replace(at, 2, "&nbsp;");
        html += line;
        if (end == std::string::npos)
            return html;
        html += "<br>\n";
        from = end + 1;
    }
}

std::string BroadcastParagraph(const Context &ctx)
{
    return "<p class=\"broadcast\">Kestrova 사용자 공개 토론을 생중계합니다. <a href=\"" + ctx.liveBase
        + "/opentv/opentv_pop.asp?szBjId=tolvalive&amp;nBroadNo=2405&amp;nWidth=" + std::to_string(ids::kPlayerWidth)
        + "&amp;nHeight=" + std::to_string(ids::kPlayerHeight) + "&amp;isAutoPlay=1\" target=\"_blank\">방송보기</a></p>\n";
}

// A post that got markup and a script past the forum's filter: it frames an
// author's profile out of sight and pretends, with events of its own, that
// the frame (and the page) just loaded; then it reloads the agree frame.
std::string ForgedEventsBlock(const Context &ctx)
{
    const Author &target = ctx.data.authors().at(ids::kForgedEventsTarget);
    return "<p>프로필 사진을 바꿨습니다. 새 별명은 <em>가짜 이름</em> 입니다.</p>\n"
           "<iframe class=\"profile_peek\" sandbox src=\"" + ProfileUrl(ctx, target)
        + "\" width=\"1\" height=\"1\" frameborder=\"0\"></iframe>\n"
          "<script>addEventListener('load', function () { setTimeout(function () {\n"
          "  document.querySelector('iframe.profile_peek').dispatchEvent(new Event('load'));\n"
          "  window.dispatchEvent(new PageTransitionEvent('pageshow'));\n"
          "  var agree = document.querySelector('iframe.agree_frame');\n"
          "  agree.src = agree.src + '&again=1';\n"
          "}, 100); });</script>\n";
}

std::string FeatureBlock(const Context &ctx, const Article &a)
{
    switch (a.feature) {
    case ArticleFeature::DenyList:
        return "<p>제 차단 리스트입니다. 필요하신 분은 가져가세요.</p>\n" + ExchangeBlock(a.denyListLines, true);
    case ArticleFeature::DenyListMessy:
        return "<p>여러 사람 목록을 합치다 보니 중복과 빈 줄이 섞였습니다.</p>\n" + ExchangeBlock(a.denyListLines, true);
    case ArticleFeature::DenyListReversed:
        return "<p>목록은 KestrovaDenyListEnd 로 끝난다고 들었는데, 아래처럼 쓰면 되나요?</p>\n"
            + ExchangeBlock(a.denyListLines, false) + BroadcastParagraph(ctx);
    case ArticleFeature::DenyListPosted:
        return "<p>그동안 모은 차단 목록을 올립니다.</p>\n" + EditorExchangeBlock(a.denyListLines);
    case ArticleFeature::Broadcast:
        return BroadcastParagraph(ctx);
    case ArticleFeature::ForgedEvents:
        return ForgedEventsBlock(ctx);
    case ArticleFeature::None:
    case ArticleFeature::LongPreamble:
        break;
    }
    return {};
}

PageResponse ArticlePage(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    const std::shared_ptr<const Article> a = ArticleParam(ctx);
    if (!board || !a)
        return ErrorResponse(404, "존재하지 않는 글입니다.");
    const Author &author = ctx.data.authorOf(*a);
    const std::string frameQuery = "?bbsId=" + board->id + "&articleId=" + std::to_string(a->id);
    std::string body;
    if (a->feature == ArticleFeature::LongPreamble)
        body += LongNotice();
    body += "<div class=\"article_view\">\n<h2 class=\"subject\">" + Escape(a->title) + "</h2>\n";
    body += "<div class=\"writer_info\"><a href=\"" + ProfileUrl(ctx, author) + "\">" + Escape(author.name)
        + "</a> <span class=\"date\">" + a->time + "</span> <span class=\"hit\">조회 " + std::to_string(a->views)
        + "</span> <span class=\"agree\">추천 " + std::to_string(a->agrees) + "</span></div>\n";
    body += "<div class=\"article_body\">\n";
    if (const std::optional<std::string> edited = ctx.edits.body(board->id, a->id)) {
        body += "<p>" + CommentHtml(*edited) + "</p>\n<p class=\"edited\">(수정됨)</p>\n";
    } else {
        for (const std::string &p : a->paragraphs)
            body += "<p>" + Escape(p) + "</p>\n";
        body += FeatureBlock(ctx, *a);
    }
    body += "</div>\n";
    body += "<iframe class=\"agree_frame\" src=\"agreeInfo" + frameQuery
        + "\" width=\"300\" height=\"40\" frameborder=\"0\"></iframe>\n";
    body += "<iframe class=\"share_frame\" src=\"shareBox" + frameQuery
        + "\" width=\"300\" height=\"40\" frameborder=\"0\"></iframe>\n";
    body += "<iframe class=\"comment_frame\" name=\"commentFrame\" src=\"commentList" + frameQuery
        + "\" width=\"100%\" height=\"600\" frameborder=\"0\"></iframe>\n</div>\n";
    body += BoardListSection(ctx, *board, ctx.data.listPage(*board, ctx.data.pageOf(*board, a->id)), {});
    return {200, Page(ctx, a->title + " : " + board->name, body, board), {}};
}

// The writer's edit of an article: a form, and on POST the new body ("content",
// line breaks kept) in place of the old one. Only the logged-in writer may edit.
PageResponse ModifyPage(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    const std::shared_ptr<const Article> a = ArticleParam(ctx);
    if (!board || !a)
        return ErrorResponse(404, "존재하지 않는 글입니다.");
    if (!ctx.user)
        return ErrorResponse(403, "글을 고치려면 로그인하세요.");
    if (*ctx.user != ctx.data.authorOf(*a).name)
        return ErrorResponse(403, "자기 글만 고칠 수 있습니다.");
    const std::string read = ReadHref(board->id, a->id, ctx.data.pageOf(*board, a->id));
    if (ctx.request.method == "POST") {
        std::string content = ctx.request.param("content");
        if (content.size() > PostEdits::kMaxBodyBytes)
            return ErrorResponse(413, "글이 너무 깁니다.");
        // Browsers send a textarea's line breaks as CR LF.
        for (size_t at = content.find("\r\n"); at != std::string::npos; at = content.find("\r\n", at))
            content.erase(at, 1);
        ctx.edits.set(board->id, a->id, std::move(content));
        return {200, Page(ctx, "글 수정", "<p class=\"notice\">수정되었습니다.</p>\n<p><a href=\"" + read
                                             + "\">글로 돌아가기</a></p>\n"), {}};
    }
    const std::string query = "?bbsId=" + board->id + "&amp;articleId=" + std::to_string(a->id);
    const std::string body = "<h2>" + Escape(a->title) + " 수정</h2>\n<form method=\"post\" action=\"modify" + query
        + "\">\n<p><textarea name=\"content\" rows=\"10\" cols=\"60\"></textarea></p>\n"
          "<p><input type=\"submit\" value=\"수정\"></p>\n</form>\n";
    return {200, Page(ctx, "글 수정", body), {}};
}

PageResponse CommentListPage(const Context &ctx)
{
    const std::shared_ptr<const Article> a = ArticleParam(ctx);
    if (!a)
        return ErrorResponse(404, "존재하지 않는 글입니다.");
    // The icon's path is relative, as the forum's older pages write them.
    std::string body = "<div class=\"cmt_head\"><img src=\"../../.." + std::string(kReplyIconPath)
        + "\" width=\"11\" height=\"7\" alt=\"\"> 댓글 <strong>" + std::to_string(a->comments.size()) + "</strong>개</div>\n";
    body += "<dl class=\"cmt_list\">\n";
    for (const Comment &c : a->comments) {
        const Author &author = ctx.data.authors().at(static_cast<size_t>(c.author));
        body += "<dt class=\"cmt_writer\"><a href=\"" + ProfileUrl(ctx, author) + "\" target=\"_top\">"
            + Escape(author.name) + "</a></dt>\n<dd class=\"Cmt_body\">" + CommentHtml(c.text) + "<span class=\"cmt_date\">"
            + c.time + "</span></dd>\n";
    }
    body += "</dl>\n";
    if (a->comments.empty())
        body += "<p class=\"cmt_none\">등록된 댓글이 없습니다.</p>\n";
    return {200, FramePage("댓글", body), {}};
}

PageResponse AgreeInfoPage(const Context &ctx)
{
    const std::shared_ptr<const Article> a = ArticleParam(ctx);
    if (!a)
        return ErrorResponse(404, "존재하지 않는 글입니다.");
    return {200, FramePage("추천", "<div class=\"agree\">추천 <strong>" + std::to_string(a->agrees) + "</strong></div>\n"), {}};
}

PageResponse ShareBoxPage(const Context &ctx)
{
    if (!ArticleParam(ctx))
        return ErrorResponse(404, "존재하지 않는 글입니다.");
    return {200, FramePage("공유", "<div class=\"share\">이 글을 친구에게 알려 주세요.</div>\n"), {}};
}

PageResponse BestContentPage(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    if (!board)
        return ErrorResponse(404, "없는 게시판입니다.");
    std::string body = "<h2 class=\"best_title\">" + Escape(board->name) + " 추천 베스트</h2>\n";
    body += "<h3 class=\"list_title\">게시판 리스트</h3>\n<table class=\"best_list\">\n";
    body += "<thead><tr><th class=\"hLno\">번호</th><th>제목</th><th>글쓴이</th><th>추천</th></tr></thead>\n<tbody>\n";
    for (const ListedArticle &a : ctx.data.bestRows(*board)) {
        const Author &author = ctx.data.authors().at(static_cast<size_t>(a.author));
        body += "<tr><td class=\"gLno\">" + std::to_string(a.id) + "</td><td class=\"gLsubject\"><a href=\""
            + ReadHref(board->id, a.id, ctx.data.pageOf(*board, a.id)) + "\">" + Escape(a.title)
            + "</a></td><td class=\"gLwriter\"><a href=\"" + ProfileUrl(ctx, author) + "\">" + Escape(author.name)
            + "</a></td><td class=\"gLagree\">" + std::to_string(a.agrees) + "</td></tr>\n";
    }
    body += "</tbody>\n</table>\n";
    return {200, Page(ctx, board->name + " 추천 베스트", body, board), {}};
}

PageResponse ProfilePage(const Context &ctx)
{
    const Author *author = ctx.data.authorByCode(ctx.request.param("key"));
    if (!author)
        return ErrorResponse(404, "없는 회원입니다.");
    const int written = ctx.data.articleCountOf(static_cast<int>(author - ctx.data.authors().data()));
    std::string body = "<h2 class=\"profile_title\">프로필</h2>\n<div class=\"profile\"><em>" + Escape(author->name)
        + "</em> <span class=\"code\">(" + author->code + ")</span>\n<p>가입일 " + author->joined + "</p>\n<p>쓴 글 "
        + std::to_string(written) + "개</p></div>\n";
    return {200, Page(ctx, author->name + "님의 프로필", body), {}};
}

PageResponse WritePage(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    if (!board)
        return ErrorResponse(404, "없는 게시판입니다.");
    if (ctx.request.method == "POST") {
        const std::string body = "<p class=\"notice\">데모 포럼에서는 글이 저장되지 않습니다.</p>\n<p><a href=\""
            + ListHref(*board, 1, {}) + "\">목록으로</a></p>\n";
        return {200, Page(ctx, "글쓰기", body, board), {}};
    }
    std::string body = "<h2>" + Escape(board->name) + " 글쓰기</h2>\n";
    if (!ctx.user)
        body += "<p class=\"notice\">글을 쓰려면 <a href=\"/login\">로그인</a>하세요.</p>\n";
    body += "<form method=\"post\" action=\"write?bbsId=" + board->id + "\">\n"
            "<p>제목 <input type=\"text\" name=\"subject\" maxlength=\"100\"></p>\n"
            "<p><textarea name=\"content\" rows=\"10\" cols=\"60\"></textarea></p>\n"
            "<p class=\"file\"><img src=\"" + std::string(kFileIconPath) + "\" width=\"12\" height=\"12\" alt=\"\">파일 첨부 "
            "<input type=\"file\" name=\"attach\"></p>\n"
            "<p><input type=\"submit\" value=\"등록\"></p>\n</form>\n";
    return {200, Page(ctx, "글쓰기", body, board), {}};
}

std::string CookieHeader(std::string_view value, bool expire)
{
    std::string h = std::string(kSessionCookie) + "=" + std::string(value) + "; Path=/; Domain="
        + std::string(hosts::kForum) + "; HttpOnly";
    if (expire)
        h += "; Max-Age=0";
    return h;
}

PageResponse LoginPage(const Context &ctx)
{
    static const std::string kForm = "<form method=\"post\" action=\"/login\">\n<p>아이디 <input type=\"text\" "
                                     "name=\"user\" maxlength=\"20\"> <input type=\"submit\" value=\"로그인\"></p>\n</form>\n";
    const std::string user = ctx.request.param("user");
    if (!ctx.request.hasParam("user"))
        return {200, Page(ctx, "로그인", "<h2>로그인</h2>\n" + kForm), {}};
    const auto length = Utf8Length(user);
    const bool printable = std::none_of(user.begin(), user.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!length || *length == 0 || *length > 20 || !printable)
        return ErrorResponse(400, "아이디는 1자에서 20자까지 쓸 수 있습니다.");
    const std::string id = ctx.sessions.open(user);
    Context welcomed = ctx; // the header already greets the new session's user
    welcomed.user = user;
    PageResponse r;
    // The forum then takes the reader to the free-debate list by a refresh.
    const std::string list = "/gaia/do/debate/list?bbsId=" + std::string(ids::kFreeBoard);
    r.body = Page(welcomed, "로그인", "<meta http-equiv=\"refresh\" content=\"1; url=" + list + "\">\n<p class=\"welcome\">"
                                 + Escape(user) + "님 환영합니다.</p>\n<p><a href=\"" + list
                                 + "\">자유토론으로</a></p>\n");
    r.headers.emplace_back("Set-Cookie", CookieHeader(id, false));
    return r;
}

PageResponse LogoutPage(const Context &ctx)
{
    if (ctx.sessionId)
        ctx.sessions.close(*ctx.sessionId);
    Context out = ctx;
    out.user.reset();
    PageResponse r;
    r.body = Page(out, "로그아웃", "<p>로그아웃 되었습니다.</p>\n<p><a href=\"/\">토론 홈</a></p>\n");
    r.headers.emplace_back("Set-Cookie", CookieHeader("", true));
    return r;
}

// The board addresses of the forum's old software ("/bbs?bbsId=D003") answer
// with a redirect to the board's list page.
PageResponse OldBoardAddress(const Context &ctx)
{
    const Board *board = BoardParam(ctx);
    if (!board)
        return ErrorResponse(404, "없는 게시판입니다.");
    PageResponse r;
    r.status = 302;
    const std::string list = "/gaia/do/debate/list?bbsId=" + board->id;
    r.body = Page(ctx, "이동", "<p><a href=\"" + list + "\">" + Escape(board->name) + "</a>(으)로 이동합니다.</p>\n");
    r.headers.emplace_back("Location", list);
    return r;
}

// What the site script asks on every forum page: who the session cookie
// belongs to, or "손님" (a guest).
PageResponse MemberStatePage(const Context &ctx)
{
    PageResponse r;
    r.contentType = "application/json; charset=utf-8";
    r.headers.emplace_back("Cache-Control", "no-store");
    r.body = std::string("{\"login\":") + (ctx.user ? "true" : "false") + ",\"name\":" + JsonQuote(ctx.user ? *ctx.user : "손님")
        + "}";
    return r;
}

PageResponse FrontPage(const Context &ctx)
{
    std::string body = "<h2 class=\"front_title\">Tolva 토론</h2>\n<ul class=\"boards\">\n";
    for (const Board &b : ctx.data.boards()) {
        body += "<li><a href=\"/gaia/do/debate/list?bbsId=" + b.id + "\">" + Escape(b.name)
            + "</a> <a class=\"best\" href=\"/gaia/do/debate/agreeBasedBestArticleContent?bbsId=" + b.id
            + "\">추천 베스트</a></li>\n";
    }
    body += "</ul>\n";
    return {200, Page(ctx, "Tolva 토론", body), {}};
}

} // namespace

const std::string &LongNotice()
{
    static const std::string notice = [] {
        static constexpr std::string_view kRules[] = {
            "토론 게시판은 서로 다른 생각을 나누는 곳입니다. 상대의 의견을 존중해 주세요.",
            "욕설과 비방, 특정 집단에 대한 혐오 표현은 경고 없이 삭제됩니다.",
            "같은 내용의 글을 여러 번 올리는 행위는 도배로 간주합니다.",
            "기사를 옮길 때에는 출처를 밝히고 전문 대신 요약과 링크를 올려 주세요.",
            "개인정보가 담긴 글은 작성자 본인이라도 게시할 수 없습니다.",
            "광고와 홍보 목적의 글은 운영 원칙에 따라 처리됩니다.",
            "신고가 누적된 글은 검토가 끝날 때까지 임시로 가려집니다.",
            "운영 원칙은 토론 환경에 맞추어 바뀔 수 있으며 바뀐 내용은 이 공지로 알립니다.",
        };
        std::string html = "<div class=\"notice\">\n<h4>토론 게시판 이용 안내</h4>\n<ol>\n";
        int n = 0;
        while (html.size() < static_cast<size_t>(ids::kFetchByteLimit) + 2048) {
            const std::string_view rule = kRules[n % std::size(kRules)];
            html += "<li>제" + std::to_string(++n) + "조 " + std::string(rule) + "</li>\n";
        }
        return html + "</ol>\n</div>\n";
    }();
    return notice;
}

PageResponse ForumPage(const PageRequest &request, SessionStore &sessions, PostEdits &edits)
{
    const Context ctx(request, sessions, edits);
    const std::string &path = request.path;
    if (path == "/")
        return FrontPage(ctx);
    if (path == "/login")
        return LoginPage(ctx);
    if (path == "/logout")
        return LogoutPage(ctx);
    if (path == "/profile/list")
        return ProfilePage(ctx);
    if (path == "/bbs")
        return OldBoardAddress(ctx);
    if (path.compare(0, kDebatePath.size(), kDebatePath) == 0) {
        const std::string_view page = std::string_view(path).substr(kDebatePath.size());
        if (page == "write")
            return WritePage(ctx);
        if (page == "modify")
            return ModifyPage(ctx);
        if (request.method == "POST")
            return ErrorResponse(405, "허용되지 않는 요청입니다.");
        if (page == "list")
            return ListPage(ctx);
        if (page == "read")
            return ArticlePage(ctx);
        if (page == "commentList")
            return CommentListPage(ctx);
        if (page == "agreeBasedBestArticleContent")
            return BestContentPage(ctx);
        if (page == "agreeInfo")
            return AgreeInfoPage(ctx);
        if (page == "shareBox")
            return ShareBoxPage(ctx);
        if (page == "memberState")
            return MemberStatePage(ctx);
    }
    return ErrorResponse(404, "페이지를 찾을 수 없습니다.");
}

} // namespace tolva
