/*
 * Turns fault requests into FaultSpec values with range-checked arguments. Requests come either
 * from a /__fault/... path or from a --fault-list mode string. Two body transforms are also
 * provided. WithZeroByte inserts a single zero byte. PaddedPage presents a page padded to a target
 * size without building the padded string, serving any byte range on demand from the head, the
 * computed filler and the tail.
 */
#include "fault_modes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "html_text.h"

namespace tolva {
namespace {

std::optional<double> ParseSeconds(std::string_view text)
{
    double value = 0;
    const char *end = text.data() + text.size();
    // The whole text must parse: "1.5" gives 1.5, while "", "1.5s", infinities and values above
    // kMaxStallSeconds are rejected. Zero is allowed.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0
        || value > kMaxStallSeconds)
        return std::nullopt;
    return value;
}

std::optional<int> ParseMegabytes(std::string_view text)
{
    const auto value = ParseInteger(text, 1, kMaxBigMegabytes);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// Splits "a/b/c" into "a" and "/b/c" (the rest keeps its slash; "/" when empty).
std::pair<std::string_view, std::string> TakeSegment(std::string_view text)
{
    // For example, "stall/5/board" gives "stall" and "/5/board".
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return {text, "/"};
    return {text.substr(0, slash), std::string(text.substr(slash))};
}

constexpr std::string_view kFillerLine = "<p class=\"filler\">Tolva demo filler for large page tests.</p>\n";

} // namespace

FaultPath ParseFaultPath(std::string_view path)
{
    FaultPath result;
    // A path without the prefix is NotFault. From here on, every failure returns Invalid.
    if (path.substr(0, kFaultPrefix.size()) != kFaultPrefix)
        return result;
    result.kind = FaultPathKind::Invalid;
    auto [kind, rest] = TakeSegment(path.substr(kFaultPrefix.size()));
    if (kind == "cut" || kind == "500" || kind == "zero" || kind == "hold") {
        result.fault.kind = kind == "cut"   ? FaultKind::Cut
            : kind == "500"                 ? FaultKind::ServerError
            : kind == "zero"                ? FaultKind::Zero
                                            : FaultKind::Hold;
    } else if (kind == "stall" || kind == "big" || kind == "trickle") {
        auto [arg, afterArg] = TakeSegment(std::string_view(rest).substr(1));
        if (kind == "stall" || kind == "trickle") {
            const auto seconds = ParseSeconds(arg);
            if (!seconds)
                return result;
            result.fault = {kind == "stall" ? FaultKind::Stall : FaultKind::Trickle, *seconds, 0};
        } else {
            const auto mb = ParseMegabytes(arg);
            if (!mb)
                return result;
            result.fault = {FaultKind::Big, 0, *mb};
        }
        rest = afterArg;
    } else {
        return result;
    }
    result.kind = FaultPathKind::Fault;
    result.rest = rest;
    return result;
}

std::optional<FaultSpec> ParseFaultMode(std::string_view mode)
{
    const size_t colon = mode.find(':');
    const std::string_view name = mode.substr(0, colon);
    // "stall:2.5" gives name "stall" and arg "2.5". "stall:" has an empty argument, which fails to
    // parse. Without a colon, the defaults are 30 s for stall, 1 s for trickle and 4 MB for big.
    const std::string_view arg = colon == std::string_view::npos ? std::string_view() : mode.substr(colon + 1);
    const bool hasArg = colon != std::string_view::npos;
    if (name == "stall") {
        const auto seconds = hasArg ? ParseSeconds(arg) : std::optional<double>(kDefaultListStallSeconds);
        return seconds ? std::optional<FaultSpec>(FaultSpec{FaultKind::Stall, *seconds, 0}) : std::nullopt;
    }
    if (name == "trickle") {
        const auto seconds = hasArg ? ParseSeconds(arg) : std::optional<double>(kDefaultTrickleSeconds);
        return seconds ? std::optional<FaultSpec>(FaultSpec{FaultKind::Trickle, *seconds, 0}) : std::nullopt;
    }
    if (name == "big") {
        const auto mb = hasArg ? ParseMegabytes(arg) : std::optional<int>(4);
        return mb ? std::optional<FaultSpec>(FaultSpec{FaultKind::Big, 0, *mb}) : std::nullopt;
    }
    // Faults that take no argument reject any colon, so "cut:1" names nothing.
    if (hasArg)
        return std::nullopt;
    if (name == "cut")
        return FaultSpec{FaultKind::Cut, 0, 0};
    if (name == "500")
        return FaultSpec{FaultKind::ServerError, 0, 0};
    if (name == "zero")
        return FaultSpec{FaultKind::Zero, 0, 0};
    if (name == "hold")
        return FaultSpec{FaultKind::Hold, 0, 0};
    return std::nullopt;
}

std::string WithZeroByte(std::string body)
{
    // For "abcdefg\nhi", the middle is 5, the newline is at 7, and the zero byte goes in at 8,
    // before "h". If no newline follows the middle, the byte is appended at the end.
    size_t at = body.find('\n', body.size() / 2);
    at = at == std::string::npos ? body.size() : at + 1;
    body.insert(at, 1, '\0');
    return body;
}

PaddedPage::PaddedPage(std::string page, size_t totalBytes)
{
    // The last "</body>" is used. Without one, the filler goes at the end and the tail is empty.
    size_t split = page.rfind("</body>");
    if (split == std::string::npos)
        split = page.size();
    m_head = page.substr(0, split);
    m_tail = page.substr(split);
    // Filler only fills the gap, so a page already larger than totalBytes keeps its own size.
    m_fillerBytes = totalBytes > page.size() ? totalBytes - page.size() : 0;
    m_size = page.size() + m_fillerBytes;
}

void PaddedPage::read(size_t offset, size_t length, std::string &out) const
{
    // An offset at or past the size appends nothing.
    const size_t end = std::min(m_size, offset + length);
    const size_t fillerStart = m_head.size();
    const size_t tailStart = fillerStart + m_fillerBytes;
    // Whole filler lines, then blanks up to the filler's end.
    const size_t wholeLines = m_fillerBytes / kFillerLine.size() * kFillerLine.size();
    for (size_t pos = offset; pos < end;) {
        if (pos < fillerStart) {
            const size_t n = std::min(end, fillerStart) - pos;
            out.append(m_head, pos, n);
            pos += n;
        } else if (pos < tailStart) {
            const size_t inFiller = pos - fillerStart;
            if (inFiller < wholeLines) {
                const size_t inLine = inFiller % kFillerLine.size();
                // A chunk stops at the end of the request, of the line or of the last whole line.
                // This lets reads start and end mid-line and still join into one continuous
                // filler.
                const size_t n = std::min({end - pos, kFillerLine.size() - inLine, wholeLines - inFiller});
                out.append(kFillerLine.substr(inLine, n));
                pos += n;
            } else {
                const size_t n = std::min(end, tailStart) - pos;
                out.append(n, ' ');
                pos += n;
            }
        } else {
            const size_t n = end - pos;
            // Tail offsets are counted from tailStart, since m_tail begins there in the padded
            // page.
            out.append(m_tail, pos - tailStart, n);
            pos += n;
        }
    }
}

} // namespace tolva
