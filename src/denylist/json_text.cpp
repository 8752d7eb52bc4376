/*
 * A small JSON writer and a pull reader over UTF-8 bytes. Each JsonWriter output reserves its
 * worst case with room(), writes through the returned pointer, and passes the end pointer to
 * done(). m_levels keeps one level per open container: `first` decides the comma, and `perLine`
 * the newlines. m_afterKey stops the value after a key from writing a separator. JsonReader walks
 * m_text with m_pos. Callers enter containers with beginObject or beginArray and loop on
 * nextMember or nextElement until they return false. Reading the wrong type skips that value and
 * returns nothing. Malformed text calls fail(), after which every read returns false or nothing.
 */
#include "json_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kestrova {
namespace {

// Deeper than any file of ours; a deeper text is not one.
constexpr size_t kMaxDepth = 256;

const char kHex[] = "0123456789abcdef";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -1 marks a byte that is not a hex digit; parseString fails on it.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// ---- writing ----

char *JsonWriter::room(qsizetype bytes)
{
    // Grows to the largest of what is needed, twice the size, or 4096. With 4096 bytes, 4000 used
    // and 200 needed, the buffer becomes 8192. The buffer never shrinks, and m_used, not the size,
    // marks the end of the output.
    if (m_used + bytes > m_out.size())
        m_out.resize(std::max({m_used + bytes, 2 * m_out.size(), qsizetype(4096)}));
    return m_out.data() + m_used;
}

void JsonWriter::put(QByteArrayView bytes)
{
    std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
    // put writes without done(), so it advances m_used itself.
    m_used += bytes.size();
}

void JsonWriter::beforeValue()
{
    // key() already wrote the comma and colon, so the value only clears the flag.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    // Every element after the first gets a comma. A per-line array then starts a new line, so each
    // element has its own line.
    if (!level.first)
        put(',');
    level.first = false;
    if (level.perLine)
        put('\n');
}

void JsonWriter::beginObject()
{
    beforeValue();
    put('{');
    // Objects are never per-line; their members stay on one line.
    m_levels.push_back({true, false});
}

void JsonWriter::endObject()
{
    m_levels.pop_back();
    put('}');
}

void JsonWriter::beginArray(bool oneElementPerLine)
{
    beforeValue();
    put('[');
    m_levels.push_back({true, oneElementPerLine});
}

void JsonWriter::endArray()
{
    const Level level = m_levels.back();
    m_levels.pop_back();
    // An empty per-line array closes as "[]" with no newline.
    if (level.perLine && !level.first)
        put('\n');
    put(']');
}

void JsonWriter::key(QLatin1StringView name)
{
    Level &level = m_levels.back();
    // The name is copied without escaping. Four extra bytes cover the two quotes, the colon and a
    // possible comma. The key writes its own comma, so the value after it writes none.
    char *out = room(name.size() + 4);
    if (!level.first)
        *out++ = ',';
    level.first = false;
    *out++ = '"';
    std::memcpy(out, name.data(), size_t(name.size()));
    out += name.size();
    *out++ = '"';
    *out++ = ':';
    done(out);
    m_afterKey = true;
}

void JsonWriter::value(const QString &text)
{
    beforeValue();
    writeString(text);
}

void JsonWriter::value(QLatin1StringView text)
{
    beforeValue();
    // Printable ASCII (the names the files use) goes as it is.
    const bool plain = std::all_of(text.begin(), text.end(), [](char u) {
        return u >= 0x20 && u < 0x7F && u != '"' && u != '\\';
    });
    if (!plain) {
        writeString(QString(text));
        return;
    }
    char *out = room(text.size() + 2);
    *out++ = '"';
    std::memcpy(out, text.data(), size_t(text.size()));
    out += text.size();
    *out++ = '"';
    done(out);
}

void JsonWriter::value(qint64 number)
{
    beforeValue();
    // 24 bytes hold any qint64; the longest, the minimum, is 20 characters.
    char *out = room(24);
    done(std::to_chars(out, out + 24, number).ptr);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    put(flag ? QByteArrayView("true") : QByteArrayView("false"));
}

namespace {

// True when every unit goes into JSON as its UTF-8 bytes: no quote,
// backslash, control character or half of a surrogate pair. Written without
// an early exit so that the compiler can take many units at a time.
bool WritesAsIs(QStringView text)
{
    const char16_t *units = text.utf16();
    unsigned special = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned u = units[i];
        // (u & 0xF800) == 0xD800 matches the whole range 0xD800 to 0xDFFF, so even a complete
        // surrogate pair takes the slower path.
        special |= unsigned(u < 0x20) | unsigned(u == '"') | unsigned(u == '\\') | unsigned(u == 0x7F)
            | unsigned((u & 0xF800) == 0xD800);
    }
    return special == 0;
}

} // namespace

