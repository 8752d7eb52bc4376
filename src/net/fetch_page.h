#pragma once
// FetchPage: the one way the program reads a page through a W3Client.
#include <QByteArray>

namespace kestrova {

class W3Client;

inline constexpr qint64 kNoByteLimit = -1;
// Article pages are read only this far: the author's profile link stands in
// the page's head, the rest (text and comments) is not needed.
inline constexpr qint64 kArticleByteLimit = 23552;

// Requests `path` on the connected client and collects the body as raw bytes
// into `body`, in reads of at most 10239 bytes; with a byte limit
// (`limit` >= 0) it stops once that many bytes were read. A read's bytes count
// only up to their first zero byte. False only when the request fails; `body`
// is then left as it was.
bool FetchPage(W3Client &client, const QByteArray &path, qint64 limit, QByteArray &body);

} // namespace kestrova
