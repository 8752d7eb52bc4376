#pragma once
// The frame every page shares, and the error pages.
#include <string>
#include <string_view>

#include "page_request.h"

namespace tolva {

// A whole UTF-8 HTML document; `title` is plain text, `body` is markup.
std::string Shell(std::string_view title, std::string_view body);

// An error page with the status and a plain-text message.
PageResponse ErrorResponse(int status, std::string_view message);
std::string ErrorPageBody(int status, std::string_view message);

} // namespace tolva