void JsonWriter::writeString(QStringView text)
{
    // Without surrogates, a UTF-16 unit becomes at most 3 UTF-8 bytes. m_utf8 encodes into that
    // space and returns the end pointer.
    if (WritesAsIs(text)) {
        char *out = room(3 * text.size() + 2);
        *out++ = '"';
        out = m_utf8.appendToBuffer(out, text);
        *out++ = '"';
        done(out);
        return;
    }
    // Room for the worst case (every unit as \uXXXX).
    char *out = room(6 * text.size() + 2);
    const auto escaped = [&out](char16_t unit) {
        *out++ = '\\';
        *out++ = 'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            *out++ = kHex[(unit >> shift) & 0xF];
    };
    *out++ = '"';
    const qsizetype size = text.size();
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        // For example, U+00E9 is written as C3 A9, and the pair D83D DE00 as F0 9F 98 80, with `i`
        // stepped past the low half.
        if (u >= 0x20 && u < 0x7F && u != u'"' && u != u'\\') {
            *out++ = char(u); // the common case, first
            continue;
        }
        if (u < 0x80) {
            if (u == u'"' || u == u'\\') {
                *out++ = '\\';
                *out++ = char(u);
            } else if (u == u'\n') {
                *out++ = '\\';
                *out++ = 'n';
            } else if (u == u'\t') {
                *out++ = '\\';
                *out++ = 't';
            } else if (u == u'\r') {
                *out++ = '\\';
                *out++ = 'r';
            } else if (u < 0x20 || u == 0x7F) {
                escaped(u);
            } else {
                *out++ = char(u);
            }
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, units[++i]);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            escaped(u); // a lone half keeps its value
        } else {
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    *out++ = '"';
    done(out);
}

// ---- reading ----

bool JsonReader::atEnd()
{
    // True only when everything but trailing blanks has been read and nothing failed, so trailing
    // text reads as not at end.
    skipBlanks();
    return !m_failed && m_pos == m_text.size();
}

bool JsonReader::enter(char open)
{
    if (m_failed)
        return false;
    // A value of another kind is skipped without failing, so the caller can move past a field
    // whose type does not match.
    if (peek() != open) {
        skip();
        return false;
    }
    // skip() enters containers through here, so skipped values are held to the same depth limit.
    if (m_levels.size() >= kMaxDepth) {
        fail();
        return false;
    }
    ++m_pos;
    m_levels.push_back({});
    return true;
}

bool JsonReader::beginObject()
{
    return enter('{');
}

bool JsonReader::next(char close)
{
    if (m_failed || m_levels.empty())
        return false;
    // The closing bracket pops the level and ends the loop. Each element after the first needs a
    // comma first, and a missing comma makes expect() return false.
    if (peek() == close) {
        ++m_pos;
        m_levels.pop_back();
        return false;
    }
    if (!m_levels.back().first && !expect(','))
        return false;
    m_levels.back().first = false;
    return true;
}

bool JsonReader::nextMember(QByteArrayView &name)
{
    if (!next('}'))
        return false;
    // A member must be a string name followed by a colon; anything else fails the whole read.
    // `name` may point into m_nameBuffer, which the next escaped name overwrites.
    if (peek() != '"' || !parseName(name) || !expect(':')) {
        fail();
        return false;
    }
    return true;
}

bool JsonReader::beginArray()
{
    return enter('[');
}

