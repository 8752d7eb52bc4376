/*
 * Rewrites the engine's HTML5 serialisation into the old control's form in one forward scan. Text,
 * comments, doctypes and raw-text element contents are copied as they are. Each tag is rebuilt
 * with an upper-case name and its attributes re-quoted by the bare-or-quoted rule. href and src
 * values are decoded and then looked up in the caller's map of absolute addresses. Unclosed
 * constructs run to the end of the input rather than failing.
 */
#include "ie_html.h"

namespace kestrova::web {
namespace {

bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Characters allowed in an unquoted value; any other, space included, forces double quotes.
bool IsBareValueChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'.' || u == u':' || u == u'#' || u == u'-';
}

bool IsLetter(QChar c)
{
    const char16_t u = c.unicode();
    // Every non-ASCII character counts as a letter, so a tag name may start with one.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u > 0x7f;
}

// Elements whose content the serialisation writes without entities.
bool IsRawText(QStringView name)
{
    static const char16_t *const kNames[] = {u"script", u"style", u"xmp", u"iframe", u"noembed",
                                             u"noframes", u"noscript", u"plaintext"};
    for (const char16_t *n : kNames)
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsUrlAttribute(QStringView name)
{
    return name.compare(u"href", Qt::CaseInsensitive) == 0 || name.compare(u"src", Qt::CaseInsensitive) == 0;
}

// Decodes the character references a serialiser puts into attribute values.
// Anything else starting with "&" is kept as written.
QString UnescapeAttribute(QStringView v)
{
    if (!v.contains(u'&'))
        return v.toString();
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != u'&') {
            out += v[i];
            continue;
        }
        const qsizetype semi = v.indexOf(u';', i);
        // A reference needs a semicolon within ten characters of the ampersand. Otherwise the
        // ampersand is copied and scanning resumes after it, so "a&b" stays "a&b".
        if (semi < 0 || semi - i > 10) {
            out += v[i];
            continue;
        }
        const QStringView entity = v.mid(i + 1, semi - i - 1);
        char32_t decoded = 0;
        if (entity == u"amp")
            decoded = u'&';
        else if (entity == u"quot")
            decoded = u'"';
        else if (entity == u"apos")
            decoded = u'\'';
        else if (entity == u"lt")
            decoded = u'<';
        else if (entity == u"gt")
            decoded = u'>';
        else if (entity == u"nbsp")
            decoded = 0xa0;
        else if (entity.startsWith(u'#')) {
            bool ok = false;
            const uint code = (entity.size() > 1 && (entity[1] == u'x' || entity[1] == u'X'))
                ? entity.mid(2).toUInt(&ok, 16)
                : entity.mid(1).toUInt(&ok, 10);
            // Numeric references decode only to valid code points: zero, values above 0x10ffff and
            // surrogates are left as written. For example, &#x41; gives A, while &#55296; stays.
            if (ok && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff))
                decoded = code;
        }
        if (!decoded) {
            out += v[i];
            continue;
        }
        const char32_t codepoint = decoded;
        // fromUcs4 yields a surrogate pair above 0xffff. The index then jumps to the semicolon,
        // and the loop's increment steps past it.
        out += QString::fromUcs4(&codepoint, 1);
        i = semi;
    }
    return out;
}

} // namespace

namespace {

void AppendUpper(QString &out, QStringView name)
{
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // ASCII lower-case letters are shifted by 32, other ASCII stays, and non-ASCII goes
        // through QChar::toUpper.
        out += (u >= u'a' && u <= u'z') ? QChar(u - 32) : (u < 0x80 ? c : c.toUpper());
    }
}

void AppendAttributeValue(QString &out, QStringView value)
{
    // An empty value is never bare, so it is written as "".
    bool bare = !value.isEmpty();
    for (qsizetype i = 0; bare && i < value.size(); ++i)
        bare = IsBareValueChar(value[i]);
    if (bare) {
        out += value;
        return;
    }
    out += u'"';
    for (QChar c : value) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'"')
            out += u"&quot;";
        else if (c.unicode() == 0xa0)
            out += u"&nbsp;";
        else
            out += c;
    }
    out += u'"';
}

} // namespace

QString IeAttributeValue(QStringView value)
{
    QString out;
    AppendAttributeValue(out, value);
    return out;
}

