#pragma once
// The reads the program makes of forum pages that are not yet shared with the
// tests, restated over UTF-8 bytes, so the tests can prove the demo forum's
// markup carries what each read needs. The comment filter, the exchange block
// and the text a reader sees are checked through the program's own functions.
//
// Raw reads (the list-page rewrite, the fetch thread) take the markup as the
// server sends it. The other reads take the page as the browser serialises
// it; SerialiseLikeBrowser approximates that form (upper-case tag names,
// simple attribute values unquoted, links absolute, '&' in attribute values
// as "&amp;") for these tests. The real serialisation is checked by the
// rendering layer's own tests.
#include <optional>
#include <string>
#include <vector>

namespace forumtest {

struct CodedTitle {
    std::string title; // raw markup text between the link's '>' and its end tag
    std::string code;  // the author code read behind it
};

struct IdTitle {
    long id = 0;
    std::string title;
};

struct IdCode {
    long id = 0;
    std::string code;
};

// The list-page rewrite: the four link replacements, then up to 30 rows of
// article link, title, "</a>", "key=" code "&group_id".
std::string RewriteListLinks(const std::string &page, const std::string &boardServerUrl);
std::vector<CodedTitle> RewriteRows(const std::string &page, const std::string &boardServerUrl);

// The fetch thread on a best-article page: up to 50 entries of "gLno" ...
// "</td>" ... "articleId=" id "&" ... title "</a>" ... "key=" code "&" ... name.
std::vector<IdCode> FetchBestEntries(const std::string &page);
// The fetch thread on the first bytes of an article page: "profile/list" ... "key=" code "&".
std::optional<std::string> FetchAuthorCode(const std::string &pageHead);

// An approximation of the browser's serialisation of a page loaded from pageUrl.
std::string SerialiseLikeBrowser(const std::string &raw, const std::string &pageUrl);

// The board scan: behind the first 'LI class="n1', up to ten article links
// forumHost + "/gaia/do/debate/read", id from "articleId=" to '"', title to "</A>".
struct BoardRows {
    std::vector<IdTitle> rows;
    bool complete = false; // ten rows were read
};
BoardRows ScanBoardRows(const std::string &html, const std::string &forumHost);

// The list filter's collection, every row (no deny test): behind "게시판 리스트",
// "read?bbsId" ... "articleId=" id "&" ... ">" title "</A>" ... "list?key=" code "&".
struct ListRow {
    std::string idText;
    std::string title;
    std::string code;
};
std::vector<ListRow> FindListRows(const std::string &html);
// The best-page filter's collection: behind "게시판 리스트", "read?bbsId" ... ">"
// title "</A>" ... "list?key=" code "&".
std::vector<CodedTitle> FindBestTitles(const std::string &html);
// The article page's author: "key=" to "&" behind the first forumBaseUrl + "/profile/list".
std::optional<std::string> ArticleAuthorCode(const std::string &html, const std::string &forumBaseUrl);
// The profile name between "<EM>" and "</EM>" behind "프로필".
std::string ProfileName(const std::string &html);
// The broadcast player address, when "Kestrova", "방송보기", the prefix and
// "isAutoPlay" are all there: prefix .. twelve characters after "isAutoPlay".
std::optional<std::string> PlayerUrl(const std::string &html, const std::string &prefix);

// The raw bytes of one element's src/href attribute values in document order,
// for a tag name in lower case ("iframe" -> its src values).
std::vector<std::string> AttributeValues(const std::string &raw, const std::string &tag, const std::string &attribute);

} // namespace forumtest
