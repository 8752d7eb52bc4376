#pragma once
// The word filters' and author tags' sections of the side file
// "KestrovaDenyExtras.json" (deny_extras.h), beside its other members:
//
//   "wordFilters": [ { "phrase", "places": [ "listTitles" | "bestTitles" |
//                      "comments" | "articleBodies" ], "match": "word" |
//                      "anywhere", "expiresAt", "action": "grey" | "fold" } ],
//   "authorTags": [ { "code", "label", "colour": "#RRGGBB" } ]
//
// A file without them (written before they existed) has no filters and no
// tags; a reader that does not know them passes them over. An element of the
// wrong shape is dropped, the others stay.
#include <QByteArrayView>

namespace kestrova {

class JsonReader;
class JsonWriter;
struct DenyListExtras;

// Writes both sections as members of the open object.
void WriteWordTagSections(JsonWriter &out, const DenyListExtras &extras);
// Reads the member `name` into `extras` when it is one of the two sections;
// false (nothing read) for any other member.
bool ReadWordTagSection(JsonReader &in, QByteArrayView name, DenyListExtras &extras);

} // namespace kestrova