QString ToIeHtml(QStringView in, const QHash<QString, QString> &absoluteUrls)
{
    QString out;
    out.reserve(in.size() + in.size() / 8);
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = in.indexOf(u'<', i);
        if (lt < 0) {
            out += in.mid(i);
            break;
        }
        out += in.mid(i, lt - i); // text is already in the old form
        i = lt;
        const QStringView rest = in.mid(i);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = in.indexOf(u"-->", i + 4);
            // A comment with no closing marker runs to the end of the input.
            const qsizetype stop = end < 0 ? n : end + 3;
            out += in.mid(i, stop - i);
            i = stop;
            continue;
        }
        // Covers <!...> and <?...>, copied up to the first '>' with no regard to quotes inside.
        if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) { // doctype, processing instruction
            const qsizetype end = in.indexOf(u'>', i);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += in.mid(i, stop - i);
            i = stop;
            continue;
        }
        const bool endTag = rest.size() > 1 && rest[1] == u'/';
        qsizetype j = i + (endTag ? 2 : 1);
        const qsizetype nameStart = j;
        // A '<' not followed by a letter (after the '/' of an end tag) is copied as text, and
        // scanning resumes right after it. For example, "a < b" keeps its '<'.
        if (j >= n || !IsLetter(in[j])) { // a lone "<"
            out += u'<';
            ++i;
            continue;
        }
        while (j < n && !IsSpace(in[j]) && in[j] != u'/' && in[j] != u'>')
            ++j;
        const QStringView name = in.mid(nameStart, j - nameStart);
        if (endTag) {
            const qsizetype end = in.indexOf(u'>', j);
            out += u"</";
            AppendUpper(out, name);
            out += u'>';
            // Anything between an end tag's name and its '>' is dropped, so "</a x>" becomes
            // "</A>". An unclosed end tag consumes the rest of the input.
            i = end < 0 ? n : end + 1;
            continue;
        }
        out += u'<';
        AppendUpper(out, name);
        // Attributes: name="value" as the serialiser writes them; other quoting
        // and bare names are read too.
        while (j < n) {
            // Skips whitespace and any '/' not directly followed by '>', so stray slashes between
            // attributes vanish.
            while (j < n && (IsSpace(in[j]) || (in[j] == u'/' && (j + 1 >= n || in[j + 1] != u'>'))))
                ++j;
            if (j >= n)
                break;
            if (in[j] == u'>') {
                ++j;
                break;
            }
            if (in[j] == u'/') { // "/>" of XML serialisations: the old form has no such thing
                // Both '/' and '>' are consumed; the '>' is written below like any other tag end.
                j += 2;
                break;
            }
            const qsizetype attrStart = j;
            while (j < n && !IsSpace(in[j]) && in[j] != u'=' && in[j] != u'>' && in[j] != u'/')
                ++j;
            const QStringView attrName = in.mid(attrStart, j - attrStart);
            while (j < n && IsSpace(in[j]))
                ++j;
            QStringView raw; // the value as written, entities and all
            if (j < n && in[j] == u'=') {
                ++j;
                while (j < n && IsSpace(in[j]))
                    ++j;
                if (j < n && (in[j] == u'"' || in[j] == u'\'')) {
                    const QChar quote = in[j++];
                    const qsizetype valueStart = j;
                    // A quoted value runs to its matching quote; an unclosed one runs to the end
                    // of the input.
                    while (j < n && in[j] != quote)
                        ++j;
                    raw = in.mid(valueStart, j - valueStart);
                    if (j < n)
                        ++j;
                } else {
                    const qsizetype valueStart = j;
                    while (j < n && !IsSpace(in[j]) && in[j] != u'>')
                        ++j;
                    raw = in.mid(valueStart, j - valueStart);
                }
            }
            // A value with no name before it, as in "=x", is read and then dropped.
            if (attrName.isEmpty())
                continue;
            out += u' ';
            out += attrName;
            // Every kept attribute gets '=', so a bare name such as checked becomes checked="" by
            // the empty-value rule.
            out += u'=';
            if (IsUrlAttribute(attrName)) {
                // URL values are matched in decoded form, so "a?x=1&amp;y=2" is looked up as
                // a?x=1&y=2. An unmapped value is written decoded, then re-escaped.
                const QString value = UnescapeAttribute(raw);
                const auto it = absoluteUrls.constFind(value);
                AppendAttributeValue(out, it != absoluteUrls.constEnd() ? QStringView(it.value()) : QStringView(value));
            } else if (raw.contains(u'&')) {
                AppendAttributeValue(out, UnescapeAttribute(raw));
            } else {
                AppendAttributeValue(out, raw);
            }
        }
        out += u'>';
        i = j;
        // The content is copied up to the first "</" followed by the element's name in any case.
        // With none, the rest of the input is copied.
        if (IsRawText(name)) { // copied as it is up to its end tag
            qsizetype end = j;
            while (true) {
                end = in.indexOf(u"</", end);
                if (end < 0 || in.mid(end + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
                    break;
                end += 2;
            }
            const qsizetype stop = end < 0 ? n : end;
            out += in.mid(j, stop - j);
            i = stop;
        }
    }
    return out;
}

} // namespace kestrova::web
