#pragma once
// How the HTTP client splits a narrow URL into the parts it connects with.
// Pure byte logic: positions are byte positions in the narrow text.
#include <QByteArray>

namespace kestrova {

// Scheme kinds of W3Client::Connect.
enum SchemeKind : int {
    SchemeUnknown = -1, // none of "https", "http", "ftp": never connected
    SchemeFtp = 0,
    SchemeHttp = 1,
    SchemeHttps = 2,
};

struct UrlParts {
    QByteArray scheme;   // "http" when the URL has no "://"
    QByteArray user;     // empty when absent
    QByteArray password; // empty when absent
    QByteArray host;
    int port = 0;        // explicit port, else 443 / 21 / 80 by scheme
    QByteArray path;     // from the "/" that ends the host part, "/" when none
    int schemeKind = SchemeUnknown;
};

UrlParts SplitUrl(const QByteArray &url);

// The port a scheme kind uses when 0 is given.
int DefaultPort(int schemeKind);

} // namespace kestrova
