/*
 * Turns raw forum markup into an approximation of the browser's serialisation, and pulls attribute
 * values out of raw markup. SerialiseLikeBrowser scans the text once. It copies text and script
 * bodies as they are and rebuilds each tag: the name upper-cased, attribute names as written,
 * values decoded, links resolved against the page's address, then re-escaped and quoted unless
 * simple. AttributeValues works on the raw bytes with plain substring searches and decodes
 * nothing.
 */
#include "browser_markup.h"

#include <cctype>

namespace forumtest {
namespace {

constexpr size_t npos = std::string::npos;

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again: "a&b" with "&" -> "&amp;" gives "a&amp;b" once.
    for (size_t at = text.find(from); at != npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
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
    // "&amp;" goes last so each value is decoded only once: "&amp;lt;" passes the first three
    // steps untouched and ends as "&lt;", not "<".
    return ReplaceAll(out, "&amp;", "&");
}

// Resolves a link against the page's address (enough for the forum's links).
std::string Resolve(const std::string &link, const std::string &pageUrl)
{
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
    // "n1" is written as n1, while "n1 first" keeps its quotes because of the space.
    if (v.empty())
        return false;
    for (unsigned char c : v) {
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.' && c != '#')
            return false;
    }
    return true;
}

} // namespace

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
        // Inside a script only the exact lower-case "</script>" ends it; any other '<' is copied
        // as text.
        if (inScript && raw.compare(i, 9, "</script>") != 0) {
            out += raw[i++];
            continue;
        }
        const size_t close = raw.find('>', i);
        // A '<' with no later '>' is copied along with the rest of the input, unchanged.
        if (close == npos) {
            out += raw.substr(i);
            break;
        }
        const std::string tag = raw.substr(i + 1, close - i - 1);
        i = close + 1;
        // Comments and "<>" are kept as written; only a DOCTYPE declaration is dropped.
        if (tag.empty() || tag[0] == '!') {
            if (tag.rfind("!DOCTYPE", 0) != 0)
                out.append(1, '<').append(tag).append(1, '>');
            continue;
        }
        if (tag[0] == '/') {
            out.append("</").append(Upper(tag.substr(1))).append(1, '>');
            inScript = false;
            continue;
        }
        size_t p = 0;
        while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        const std::string name = tag.substr(0, p);
        out.append(1, '<').append(Upper(name));
        // Only the lower-case name "script" turns on script mode, matching the check at the top of
        // the loop.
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

std::vector<std::string> AttributeValues(const std::string &raw, const std::string &tag, const std::string &attribute)
{
    std::vector<std::string> values;
    // A match needs a space after the tag name, a space before the attribute and a double-quoted
    // value, all case-sensitive.
    const std::string open = "<" + tag + " ";
    const std::string attr = " " + attribute + "=\"";
    for (size_t at = raw.find(open); at != npos; at = raw.find(open, at + 1)) {
        const size_t close = raw.find('>', at);
        const size_t a = raw.find(attr, at);
        // The search stops at the element's own '>', so an attribute of a later element is never
        // taken.
        if (a == npos || a > close)
            continue;
        const size_t v = a + attr.size();
        values.push_back(raw.substr(v, raw.find('"', v) - v));
    }
    return values;
}

} // namespace forumtest
