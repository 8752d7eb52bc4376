// The list-page rewrite and the request path of a list URL.
#include "filter/list_rewrite.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kestrova::fuzz::FuzzInput input(data, size);
    const uint8_t flags = input.choice();
    const QString page = QString::fromUtf8(input.rest());
    kestrova::filter::RewriteListPageText(page, QStringLiteral("http://bbs.tolva.localhost:18470"),
                                          kestrova::fuzz::DeniedBy(flags), flags & 4);
    const QString path = kestrova::filter::ListRequestPath(page);
    for (QChar c : path) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            __builtin_trap(); // the path goes into a request line as it is
    }
    return 0;
}
