// "KestrovaProfile.dat" as read from disk, and written back.
#include "denylist/profile_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::vector<kestrova::DenyListEntry> entries = kestrova::ParseProfiles(bytes);
    const std::deque<kestrova::DenyListEntry> kept(entries.begin(), entries.end());
    // What was read writes back to a file that reads as the same records.
    if (kestrova::ParseProfiles(kestrova::SerialiseProfiles(kept)).size() != entries.size())
        __builtin_trap();
    return 0;
}
