/*
 * Turns markup into the text a reader sees, as trimmed lines with character references decoded.
 * ForEachTextPiece walks the markup and skips tags, comments and the content of script and style
 * elements. It hands each remaining piece to a visitor that can stop the walk. DecodeReferenceAt
 * decodes one '&...;' reference from a numeric form, a few common names or a name table built
 * once. AppendDecoded and DecodeHtmlEntities apply it over a whole text, and VisibleTextLines
 * combines the walk with the decoding.
 */
#include "filter/visible_text.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <utility>

namespace kestrova::filter {
namespace {

// The names of U+00A0 .. U+00FF, in code point order.
constexpr std::array<const char *, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Greek capitals from U+0391 (U+03A2 is unassigned) and small letters from U+03B1.
constexpr std::array<const char *, 25> kGreekNames = {
    "Alpha", "Beta", "Gamma", "Delta",   "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda", "Mu", "Nu",
    "Xi",    "Omicron", "Pi", "Rho",     nullptr,   "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega",
};

// Named references outside the two ranges above, each with its code point. sigmaf fills the
// small-letter slot left by the gap in kGreekNames.
constexpr std::pair<const char *, char32_t> kOtherNames[] = {
    {"quot", 0x22},     {"amp", 0x26},      {"apos", 0x27},    {"lt", 0x3C},       {"gt", 0x3E},
    {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160}, {"scaron", 0x161},  {"Yuml", 0x178},
    {"fnof", 0x192},    {"circ", 0x2C6},    {"tilde", 0x2DC},  {"sigmaf", 0x3C2},  {"thetasym", 0x3D1},
    {"upsih", 0x3D2},   {"piv", 0x3D6},     {"ensp", 0x2002},  {"emsp", 0x2003},   {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},   {"rlm", 0x200F},    {"ndash", 0x2013},
    {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019}, {"sbquo", 0x201A},  {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},
    {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032}, {"Prime", 0x2033},  {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"oline", 0x203E},  {"frasl", 0x2044}, {"euro", 0x20AC},   {"image", 0x2111},
    {"weierp", 0x2118}, {"real", 0x211C},   {"trade", 0x2122}, {"alefsym", 0x2135}, {"larr", 0x2190},
    {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},  {"harr", 0x2194},   {"crarr", 0x21B5},
    {"lArr", 0x21D0},   {"uArr", 0x21D1},   {"rArr", 0x21D2},  {"dArr", 0x21D3},   {"hArr", 0x21D4},
    {"forall", 0x2200}, {"part", 0x2202},   {"exist", 0x2203}, {"empty", 0x2205},  {"nabla", 0x2207},
    {"isin", 0x2208},   {"notin", 0x2209},  {"ni", 0x220B},    {"prod", 0x220F},   {"sum", 0x2211},
    {"minus", 0x2212},  {"lowast", 0x2217}, {"radic", 0x221A}, {"prop", 0x221D},   {"infin", 0x221E},
    {"ang", 0x2220},    {"and", 0x2227},    {"or", 0x2228},    {"cap", 0x2229},    {"cup", 0x222A},
    {"int", 0x222B},    {"there4", 0x2234}, {"sim", 0x223C},   {"cong", 0x2245},   {"asymp", 0x2248},
    {"ne", 0x2260},     {"equiv", 0x2261},  {"le", 0x2264},    {"ge", 0x2265},     {"sub", 0x2282},
    {"sup", 0x2283},    {"nsub", 0x2284},   {"sube", 0x2286},  {"supe", 0x2287},   {"oplus", 0x2295},
    {"otimes", 0x2297}, {"perp", 0x22A5},   {"sdot", 0x22C5},  {"lceil", 0x2308},  {"rceil", 0x2309},
    {"lfloor", 0x230A}, {"rfloor", 0x230B}, {"lang", 0x2329},  {"rang", 0x232A},   {"loz", 0x25CA},
    {"spades", 0x2660}, {"clubs", 0x2663},  {"hearts", 0x2665}, {"diams", 0x2666},
};

// Built on first use and kept for the process. Lookups are case-sensitive, so "Auml" and "auml"
// give different characters.
const QHash<QString, char32_t> &EntityNames()
{
    static const QHash<QString, char32_t> names = [] {
        QHash<QString, char32_t> table;
        for (size_t i = 0; i < kLatin1Names.size(); ++i)
            table.insert(QString::fromLatin1(kLatin1Names[i]), char32_t(0xA0 + i));
        for (size_t i = 0; i < kGreekNames.size(); ++i) {
            if (!kGreekNames[i])
                continue;
            const QString capital = QString::fromLatin1(kGreekNames[i]);
            table.insert(capital, char32_t(0x391 + i));
            // A small Greek name is the capital's with its first letter lowered, 0x20 above it:
            // "Delta" at U+0394 gives "delta" at U+03B4.
            table.insert(capital.left(1).toLower() + capital.mid(1), char32_t(0x3B1 + i));
        }
        for (const auto &[name, codePoint] : kOtherNames)
            table.insert(QString::fromLatin1(name), codePoint);
        return table;
    }();
    return names;
}

// The longest name in the table, and room for a numeric reference.
constexpr qsizetype kLongestReference = 10;

// Rejects 0, surrogate code points and anything past U+10FFFF, so a numeric reference never
// decodes to NUL or a lone surrogate.
bool IsCharacter(char32_t codePoint)
{
    return codePoint > 0 && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// The character of the reference whose body (between '&' and ';') is given.
bool DecodeReference(QStringView body, char32_t &codePoint)
{
    if (body.startsWith(u'#')) {
        // Example: "&#x41;" has the body "#x41", read as hex with digits "41", giving 0x41.
        const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
        const QStringView digits = body.mid(hex ? 2 : 1);
        if (digits.isEmpty())
            return false;
        for (QChar c : digits) {
            // isDigit also holds for digits of other scripts, so the 0x7F test keeps only ASCII
            // ones.
            if (!(c.isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(c))) || c.unicode() > 0x7F)
                return false;
        }
        bool ok = false;
        // A value too large for uint fails toUInt, and the reference is rejected.
        const uint value = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok || !IsCharacter(value))
            return false;
        codePoint = value;
        return true;
    }
    // The page's own serialisation writes these; no table lookup for them.
    static constexpr std::pair<char16_t, QStringView> kCommon[] = {
        {u'<', u"lt"}, {u'>', u"gt"}, {u'&', u"amp"}, {u'"', u"quot"}, {0xA0, u"nbsp"}};
    for (const auto &[character, name] : kCommon) {
        if (body.size() == name.size() && body == name) {
            codePoint = character;
            return true;
        }
    }
    // Other names cost a string copy and a hash lookup.
    const auto it = EntityNames().constFind(body.toString());
    if (it == EntityNames().constEnd())
        return false;
    codePoint = *it;
    return true;
}

bool CanStartTag(QChar next)
{
    // A '<' followed by anything else, as in "a < b", stays in the text.
    return (next.unicode() < 0x80 && next.isLetter()) || next == u'/' || next == u'!' || next == u'?';
}

// The position just behind the tag that starts at `open` (a '<'), or the end of the markup.
qsizetype SkipTag(const QString &markup, qsizetype open)
{
    if (markup.mid(open, 4) == QStringLiteral("<!--")) {
        const qsizetype close = markup.indexOf(QStringLiteral("-->"), open + 4);
        // An unterminated comment runs to the end of the markup.
        return close < 0 ? markup.size() : close + 3;
    }
    QChar quote;
    QChar lastMark;
    for (qsizetype i = open + 1; i < markup.size(); ++i) {
        const QChar c = markup.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // A quote opens only right after '=', with spaces allowed between, so a '>' inside a
        // quoted value does not end the tag. An apostrophe in a bare word, as in <p don't>, opens
        // nothing.
        if ((c == u'"' || c == u'\'') && lastMark == u'=') {
            quote = c;
            continue;
        }
        if (c == u'>')
            return i + 1;
        if (!c.isSpace())
            lastMark = c;
    }
    return markup.size();
}

// True when the tag at `open` (its '<') opens `element`.
bool OpensElement(const QString &markup, qsizetype open, QLatin1StringView element)
{
    // The character after the name must exist and be neither a letter nor a digit: "<script>" and
    // "<style type=x>" open their elements, "<scripts>" does not.
    const qsizetype after = open + 1 + element.size();
    return QStringView(markup).mid(open + 1, element.size()).compare(element, Qt::CaseInsensitive) == 0
        && after < markup.size() && !markup.at(after).isLetterOrNumber();
}

} // namespace

