#pragma once
// The sites around the forum: the portal with its news blog, the maker's
// recommended-best page and the live-streaming site.
#include "page_request.h"

namespace tolva {

PageResponse PortalPage(const PageRequest &request);
PageResponse MakerPage(const PageRequest &request);
PageResponse LivePage(const PageRequest &request);

// The news page's address on the portal, as the program's defaults write it.
inline constexpr std::string_view kNewsPath = "/_blog/ArticleCateList.do";
inline constexpr std::string_view kRecomPath = "/tolva/BestArticleSmall.php";
inline constexpr std::string_view kPlayerPath = "/opentv/opentv_pop.asp";

} // namespace tolva
