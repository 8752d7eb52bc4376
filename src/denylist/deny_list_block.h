#pragma once
// The plain-text exchange block of deny lists: a line "KestrovaDenyListStart",
// one line per code, a line "KestrovaDenyListEnd". Users post it on the forum,
// where every line break shows as a "<BR>" tag in the page's HTML.
#include "denylist/kestrova_stores.h"

#include <QString>
#include <QStringList>
#include <deque>

namespace kestrova {

inline constexpr QStringView kDenyListStartMarker = u"KestrovaDenyListStart";
inline constexpr QStringView kDenyListEndMarker = u"KestrovaDenyListEnd";

// "KestrovaDenyListStart" CR LF, each code CR LF, "KestrovaDenyListEnd".
QString BuildDenyListBlock(const std::deque<DenyListEntry> &entries);

// Both markers are in the HTML, the first start marker before the first end marker.
bool HasDenyListBlock(const QString &html);

// A line of a block is taken as a code when it can be one: ASCII letters and
// digits only, at least one and fewer than this many.
inline constexpr int kBlockCodeLengthLimit = 14;
bool IsPossibleAuthorCode(const QString &line);

// The lines of the block as a post carries them: the text behind the first
// start marker up to the first end marker, cut at every line break ("<br>" in
// any case, "<br/>", "<br />", CR LF, CR or LF), each line trimmed (a
// "&nbsp;" counts as a blank). The text before the first break (the rest of
// the start marker's line) and the text after the last break (what stands
// right before the end marker) are not lines. Blank lines are dropped; at most
// lineLimit lines are given (lineLimit <= 0: all). Empty without a block.
QStringList DenyListBlockLines(const QString &html, int lineLimit);

struct DenyListImport {
    int added = 0;   // codes added (not denied before, each once)
    int skipped = 0; // lines that cannot be an author code
};

// Adds the block's lines that can be author codes and are not denied yet.
DenyListImport ImportDenyListBlock(KestrovaStores &stores, const QString &html, int lineLimit);

} // namespace kestrova
