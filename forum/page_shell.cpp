#include "page_shell.h"

#include "html_text.h"

namespace tolva {

std::string Shell(std::string_view title, std::string_view body)
{
    std::string page;
    page.reserve(body.size() + 256);
    page += "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += Escape(title);
    page += "</title>\n</head>\n<body>\n";
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

std::string ErrorPageBody(int status, std::string_view message)
{
    const std::string code = std::to_string(status);
    return Shell("오류 " + code, "<h1>오류 " + code + "</h1>\n<p class=\"error\">" + Escape(message) + "</p>\n");
}

PageResponse ErrorResponse(int status, std::string_view message)
{
    PageResponse r;
    r.status = status;
    r.body = ErrorPageBody(status, message);
    return r;
}

} // namespace tolva
