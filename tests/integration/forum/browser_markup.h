#pragma once
// The demo forum's markup as the program meets it, for tests over plain HTTP:
// the page as the browser serialises it (the form the page filters read), and
// attribute values of the raw markup.
//
// SerialiseLikeBrowser approximates the engine's serialisation (upper-case tag
// names, simple attribute values unquoted, links absolute, '&' in attribute
// values as "&amp;"). The real serialisation is checked by the rendering
// layer's own tests and by the forum's browser test.
#include <string>
#include <vector>

namespace forumtest {

// An approximation of the browser's serialisation of a page loaded from pageUrl.
std::string SerialiseLikeBrowser(const std::string &raw, const std::string &pageUrl);

// The raw bytes of one element's src/href attribute values in document order,
// for a tag name in lower case ("iframe" -> its src values).
std::vector<std::string> AttributeValues(const std::string &raw, const std::string &tag, const std::string &attribute);

} // namespace forumtest
