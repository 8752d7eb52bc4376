// The lines a reader sees of a piece of markup, and entity decoding.
#include "filter/visible_text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markup = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QString &line : kestrova::filter::VisibleTextLines(markup)) {
        if (line.isEmpty() || line.front().isSpace() || line.back().isSpace())
            __builtin_trap(); // lines come trimmed, blank ones dropped
    }
    kestrova::filter::DecodeHtmlEntities(markup);
    return 0;
}
