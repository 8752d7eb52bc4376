// "KestrovaDenyExtras.json" as read from disk, and written back.
#include "denylist/deny_extras.h"
#include "fuzz_input.h"

namespace {

QByteArray WrittenBack(const kestrova::ParsedExtras &parsed)
{
    const std::deque<kestrova::DenyListEntry> entries(parsed.codeRecords.begin(), parsed.codeRecords.end());
    return kestrova::SerialiseExtras(entries, parsed.extras, parsed.listDigest.value_or(QString()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const kestrova::ParsedExtras parsed = kestrova::ParseExtras(bytes);
    for (const kestrova::DenyListEntry &record : parsed.codeRecords)
        if (record.code.isEmpty() || record.expiresAt < 0)
            __builtin_trap();
    // What was read writes back to a file that reads as the same: writing
    // the second reading gives the same bytes as writing the first.
    const QByteArray once = WrittenBack(parsed);
    if (WrittenBack(kestrova::ParseExtras(once)) != once)
        __builtin_trap();
    return 0;
}
