#pragma once
// Small text helpers for writing HTML, JSON and URLs.
#include <optional>
#include <string>
#include <string_view>

namespace tolva {

// Text for HTML element content and quoted attribute values: & < > " escaped.
std::string Escape(std::string_view text);

// A JSON string literal of UTF-8 text, quotes included; '<' and '>' as \u
// escapes too, so the text never reads as markup.
std::string JsonQuote(std::string_view text);

// A query value as a form would send it: UTF-8 bytes outside the unreserved
// set as %XX, blanks as "+".
std::string FormEncode(std::string_view value);

// A whole decimal number in [min, max]; nothing for anything else (blanks,
// signs other than a leading '-', trailing text, overflow).
std::optional<long> ParseInteger(std::string_view text, long min, long max);

// The number of Unicode code points of UTF-8 text; nothing when it is not valid UTF-8.
std::optional<size_t> Utf8Length(std::string_view text);

} // namespace tolva