// Expects text[amp] to be '&'. On success codePoint holds the character and behind the index just
// past the ';'. On failure both are left unchanged.
bool DecodeReferenceAt(QStringView text, qsizetype amp, char32_t &codePoint, qsizetype &behind)
{
    // "&lt;" and "&gt;", the most common by far, without a search.
    if (amp + 3 < text.size() && text[amp + 2] == u't' && text[amp + 3] == u';'
        && (text[amp + 1] == u'l' || text[amp + 1] == u'g')) {
        codePoint = text[amp + 1] == u'l' ? U'<' : U'>';
        behind = amp + 4;
        return true;
    }
    // The ';' is looked for no further than the longest reference reaches.
    const qsizetype last = std::min(text.size(), amp + 2 + kLongestReference);
    qsizetype semicolon = amp + 1;
    while (semicolon < last && text[semicolon] != u';')
        ++semicolon;
    // No ';' within reach, or an empty body as in "&;", leaves the '&' as text.
    if (semicolon == last || semicolon == amp + 1
        || !DecodeReference(text.mid(amp + 1, semicolon - amp - 1), codePoint))
        return false;
    behind = semicolon + 1;
    return true;
}

void AppendDecoded(QStringView text, QString &out)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0) {
        out += text;
        return;
    }
    // A reference is never shorter than what it stands for, so the text's own
    // length is room enough: written in place, cut to length at the end.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t *const first = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *to = first;
    const auto copy = [&](qsizetype from, qsizetype n) {
        std::copy_n(text.utf16() + from, n, to);
        to += n;
    };
    qsizetype copied = 0; // text before this is written
    while (amp >= 0) {
        char32_t codePoint = 0;
        qsizetype behind = 0;
        if (DecodeReferenceAt(text, amp, codePoint, behind)) {
            copy(copied, amp - copied);
            if (QChar::requiresSurrogates(codePoint)) {
                *to++ = QChar::highSurrogate(codePoint);
                *to++ = QChar::lowSurrogate(codePoint);
            } else {
                *to++ = char16_t(codePoint);
            }
            // Scanning resumes after the ';', so a decoded "&amp;" never starts another reference:
            // "&amp;lt;" gives "&lt;".
            copied = behind;
            amp = text.indexOf(u'&', copied);
        } else {
            // An undecodable '&' stays in place and is copied with the next stretch.
            amp = text.indexOf(u'&', amp + 1);
        }
    }
    copy(copied, text.size() - copied);
    // Cuts the string back to what was written; the spare room exists because each reference is
    // longer than what it decodes to.
    out.truncate(start + (to - first));
}

