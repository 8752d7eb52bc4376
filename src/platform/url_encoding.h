#pragma once
// Texts that go into URLs.
#include <QString>

namespace kestrova {

// The value as UTF-8 with every byte outside the unreserved set
// (A-Z a-z 0-9 - . _ ~) percent-encoded, so a value taken from a page (an
// author code, a board id) can neither end its query value nor add keys.
QString EncodeQueryValue(const QString &value);
// The same for a search phrase as a form sends it: blanks become "+".
QString FormUrlEncode(const QString &text);

} // namespace kestrova
