/*
 * Text escapers and checkers for building HTML, JSON and form-encoded URLs and for checking input:
 * each function takes a view, walks it byte by byte, and returns a new string or an optional
 * result with no shared state.
 */
#include "html_text.h"

#include <charconv>

namespace tolva {

std::string Escape(std::string_view text)
{
    std::string out;
    // The extra eighth leaves room for a few escapes before the string has to grow.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string JsonQuote(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || c == '<' || c == '>' || b == 0x7F) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string FormEncode(std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes so that UTF-8 is encoded byte by byte: "é" (C3 A9) becomes %C3%A9,
    // and "a/b" becomes a%2Fb.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
            || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<long> ParseInteger(std::string_view text, long min, long max)
{
    long value = 0;
    const char *end = text.data() + text.size();
    // from_chars takes an optional leading '-' but no '+' or blanks; "12x" stops with ptr before
    // the end and is refused.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<size_t> Utf8Length(std::string_view text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte's high bits; a byte with no match (a stray
        // continuation byte, or 0xF8 and up) gives 0 and is refused.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size())
            return std::nullopt;
        for (size_t k = 1; k < len; ++k) {
            // For "é" (C3 A9): C3 >> 5 is 6, so two bytes; A9 & 0xC0 is 0x80, so the count becomes
            // 1.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return std::nullopt;
        }
        i += len;
        ++count;
    }
    return count;
}

} // namespace tolva
