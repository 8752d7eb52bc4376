#pragma once
// The word filters and author tags in the deny list's text file, after its
// block (deny_list_text_file.h):
//
//   KestrovaDenyListEnd
//   # Kestrova 단어 차단과 태그
//   #단어 PLACES MATCH ACTION EXPIRES PHRASE
//   #태그 CODE #RRGGBB LABEL
//
// PLACES is a comma list of "list", "best", "comments", "bodies"; MATCH
// "word" or "anywhere"; ACTION "grey" or "fold"; EXPIRES the second (UTC,
// since 1970) the filter runs out, 0 for good. PHRASE and LABEL run to the end
// of the line, with '%', CR and LF written as "%25", "%0D", "%0A". Everything
// stands behind the block's end marker, where every reader of blocks (an
// older program's file import, a forum post's import) stops reading, so the
// block reads as it always did.
#include "denylist/author_tags.h"
#include "denylist/word_filters.h"

#include <QString>
#include <vector>

namespace kestrova {

inline constexpr QStringView kWordTagSectionMarker = u"# Kestrova 단어 차단과 태그";

// The section's lines (CR LF each, the marker first); empty when there are
// neither filters nor tags.
QString BuildWordTagSection(const WordFilterList &filters, const AuthorTagList &tags);

struct WordTagContent {
    std::vector<WordFilter> wordFilters;
    std::vector<AuthorTag> authorTags;
};
// The section of a file's text: the lines behind the first end marker that
// follows a start marker, from the section marker on. A line of the wrong
// form is passed over; nothing without the marker.
WordTagContent ParseWordTagSection(const QString &text);

} // namespace kestrova