QString DecodeHtmlEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString out;
    AppendDecoded(text, out);
    return out;
}

// When visit returns true the walk stops and true is returned; the last piece's answer is returned
// as well. Empty stretches between adjacent tags are never visited: "a<b>c</b>" gives "a", then
// "c".
bool ForEachTextPiece(const QString &markup, const std::function<bool(QStringView)> &visit)
{
    // Text between tags is taken a piece at a time, not a character at a time.
    qsizetype pieceStart = 0;
    qsizetype i = markup.indexOf(u'<');
    while (i >= 0 && i < markup.size()) {
        if (i + 1 < markup.size() && CanStartTag(markup.at(i + 1))) {
            if (i > pieceStart && visit(QStringView(markup).mid(pieceStart, i - pieceStart)))
                return true;
            const qsizetype open = i;
            i = pieceStart = SkipTag(markup, open);
            // A script's or a style's text is never shown.
            for (const QLatin1StringView element : {QLatin1StringView("script"), QLatin1StringView("style")}) {
                if (OpensElement(markup, open, element)) {
                    // The closing tag is searched for case-insensitively from behind the opening
                    // tag; when none exists, the rest of the markup is hidden.
                    const qsizetype close = markup.indexOf(QStringLiteral("</") + element, i, Qt::CaseInsensitive);
                    i = pieceStart = close < 0 ? markup.size() : SkipTag(markup, close);
                    break;
                }
            }
        } else {
            // Not a tag: the '<' stays in the current piece and the search goes on past it.
            ++i;
        }
        i = markup.indexOf(u'<', i);
    }
    return pieceStart < markup.size() && visit(QStringView(markup).mid(pieceStart));
}

QStringList VisibleTextLines(const QString &markup)
{
    QStringList lines;
    // Plain text (no tag, no entity) is its one line, without the cost of cutting it.
    if (!markup.contains(u'<') && !markup.contains(u'&')) {
        const QString line = markup.trimmed();
        if (!line.isEmpty())
            lines.append(line);
        return lines;
    }
    ForEachTextPiece(markup, [&](QStringView raw) {
        // Trimming before decoding means a whitespace-only piece costs no decoding.
        const QStringView piece = raw.trimmed();
        if (!piece.isEmpty()) {
            QString line;
            AppendDecoded(piece, line);
            // Trimmed again because a reference can decode to a blank: "&nbsp;x" decodes to U+00A0
            // then "x", and trimming leaves "x".
            line = std::move(line).trimmed();
            if (!line.isEmpty())
                lines.append(line);
        }
        // The visitor never stops the walk, so every piece becomes a line.
        return false;
    });
    return lines;
}

} // namespace kestrova::filter
