#pragma once
// The plain-text exchange block of deny lists: a line "KestrovaDenyListStart",
// one line per code, a line "KestrovaDenyListEnd". Users post it on the forum,
// where every line break shows as a "<BR>" tag in the page's HTML.
#include "denylist/kestrova_stores.h"

#include <QString>
#include <deque>

namespace kestrova {

inline constexpr QStringView kDenyListStartMarker = u"KestrovaDenyListStart";
inline constexpr QStringView kDenyListEndMarker = u"KestrovaDenyListEnd";

// "KestrovaDenyListStart" CR LF, each code CR LF, "KestrovaDenyListEnd".
QString BuildDenyListBlock(const std::deque<DenyListEntry> &entries);

// Both markers are in the HTML, the first start marker before the first end marker.
bool HasDenyListBlock(const QString &html);

// Adds the codes found between consecutive "<BR>" tags behind the start marker,
// the last tag before the end marker, taken unchanged (no trimming, no entity
// decoding). A code is added when it is not empty, not denied yet and shorter
// than lengthLimit (lengthLimit <= 0: any length); at most lineLimit lines are
// looked at (lineLimit <= 0: all). Returns the number of codes added.
int ImportDenyListBlock(KestrovaStores &stores, const QString &html, int lineLimit, int lengthLimit);

} // namespace kestrova
