/*
 * Sends a request on a W3Client and reads its body in fixed-size chunks, stopping at an optional
 * byte limit.
 */
#include "fetch_page.h"

#include <cstring>

#include "w3_client.h"

namespace kestrova {

bool FetchPage(W3Client &client, const QByteArray &path, qint64 limit, QByteArray &body)
{
    if (!client.Request(path))
        return false;
    body.clear();

    constexpr int kBufferSize = 10240;
    char buffer[kBufferSize];
    qint64 total = 0;
    for (;;) {
        std::memset(buffer, 0, sizeof buffer);
        // One byte of the buffer is held back, so buffer[got] can always take the terminator.
        int ask = kBufferSize - 1;
        if (limit >= 0)
            ask = int(qMin<qint64>(ask, limit - total));
        const int got = ask > 0 ? client.Read(buffer, ask) : 0;
        if (got <= 0)
            break;
        buffer[got] = '\0';
        body.append(buffer, qsizetype(std::strlen(buffer)));
        total += got;
        if (limit >= 0 && total == limit)
            break;
    }
    return true;
}

} // namespace kestrova
