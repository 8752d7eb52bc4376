#include "url_parts.h"

#include <limits>

namespace kestrova {

namespace {

// Decimal digits at the start of `text`, as far as they go; 0 when none.
// Values past the port range cannot name a port and also give 0.
int LeadingPortNumber(const QByteArray &text)
{
    qint64 value = 0;
    int i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max())
            return 0;
        ++i;
    }
    return int(value);
}

} // namespace

int DefaultPort(int schemeKind)
{
    switch (schemeKind) {
    case SchemeFtp: return 21;
    case SchemeHttps: return 443;
    default: return 80;
    }
}

UrlParts SplitUrl(const QByteArray &url)
{
    UrlParts parts;

    // 1. Scheme: "xxx:/" names one; the rest starts past "://".
    qsizetype restStart = 0;
    const qsizetype colon = url.indexOf(':');
    if (colon >= 0 && colon + 1 < url.size() && url[colon + 1] == '/') {
        parts.scheme = url.left(colon);
        restStart = qMin<qsizetype>(colon + 3, url.size());
    } else {
        parts.scheme = "http";
    }

    // 2. User and password before an "@" (a ":" between the rest's start and
    // the "@" separates them); the host part starts after the "@".
    qsizetype hostStart = restStart;
    const qsizetype at = url.indexOf('@', restStart);
    if (at >= 0) {
        const qsizetype sep = url.indexOf(':', restStart);
        if (sep >= 0 && sep < at) {
            parts.user = url.mid(restStart, sep - restStart);
            parts.password = url.mid(sep + 1, at - sep - 1);
        }
        hostStart = at + 1;
    }

    // 3. Host part up to the next "/", with an optional ":port".
    qsizetype hostEnd = url.indexOf('/', hostStart);
    if (hostEnd < 0)
        hostEnd = url.size();
    const QByteArray hostPart = url.mid(hostStart, hostEnd - hostStart);
    const qsizetype portSep = hostPart.indexOf(':');
    if (portSep >= 0) {
        parts.host = hostPart.left(portSep);
        parts.port = LeadingPortNumber(hostPart.mid(portSep + 1));
    } else {
        parts.host = hostPart;
        if (parts.scheme == "https")
            parts.port = 443;
        else if (parts.scheme == "ftp")
            parts.port = 21;
        else
            parts.port = 80;
    }

    // 4. Path.
    parts.path = hostEnd < url.size() ? url.mid(hostEnd) : QByteArray("/");

    // 5. Scheme kind by prefix.
    if (parts.scheme.startsWith("https"))
        parts.schemeKind = SchemeHttps;
    else if (parts.scheme.startsWith("http"))
        parts.schemeKind = SchemeHttp;
    else if (parts.scheme.startsWith("ftp"))
        parts.schemeKind = SchemeFtp;
    else
        parts.schemeKind = SchemeUnknown;
    return parts;
}

} // namespace kestrova