bool JsonReader::nextElement()
{
    return next(']');
}

std::optional<QString> JsonReader::readString()
{
    if (m_failed)
        return std::nullopt;
    // Returns nothing without failing when the value is not a string; that value is skipped.
    if (peek() != '"') {
        skip();
        return std::nullopt;
    }
    QString text;
    if (!stringValue(text))
        return std::nullopt;
    return text;
}

bool JsonReader::appendString(QString &to)
{
    if (m_failed)
        return false;
    if (peek() != '"') {
        skip();
        return false;
    }
    // Escaped text goes through parseString. Text with UTF-8 goes through fromUtf8. Pure ASCII is
    // widened byte by byte into `to`, with no temporary string.
    const QByteArrayView bytes = plainString();
    if (!bytes.data()) {
        QString text;
        if (!parseString(&text))
            return false;
        to += text;
        return true;
    }
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; })) {
        to += QString::fromUtf8(bytes);
        return true;
    }
    // ASCII, as codes are: widened in place.
    const qsizetype at = to.size();
    to.resize(at + bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(to.data()) + at;
    for (const char c : bytes)
        *out++ = char16_t(uchar(c));
    return true;
}

bool JsonReader::stringValue(QString &text)
{
    const QByteArrayView bytes = plainString();
    if (bytes.data()) {
        text = QString::fromUtf8(bytes);
        return true;
    }
    return parseString(&text);
}

QByteArrayView JsonReader::plainString()
{
    const qsizetype begin = m_pos + 1;
    const char *from = m_text.data() + begin;
    // Finds the next quote. When no backslash comes before it, the bytes between the quotes are
    // returned and m_pos moves past the closing quote. Otherwise a null view is returned and m_pos
    // stays on the opening quote for parseString. An empty string still gives non-null data, so
    // callers test data(), not size().
    const auto *quote = static_cast<const char *>(std::memchr(from, '"', size_t(m_text.size() - begin)));
    if (!quote || std::memchr(from, '\\', size_t(quote - from)))
        return QByteArrayView();
    m_pos = begin + (quote - from) + 1;
    return QByteArrayView(from, quote - from);
}

std::optional<QString> JsonReader::readInterned()
{
    if (m_failed)
        return std::nullopt;
    if (peek() != '"') {
        skip();
        return std::nullopt;
    }
    const QByteArrayView bytes = plainString();
    if (!bytes.data())
        return readString(); // with escapes: rare, kept apart
    // The last few first: the same origin stands beside a whole import's codes.
    for (const Interned &recent : m_recent)
        if (!recent.bytes.isNull() && bytes == QByteArrayView(recent.bytes))
            return recent.text;
    auto it = m_interned.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (it == m_interned.cend())
        it = m_interned.insert(bytes.toByteArray(), QString::fromUtf8(bytes));
    m_recent[m_nextRecent] = {it.key(), *it};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return *it;
}

std::optional<double> JsonReader::readNumber()
{
    if (m_failed)
        return std::nullopt;
    const char c = peek();
    // Only '-' or a digit can start a number. Anything else is skipped and returns nothing.
    if (c != '-' && !IsDigit(c)) {
        skip();
        return std::nullopt;
    }
    double value = 0;
    if (!skipNumber(&value))
        return std::nullopt;
    return value;
}

void JsonReader::skip()
{
    if (m_failed)
        return;
    QByteArrayView name;
    // Containers are walked with the same enter and next loop the callers use. Any other starting
    // character goes to skipNumber, which fails the read unless a number starts there.
    switch (peek()) {
    case '{':
        if (beginObject())
            while (nextMember(name))
                skip();
        return;
    case '[':
        if (beginArray())
            while (nextElement())
                skip();
        return;
    case '"':
        parseString(nullptr);
        return;
    case 't':
        skipLiteral("true");
        return;
    case 'f':
        skipLiteral("false");
        return;
    case 'n':
        skipLiteral("null");
        return;
    default:
        skipNumber(nullptr);
        return;
    }
}

