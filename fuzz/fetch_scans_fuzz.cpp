// The fetch thread's scans of the best list and of article pages.
#include "fuzz_input.h"
#include "net/fetch_scans.h"
#include "platform/c_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kestrova::fuzz::FuzzInput input(data, size);
    const int limit = input.choice() % 60;
    const QString page = kestrova::DecodePage(input.rest());
    int calls = 0;
    const int found = kestrova::ScanBestList(page, [&](const kestrova::BestEntry &) { ++calls; }, limit);
    if (found != calls || found > limit)
        __builtin_trap();
    kestrova::FindArticleAuthor(page);
    kestrova::ParseLeadingInt(page);
    return 0;
}
