#pragma once
// The document HTML as the old control wrote it, made from the engine's own
// serialisation (innerHTML, the HTML5 fragment serialisation).
//
// The rules of the old form:
//  * tag names in upper case ("<BR>", "</A>", "<EM>"); attribute names as the
//    document holds them (lower case for HTML);
//  * an attribute value is written bare when it is not empty and holds only
//    letters, digits and the characters _ . : # - ; otherwise it is written in
//    double quotes, with "&" as "&amp;", the quote as "&quot;" and no-break
//    space as "&nbsp;";
//  * href and src values are absolute (the document resolves them; see
//    `absoluteUrls`);
//  * text keeps "&amp;", "&lt;", "&gt;" and "&nbsp;"; the contents of script,
//    style and the other raw-text elements are written as they are; comments
//    are kept; void elements have no end tag.
// The engine's serialisation already writes text, comments and raw text that
// way, so only tags are rewritten.
#include <QHash>
#include <QString>
#include <QStringView>

namespace kestrova::web {

// Rewrites an HTML5 serialisation into the old form. `absoluteUrls` maps an
// href/src value (as written in the document) to its absolute address; values
// not in the map are kept. Malformed input is copied through as text; this
// never fails.
QString ToIeHtml(QStringView html5, const QHash<QString, QString> &absoluteUrls = {});

// One attribute value in the old form, with its quotes when it needs them.
QString IeAttributeValue(QStringView value);

} // namespace kestrova::web
