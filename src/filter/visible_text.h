#pragma once
// The text a reader sees of a piece of page markup.
//
// The scans collect titles and comments from the serialised page, where
// "&" stands as "&amp;", a blank as "&nbsp;" and a line break as "<BR>". The
// rendered document holds the decoded characters and no tags at all, so a text
// is searched there line by line: the markup is cut at every tag, each piece
// is decoded and trimmed, and the blank pieces are dropped.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace kestrova::filter {

// Decodes character references: the named ones of HTML 4 (and "&apos;"),
// decimal "&#39;" and hexadecimal "&#x27;". A reference without its ';', an
// unknown name or a number that is no character is left as it stands.
QString DecodeHtmlEntities(const QString &text);

// The pieces of the markup between its tags ("<" up to the next ">"; a
// comment "<!--" up to "-->"), each decoded and trimmed, blank pieces dropped,
// in order. A "<" that cannot start a tag (followed by a blank, a digit or
// nothing) is text. What a SCRIPT or STYLE element holds is not shown, so it
// gives no piece.
QStringList VisibleTextLines(const QString &markup);

// The pieces of the markup between its tags as VisibleTextLines cuts them,
// before decoding and trimming, so every line it gives stands within one
// piece. Stops at the first piece for which `visit` is true, and is then true.
bool ForEachTextPiece(const QString &markup, const std::function<bool(QStringView)> &visit);

// DecodeHtmlEntities for a view, its result appended to `out`.
void AppendDecoded(QStringView text, QString &out);
// The character reference that starts at text[amp] (its '&') as
// DecodeHtmlEntities reads it: its character and the position behind its ';'.
// False where the '&' stands as it is.
bool DecodeReferenceAt(QStringView text, qsizetype amp, char32_t &codePoint, qsizetype &behind);

} // namespace kestrova::filter
