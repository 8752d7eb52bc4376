/*
 * Restates, as plain byte searches, how forum pages are scanned for rows, author codes, profile
 * names and player addresses, so the tests can run demo pages through the same reads. Each scan
 * moves a cursor forward with find, skips the fixed length of each marker, and stops at the first
 * missing marker or at a row cap, returning what it has collected so far. RewriteListLinks
 * prefixes board links before RewriteRows scans them. SerialiseLikeBrowser produces the
 * upper-case-tag, absolute-link form that the "</A>" scans search.
 */
#include "forum_scans.h"

#include <cctype>
#include <cstdlib>

namespace forumtest {
namespace {

constexpr size_t npos = std::string::npos;

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` (as "&"
    // becomes "&amp;") is never rescanned and the loop ends.
    for (size_t at = text.find(from); at != npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The part of s from `from` up to `until` (exclusive).
std::string Between(const std::string &s, size_t from, size_t until)
{
    return s.substr(from, until - from);
}

std::string Upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string DecodeEntities(const std::string &s)
{
    std::string out = ReplaceAll(s, "&lt;", "<");
    out = ReplaceAll(out, "&gt;", ">");
    out = ReplaceAll(out, "&quot;", "\"");
    // "&amp;" is decoded last, so "&amp;lt;" ends as the text "&lt;" rather than "<".
    return ReplaceAll(out, "&amp;", "&");
}

// Resolves a link against the page's address (enough for the forum's links).
std::string Resolve(const std::string &link, const std::string &pageUrl)
{
    // Absolute links and about: links pass through unchanged.
    if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0 || link.rfind("about:", 0) == 0)
        return link;
    const size_t hostStart = pageUrl.find("://") + 3;
    const size_t pathStart = pageUrl.find('/', hostStart);
    const std::string origin = pageUrl.substr(0, pathStart);
    if (!link.empty() && link[0] == '/')
        return origin + link;
    std::string path = pathStart == npos ? "/" : pageUrl.substr(pathStart);
    path = path.substr(0, path.find('?'));
    return origin + path.substr(0, path.rfind('/') + 1) + link;
}

bool IsSimpleValue(const std::string &v)
{
    // Empty values are not simple, so they are written as "".
    if (v.empty())
        return false;
    for (unsigned char c : v) {
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '#')
            return false;
    }
    return true;
}

} // namespace

std::string RewriteListLinks(const std::string &page, const std::string &bsu)
{
    std::string out = ReplaceAll(page, "read?bbsId", bsu + "gaia/do/debate/read?bbsId");
    // The search form is matched as one literal tag, so any change in its spacing or attribute
    // order leaves its action unprefixed.
    out = ReplaceAll(out,
                     "<form name=\"searchForm\" method=\"get\" action=\"list\" onsubmit=\"return searchSubmitForm(this)\" >",
                     "<form name=\"searchForm\" method=\"get\" action=\"" + bsu
                         + "gaia/do/debate/list\" onsubmit=\"return searchSubmitForm(this)\" >");
    out = ReplaceAll(out, "a href=\"list", "a href=\"" + bsu + "gaia/do/debate/list");
    return ReplaceAll(out, "a href=\"write", "a href=\"" + bsu + "gaia/do/debate/write");
}

std::vector<CodedTitle> RewriteRows(const std::string &page, const std::string &bsu)
{
    const std::string text = RewriteListLinks(page, bsu);
    const std::string link = "a href=\"" + bsu + "gaia/do/debate/read";
    std::vector<CodedTitle> rows;
    size_t pos = 0;
    // At most 30 rows are read; a missing marker at any step ends the scan with the rows found so
    // far.
    while (rows.size() < 30) {
        const size_t f = text.find(link, pos);
        if (f == npos)
            break;
        // Searching from 11 bytes into the link finds the '">' that closes its href.
        const size_t q = text.find("\">", f + 11);
        if (q == npos)
            break;
        const size_t t = q + 2;
        const size_t e = text.find("</a>", t);
        if (e == npos)
            break;
        // The code follows "key=" after the title's "</a>" and runs up to "&group_id".
        const size_t k = text.find("key=", e + 3);
        if (k == npos)
            break;
        const size_t g = text.find("&group_id", k + 4);
        if (g == npos)
            break;
        rows.push_back({Between(text, t, e), Between(text, k + 4, g)});
        // Restarting just past the start of this link makes the next find reach the following row.
        pos = f + 10;
    }
    return rows;
}

std::vector<IdCode> FetchBestEntries(const std::string &page)
{
    std::vector<IdCode> entries;
    size_t start = 0;
    while (entries.size() < 50 && start <= page.size()) {
        const size_t g = page.find("gLno", start);
        if (g == npos || g + 6 > page.size())
            break;
        const size_t t = page.find("</td>", g + 6);
        if (t == npos)
            break;
        const size_t idAt = page.find("articleId", t);
        if (idAt == npos)
            break;
        // The offset 10 skips "articleId=", so the id runs up to the next '&'. atol gives 0 for
        // text that is not a number.
        const size_t idEnd = page.find('&', idAt + 10);
        const size_t href = page.find("href", t);
        if (idEnd == npos || href == npos)
            break;
        const size_t linkEnd = page.find("\">", href + 6);
        if (linkEnd == npos)
            break;
        const size_t titleStart = page.find('>', linkEnd);
        if (titleStart == npos)
            break;
        const size_t titleEnd = page.find("</a>", titleStart + 1);
        if (titleEnd == npos)
            break;
        // The code starts one byte after "key" and runs to '&'. The name link after it only has to
        // be present, and its end is where the next entry is searched from.
        const size_t key = page.find("key", titleEnd);
        if (key == npos)
            break;
        const size_t codeEnd = page.find('&', key + 4);
        if (codeEnd == npos)
            break;
        const size_t nameStart = page.find('>', codeEnd);
        if (nameStart == npos)
            break;
        const size_t nameEnd = page.find("</a>", nameStart + 1);
        if (nameEnd == npos)
            break;
        entries.push_back({std::atol(Between(page, idAt + 10, idEnd).c_str()), Between(page, key + 4, codeEnd)});
        start = nameEnd;
    }
    return entries;
}

std::optional<std::string> FetchAuthorCode(const std::string &head)
{
    const size_t p = head.find("profile/list");
    if (p == npos)
        return std::nullopt;
    const size_t k = head.find("key", p);
    if (k == npos)
        return std::nullopt;
    const size_t e = head.find('&', k + 4);
    if (e == npos)
        return std::nullopt;
    return Between(head, k + 4, e);
}

std::string SerialiseLikeBrowser(const std::string &raw, const std::string &pageUrl)
{
    std::string out;
    size_t i = 0;
    bool inScript = false;
    while (i < raw.size()) {
        if (raw[i] != '<') {
            out += raw[i++];
            continue;
        }
        // Inside a script, only "</script>" is parsed as a tag; any other '<' is copied as text.
        if (inScript && raw.compare(i, 9, "</script>") != 0) {
            out += raw[i++];
            continue;
        }
        const size_t close = raw.find('>', i);
        if (close == npos) {
            out += raw.substr(i);
            break;
        }
        const std::string tag = raw.substr(i + 1, close - i - 1);
        i = close + 1;
        // Comments and other "<!" markup are kept as written, except a DOCTYPE, which is dropped.
        if (tag.empty() || tag[0] == '!') {
            if (tag.rfind("!DOCTYPE", 0) != 0)
                out.append(1, '<').append(tag).append(1, '>');
            continue;
        }
        if (tag[0] == '/') {
            out.append("</").append(Upper(tag.substr(1))).append(1, '>');
            // Any closing tag ends script mode.
            inScript = false;
            continue;
        }
        size_t p = 0;
        while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        const std::string name = tag.substr(0, p);
        out.append(1, '<').append(Upper(name));
        // The comparison is case-sensitive, so only a lower-case script tag opens script mode.
        inScript = name == "script";
        while (p < tag.size()) {
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
                ++p;
            const size_t nameStart = p;
            while (p < tag.size() && tag[p] != '=' && !std::isspace(static_cast<unsigned char>(tag[p])))
                ++p;
            const std::string attr = tag.substr(nameStart, p - nameStart);
            if (attr.empty())
                break;
            // An attribute without '=' is written bare.
            if (p >= tag.size() || tag[p] != '=') {
                out.append(1, ' ').append(attr);
                continue;
            }
            ++p;
            std::string value;
            // Only double quotes delimit a value; any other value runs to the next whitespace.
            if (p < tag.size() && tag[p] == '"') {
                const size_t end = tag.find('"', p + 1);
                value = tag.substr(p + 1, end - p - 1);
                p = end + 1;
            } else {
                const size_t start = p;
                while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p])))
                    ++p;
                value = tag.substr(start, p - start);
            }
            value = DecodeEntities(value);
            if (attr == "href" || attr == "src" || attr == "action")
                value = Resolve(value, pageUrl);
            const std::string written = ReplaceAll(ReplaceAll(value, "&", "&amp;"), "\"", "&quot;");
            out.append(1, ' ').append(attr).append(1, '=');
            if (IsSimpleValue(value))
                out.append(written);
            else
                out.append(1, '"').append(written).append(1, '"');
        }
        out += ">";
    }
    return out;
}

BoardRows ScanBoardRows(const std::string &html, const std::string &forumHost)
{
    BoardRows result;
    // Rows are looked for only after the first marker; without it the result is empty and not
    // complete.
    size_t pos = html.find("LI class=\"n1");
    if (pos == npos)
        return result;
    const std::string link = forumHost + "/gaia/do/debate/read";
    while (result.rows.size() < 10) {
        const size_t f = html.find(link, pos);
        if (f == npos)
            return result;
        const size_t a = html.find("articleId", f);
        if (a == npos)
            return result;
        const size_t quote = html.find('"', a + 10);
        if (quote == npos)
            return result;
        const size_t gt = html.find('>', quote);
        if (gt == npos)
            return result;
        const size_t end = html.find("</A>", gt + 1);
        if (end == npos)
            return result;
        // The offset 10 skips "articleId=", so the id ends at the next '"'. The title is the text
        // between the following '>' and "</A>".
        result.rows.push_back({std::atol(Between(html, a + 10, quote).c_str()), Between(html, gt + 1, end)});
        pos = end;
    }
    // This is reached only after ten rows; running out of markers returns earlier, with complete
    // still false.
    result.complete = true;
    return result;
}

// A row's title (after the link's ">" at `gt`, up to "</A>") and the author
// code of the profile link after it; false when the row is cut short.
bool TitleAndAuthor(const std::string &html, size_t gt, std::string &title, std::string &code, size_t &codeEnd)
{
    const size_t end = html.find("</A>", gt + 1);
    if (end == npos)
        return false;
    const size_t key = html.find("list?key=", end);
    if (key == npos)
        return false;
    // 9 skips "list?key="; codeEnd lets callers resume past this row's profile link.
    codeEnd = html.find('&', key + 9);
    if (codeEnd == npos)
        return false;
    title = Between(html, gt + 1, end);
    code = Between(html, key + 9, codeEnd);
    return true;
}

std::vector<ListRow> FindListRows(const std::string &html)
{
    std::vector<ListRow> rows;
    // Rows are searched for only after the board-list marker; without it the result is empty.
    size_t cursor = html.find("게시판 리스트");
    if (cursor == npos)
        return rows;
    while (rows.size() < 100) {
        const size_t r = html.find("read?bbsId", cursor);
        if (r == npos)
            break;
        const size_t a = html.find("articleId", r);
        if (a == npos)
            break;
        // The id is kept as text, from after "articleId=" up to the next '&'.
        const size_t amp = html.find('&', a + 10);
        if (amp == npos)
            break;
        const size_t gt = html.find('>', amp);
        if (gt == npos)
            break;
        std::string title, code;
        size_t codeEnd = 0;
        if (!TitleAndAuthor(html, gt, title, code, codeEnd))
            break;
        rows.push_back({Between(html, a + 10, amp), title, code});
        cursor = codeEnd;
    }
    return rows;
}

std::vector<CodedTitle> FindBestTitles(const std::string &html)
{
    std::vector<CodedTitle> rows;
    size_t cursor = html.find("게시판 리스트");
    if (cursor == npos)
        return rows;
    while (rows.size() < 100) {
        const size_t r = html.find("read?bbsId", cursor);
        if (r == npos)
            break;
        // Unlike FindListRows, the title starts at the first '>' after "read?bbsId", and no id is
        // read.
        const size_t gt = html.find('>', r);
        if (gt == npos)
            break;
        std::string title, code;
        size_t codeEnd = 0;
        if (!TitleAndAuthor(html, gt, title, code, codeEnd))
            break;
        rows.push_back({title, code});
        cursor = codeEnd;
    }
    return rows;
}

std::optional<std::string> ArticleAuthorCode(const std::string &html, const std::string &forumBaseUrl)
{
    const size_t link = html.find(forumBaseUrl + "/profile/list");
    // Without the profile link, the search for "key=" starts near the start of the page, so the
    // first "key=" anywhere is taken.
    const size_t from = link == npos ? 2 : link + 3;
    const size_t key = html.find("key=", from);
    if (key == npos)
        return std::nullopt;
    const size_t amp = html.find('&', key + 4);
    if (amp == npos)
        return std::nullopt;
    return Between(html, key + 4, amp);
}

std::string ProfileName(const std::string &html)
{
    const size_t title = html.find("프로필");
    if (title == npos)
        return {};
    // The name is the first <EM> element after the profile marker; the result is empty when any
    // part is missing.
    const size_t em = html.find("<EM>", title);
    if (em == npos)
        return {};
    const size_t end = html.find("</EM>", em + 4);
    return end == npos ? std::string() : Between(html, em + 4, end);
}

std::optional<std::string> PlayerUrl(const std::string &html, const std::string &prefix)
{
    const size_t start = html.find(prefix);
    const size_t autoPlay = html.find("isAutoPlay");
    // All four strings must be present, and "isAutoPlay" must not come before the prefix.
    if (html.find("Kestrova") == npos || html.find("방송보기") == npos || start == npos || autoPlay == npos
        || autoPlay < start)
        return std::nullopt;
    // The address ends two bytes past "isAutoPlay". With the prefix at 100 and "isAutoPlay" at
    // 150, it is the 62 bytes from 100 through 161.
    return html.substr(start, autoPlay + 12 - start);
}

std::vector<std::string> AttributeValues(const std::string &raw, const std::string &tag, const std::string &attribute)
{
    std::vector<std::string> values;
    const std::string open = "<" + tag + " ";
    const std::string attr = " " + attribute + "=\"";
    // A match needs "<tag " followed by a space, so tags without attributes are never examined.
    for (size_t at = raw.find(open); at != npos; at = raw.find(open, at + 1)) {
        const size_t close = raw.find('>', at);
        const size_t a = raw.find(attr, at);
        // An attribute found only after this tag's '>' belongs to a later element, so it is
        // skipped.
        if (a == npos || a > close)
            continue;
        const size_t v = a + attr.size();
        // Only values in double quotes, with a space before the attribute name, are read; the name
        // match is case-sensitive.
        values.push_back(raw.substr(v, raw.find('"', v) - v));
    }
    return values;
}

} // namespace forumtest
