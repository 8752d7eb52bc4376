#pragma once
// The deny mark and the markup walk that places it in a rendered document.
//
// A mark is a FONT element wrapped around a found text range; the page is not
// reloaded and nothing is removed. The walk keeps two markup pointers: the
// start pointer (right gravity) from which the next search runs, and the end
// pointer (left gravity) that receives the end of a match.
#include <QString>

#include "platform/web/html_document.h"

namespace kestrova::filter {

// The attribute text of the deny mark: grey on white, or white on white.
QString DenyMarkAttributes(bool wholeWhite);

// The list markup writes "<" and ">" as entities while the rendered text holds
// the characters: every "&lt;" becomes "<", then every "&gt;" becomes ">".
// No other entity is decoded.
QString TurnBackAngleEntities(const QString &text);

class MarkupWalk {
public:
    // Start pointer at the start of the document's content, end pointer at its end.
    explicit MarkupWalk(web::HtmlDocument &document);

    // Searches the rendered text forward from the start pointer (no case
    // matching, not whole-word). On success the start pointer stands at the
    // match and the end pointer behind it. Anything but a non-empty match at or
    // behind the start pointer counts as a miss, so loops over Find always end.
    bool Find(const QString &text);
    // Wraps the last match in a FONT element with these attributes and moves
    // the start pointer behind it.
    void MarkFound(const QString &attributes);
    // Moves the start pointer behind the last match without marking it.
    void SkipFound();

private:
    web::HtmlDocument &m_document;
    web::MarkupPointer m_start;
    web::MarkupPointer m_end;
};

} // namespace kestrova::filter
