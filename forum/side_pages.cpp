/*
 * Answers the pages of the sites around the forum, with one entry point per host. PortalPage,
 * MakerPage and LivePage each dispatch on the request path and fall back to a 404 error page.
 * Every absolute link is built with hosts::Base on the port the request came in on, so links
 * between hosts work on whatever port the server runs. Portal pages carry the portal's header; the
 * maker and player pages use the pop-up chrome, with no header or footer.
 */
#include "side_pages.h"

#include <algorithm>
#include <climits>

#include "forum_data.h"
#include "html_text.h"
#include "page_shell.h"

namespace tolva {
namespace {

constexpr int kRecomRowsPerPage = 15;

// The portal's own header: its badge and its sections.
PageChrome PortalChrome(const PageRequest &r)
{
    const std::string portal = hosts::Base(hosts::kPortal, r.port);
    // The header puts the portal's badge beside links back to the forum and to the news page on
    // the portal host; the footer is the common one.
    return {PortalLogo() + "<div id=\"gnb\"><a href=\"" + hosts::Base(hosts::kForum, r.port) + "/\">토론</a> | <a href=\""
                + portal + std::string(kNewsPath) + "?blogid=0Kestrova&amp;CATEGORYID=16&amp;dispkind=B2201\">블로그</a></div>\n",
            Footer(), {}};
}

// Pages shown in small windows of their own: no header, no footer.
const PageChrome kPopup{{}, {}, "popup"};

PageResponse PortalHome(const PageRequest &r)
{
    const ForumData &data = ForumData::instance();
    const std::string forum = hosts::Base(hosts::kForum, r.port);
    std::string body = "<h1>포털</h1>\n<h2>토론</h2>\n<ul class=\"debate\">\n<li><a href=\"" + forum
        + "/\">Tolva 토론 홈</a></li>\n";
    // Writes one link per board, in the order boards() returns them, each to the forum's list page
    // by board id; board names are escaped.
    for (const Board &b : data.boards())
        body += "<li><a href=\"" + forum + "/gaia/do/debate/list?bbsId=" + b.id + "\">" + Escape(b.name) + "</a></li>\n";
    body += "</ul>\n<h2>블로그</h2>\n<ul class=\"blog\">\n<li><a href=\"" + hosts::Base(hosts::kPortal, r.port)
        + std::string(kNewsPath) + "?blogid=0Kestrova&CATEGORYID=16&dispkind=B2201\">Kestrova 소식</a></li>\n</ul>\n";
    return {200, Shell("포털", body, PortalChrome(r)), {}};
}

PageResponse NewsPage(const PageRequest &r)
{
    // The news posts are fixed pairs of title and text, and both are escaped when written out.
    static constexpr std::pair<std::string_view, std::string_view> kPosts[] = {
        {"Kestrova 1.6 출시", "탭 브라우징과 차단 리스트 공유 기능을 다듬었습니다."},
        {"차단 리스트를 나누는 방법", "차단 리스트를 클립보드로 복사해 'Kestrova 차단 리스트' 제목으로 올려 주세요."},
        {"최신 추천 베스트 창 안내", "추천 베스트 목록을 작은 창으로 띄워 볼 수 있습니다."},
        {"방송보기 기능", "글에 방송 주소가 있으면 작은 플레이어 창으로 볼 수 있습니다."},
    };
    std::string body = "<h1>Kestrova 블로그</h1>\n<h2 class=\"category\">Kestrova 소식</h2>\n<div class=\"posts\">\n";
    for (const auto &[title, text] : kPosts)
        body += "<div class=\"post\"><h3>" + Escape(title) + "</h3>\n<p>" + Escape(text) + "</p></div>\n";
    body += "</div>\n";
    return {200, Shell("Kestrova 소식", body, PortalChrome(r)), {}};
}

} // namespace

PageResponse PortalPage(const PageRequest &request)
{
    if (request.path == "/")
        return PortalHome(request);
    if (request.path == kNewsPath)
        return NewsPage(request);
    return ErrorResponse(404, "페이지를 찾을 수 없습니다.");
}

PageResponse MakerPage(const PageRequest &r)
{
    if (r.path == "/")
        return {200, Shell("Kestrova", "<p><a href=\"" + std::string(kRecomPath) + "\">최신 추천 베스트</a></p>\n", kPopup), {}};
    if (r.path != kRecomPath)
        return ErrorResponse(404, "페이지를 찾을 수 없습니다.");
    const ForumData &data = ForumData::instance();
    const Board &board = *data.board(ids::kFreeBoard);
    const std::vector<const Article *> best = data.bestArticles(board);
    // Ceiling division with at least one page: 31 articles at 15 rows make 3 pages, and 0 articles
    // still make 1, so the list shows empty.
    const int pages = std::max<int>(1, (static_cast<int>(best.size()) + kRecomRowsPerPage - 1) / kRecomRowsPerPage);
    // When ParseInteger gives no value the page is 1, and any number is clamped into 1..pages, so
    // page=99 with 3 pages shows page 3.
    const int page = static_cast<int>(std::clamp<long>(ParseInteger(r.param("page"), 1, INT_MAX).value_or(1), 1, pages));
    const std::string boardServer = hosts::Base(hosts::kBoardServer, r.port);
    // The ordered list starts numbering at the first row's overall rank, which is 31 on page 3.
    std::string body = "<div class=\"recom\"><h4>최신 추천 베스트</h4>\n<ol start=\""
        + std::to_string((page - 1) * kRecomRowsPerPage + 1) + "\">\n";
    // Rows run from (page-1)*15 to page*15 and stop at the list's end, so page 3 of 31 articles
    // shows only index 30.
    for (int i = (page - 1) * kRecomRowsPerPage; i < std::min<int>(page * kRecomRowsPerPage, best.size()); ++i) {
        const Article &a = *best[static_cast<size_t>(i)];
        // Each link goes to the board-server host and carries the list page the article falls on,
        // via pageOf.
        body += "<li><a href=\"" + boardServer + "/gaia/do/debate/read?bbsId=" + board.id + "&articleId="
            + std::to_string(a.id) + "&pageNo=" + std::to_string(data.pageOf(board, a.id)) + "\">" + Escape(a.title)
            + "</a> <span class=\"agree\">" + std::to_string(a.agrees) + "</span></li>\n";
    }
    body += "</ol>\n<div class=\"recom_nav\">";
    // Previous and next links appear only when such a page exists; the refresh link reloads the
    // same page with refresh=1 added.
    if (page > 1)
        body += "<a href=\"" + std::string(kRecomPath) + "?page=" + std::to_string(page - 1) + "\">이전</a> ";
    if (page < pages)
        body += "<a href=\"" + std::string(kRecomPath) + "?page=" + std::to_string(page + 1) + "\">다음</a> ";
    body += "<a class=\"refresh\" href=\"" + std::string(kRecomPath) + "?page=" + std::to_string(page)
        + "&refresh=1\">새로고침</a></div></div>\n";
    return {200, Shell("최신 추천 베스트", body, kPopup), {}};
}

PageResponse LivePage(const PageRequest &r)
{
    if (r.path == "/") {
        // The player address is relative to the live host and takes its size from ids. It is
        // escaped when put into the href because it holds raw & separators.
        const std::string player = std::string(kPlayerPath) + "?szBjId=tolvalive&nBroadNo=2405&nWidth="
            + std::to_string(ids::kPlayerWidth) + "&nHeight=" + std::to_string(ids::kPlayerHeight) + "&isAutoPlay=1";
        return {200, Shell("생중계", "<h1>생중계</h1>\n<ul class=\"live\">\n<li><a href=\"" + Escape(player)
                                         + "\" target=\"_blank\">Tolva 공개 토론 생중계</a></li>\n</ul>\n",
                                   {{}, Footer(), {}}), {}};
    }
    if (r.path != kPlayerPath)
        return ErrorResponse(404, "페이지를 찾을 수 없습니다.");
    // Width and height are read with the bounds 0 and 4000 and become 0 when ParseInteger gives no
    // value; the same numbers set the box's size and its caption.
    const long width = ParseInteger(r.param("nWidth"), 0, 4000).value_or(0);
    const long height = ParseInteger(r.param("nHeight"), 0, 4000).value_or(0);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string body = "<div id=\"player\" style=\"width:" + std::to_string(width) + "px;height:" + std::to_string(height)
        + "px;background:#000;color:#fff\">방송 중 " + Escape(r.param("szBjId")) + " (" + size + ")</div>\n";
    return {200, Shell("방송 플레이어", body, kPopup), {}};
}

} // namespace tolva
