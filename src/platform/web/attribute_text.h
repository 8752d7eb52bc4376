#pragma once
// Attribute text as the program writes it for elements it inserts, e.g.
//   COLOR=#DFDFDF STYLE="background-color:white"
// split into name/value pairs. Names are folded to lower case (HTML attribute
// names are case-insensitive and the document stores them in lower case).
#include <QList>
#include <QString>

namespace kestrova::web {

struct HtmlAttribute {
    QString name;
    QString value;
    bool operator==(const HtmlAttribute &) const = default;
};

// Values may be double-quoted, single-quoted or bare (up to the next blank).
// A name without "=" gets an empty value. An unterminated quote runs to the
// end of the text. Names that are not valid attribute names (empty, or holding
// quotes, "<", ">", "/" or "=") are dropped; so are later repeats of a name.
QList<HtmlAttribute> ParseAttributeText(const QString &text);

} // namespace kestrova::web
