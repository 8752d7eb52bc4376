#pragma once
// Values taken from pages (author codes, board ids) that go into URLs.
#include <QString>

namespace kestrova::filter {

// The value as UTF-8 with every byte outside the unreserved set
// (A-Z a-z 0-9 - . _ ~) percent-encoded, so a code from a page can neither end
// its query value nor add keys to it.
QString EncodeQueryValue(const QString &value);

} // namespace kestrova::filter
