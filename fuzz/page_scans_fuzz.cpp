// The page scans and filter collects over serialised page HTML.
#include "filter/article_page.h"
#include "filter/board_scan.h"
#include "filter/page_filters.h"
#include "filter/page_kind.h"
#include "fuzz_input.h"
#include "platform/c_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kestrova::filter;
    kestrova::fuzz::FuzzInput input(data, size);
    // The first byte sets the deny rule; all remaining bytes are page text.
    const auto isDenied = kestrova::fuzz::DeniedBy(input.choice());
    const QString html = QString::fromUtf8(input.rest());
    // The comment and author-code lookups take the base URL; the board scan and page
    // classification take the bare host with port.
    const QString forumBase = QStringLiteral("http://tolva.localhost:18470");
    const QString forumHost = QStringLiteral("tolva.localhost:18470");

    // Each collect must stay within its row limit whatever the markup; one that runs past it
    // traps.
    if (FindDeniedListRows(html, isDenied).size() > kListRowLimit)
        __builtin_trap();
    if (FindDeniedBestTitles(html, isDenied).size() > kBestRowLimit)
        __builtin_trap();
    if (FindDeniedComments(html, forumBase, isDenied).size() > kCommentLimit)
        __builtin_trap();
    // The remaining calls only have to finish without crashing; their results go unchecked.
    ReadProfileNameFromHtml(html);
    ReadProfileCode(html);
    if (ScanBoardRows(html, forumHost).articles.size() > TITLE_SCAN_LIMIT)
        __builtin_trap();
    BoardIdFromUrl(html);
    kestrova::ParseLeadingInt(html);
    FindArticleAuthorCode(html, forumBase);
    CarriesDenyListBlock(html);
    FindPlayerUrl(html, QStringLiteral("http://tolva.localhost:18470/player/popup?"));
    ClassifyPage(html, forumHost);
    return 0;
}