bool JsonReader::skipLiteral(QByteArrayView word)
{
    // Only the prefix is checked. In "trueX", "true" is taken and the X is met by the next call.
    if (!m_text.sliced(m_pos).startsWith(word)) {
        fail();
        return false;
    }
    m_pos += word.size();
    return true;
}

bool JsonReader::skipNumber(double *into)
{
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    const qsizetype begin = m_pos;
    qsizetype p = m_pos;
    const qsizetype size = m_text.size();
    const auto digits = [&] {
        const qsizetype from = p;
        while (p < size && IsDigit(m_text[p]))
            ++p;
        return p > from;
    };
    if (p < size && m_text[p] == '-')
        ++p;
    // A leading zero ends the integer part, so "012" takes "0" and leaves "12" for the next step.
    // A lone "-" fails because no digits follow.
    if (p < size && m_text[p] == '0')
        ++p;
    else if (!digits()) {
        fail();
        return false;
    }
    if (p < size && m_text[p] == '.') {
        ++p;
        if (!digits()) {
            fail();
            return false;
        }
    }
    if (p < size && (m_text[p] == 'e' || m_text[p] == 'E')) {
        ++p;
        if (p < size && (m_text[p] == '+' || m_text[p] == '-'))
            ++p;
        if (!digits()) {
            fail();
            return false;
        }
    }
    m_pos = p;
    // A null `into` only checks and passes over the number, which is all skip() needs.
    if (into) {
        const char *first = m_text.data() + begin;
        const auto result = std::from_chars(first, m_text.data() + p, *into);
        if (result.ec != std::errc())
            *into = 0; // out of range: no time of ours
    }
    return true;
}

bool JsonReader::parseName(QByteArrayView &name)
{
    // Names without escapes point straight into m_text. Escaped names are decoded, then re-encoded
    // into m_nameBuffer.
    name = plainString();
    if (name.data())
        return true;
    QString text;
    if (!parseString(&text))
        return false;
    m_nameBuffer = text.toUtf8();
    name = m_nameBuffer;
    return true;
}

bool JsonReader::parseString(QString *into)
{
    // At the opening quote.
    ++m_pos;
    const qsizetype size = m_text.size();
    // Plain runs are converted only when a backslash or the closing quote is reached, so text
    // between escapes is converted once. A null `into` only scans, as skip() needs.
    qsizetype run = m_pos; // the start of the text not yet taken
    QString text;
    while (m_pos < size) {
        const char c = m_text[m_pos];
        if (c == '"') {
            if (into) {
                const QByteArrayView rest = m_text.sliced(run, m_pos - run);
                *into = text.isNull() ? QString::fromUtf8(rest) : text + QString::fromUtf8(rest);
            }
            ++m_pos;
            return true;
        }
        if (c != '\\') {
            ++m_pos;
            continue;
        }
        if (into)
            text += QString::fromUtf8(m_text.sliced(run, m_pos - run));
        if (m_pos + 1 >= size) {
            fail();
            return false;
        }
        const char e = m_text[m_pos + 1];
        m_pos += 2;
        char16_t unit = 0;
        switch (e) {
        case '"': unit = u'"'; break;
        case '\\': unit = u'\\'; break;
        case '/': unit = u'/'; break;
        case 'b': unit = u'\b'; break;
        case 'f': unit = u'\f'; break;
        case 'n': unit = u'\n'; break;
        case 'r': unit = u'\r'; break;
        case 't': unit = u'\t'; break;
        case 'u': {
            if (m_pos + 4 > size) {
                fail();
                return false;
            }
            int value = 0;
            for (int i = 0; i < 4; ++i) {
                const int h = HexValue(m_text[m_pos + i]);
                if (h < 0) {
                    fail();
                    return false;
                }
                value = value * 16 + h;
            }
            m_pos += 4;
            unit = char16_t(value);
            break;
        }
        default:
            fail();
            return false;
        }
        if (into) {
            if (text.isNull())
                text = QLatin1String(""); // not null: something was taken
            text += QChar(unit);
        }
        run = m_pos;
    }
    fail(); // no closing quote
    return false;
}

} // namespace kestrova
