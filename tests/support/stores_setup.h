#pragma once
// Puts stores into a state for a test through their own operations.
#include <deque>

#include "denylist/kestrova_stores.h"

namespace kestrova::test {

// The deny list becomes exactly these entries, in order (duplicates kept).
inline void SetDenyList(KestrovaStores &stores, const std::deque<DenyListEntry> &entries)
{
    stores.ClearDenyList();
    for (const DenyListEntry &entry : entries)
        stores.AddDenied(entry);
}

// The author cache becomes exactly these records, in order.
inline void SetAuthorCache(KestrovaStores &stores, const std::deque<AuthorCacheRecord> &records)
{
    stores.ClearAuthorCache();
    for (const AuthorCacheRecord &record : records)
        stores.CacheAuthor(record);
}

} // namespace kestrova::test
