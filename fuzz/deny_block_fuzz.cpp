// The deny-list exchange block read from a post's HTML and imported.
#include "denylist/deny_list_block.h"
#include "denylist/kestrova_stores.h"
#include "fuzz_input.h"

// One byte gives a line limit from -4 to 35 (for example 3 % 40 - 4 = -1), so zero and negative
// limits are tried too; only a positive limit must bound the lines returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kestrova::fuzz::FuzzInput input(data, size);
    const int lineLimit = static_cast<int>(input.choice() % 40) - 4;
    const QString html = QString::fromUtf8(input.rest());
    kestrova::HasDenyListBlock(html);
    const QStringList lines = kestrova::DenyListBlockLines(html, lineLimit);
    if (lineLimit > 0 && lines.size() > lineLimit)
        __builtin_trap();
    kestrova::KestrovaStores stores;
    const kestrova::DenyListImport import = kestrova::ImportDenyListBlock(stores, html, lineLimit);
    // Every added or skipped line comes from the block read with the same limit, so their sum
    // can't exceed that count.
    if (import.added + import.skipped > lines.size())
        __builtin_trap();
    return 0;
}
