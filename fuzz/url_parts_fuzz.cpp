// Splitting a narrow URL into the parts the HTTP client connects with.
#include "fuzz_input.h"
#include "net/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray url(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const kestrova::UrlParts parts = kestrova::SplitUrl(url);
    if (parts.path.isEmpty() || parts.path[0] != '/')
        __builtin_trap();
    kestrova::DefaultPort(parts.schemeKind);
    return 0;
}
