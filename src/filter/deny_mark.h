#pragma once
// The deny mark and the markup walk that places it in a rendered document.
//
// A mark is a FONT element wrapped around a found text range; the page is not
// reloaded and nothing is removed. The walk keeps two markup pointers: the
// start pointer (right gravity) from which the next search runs, and the end
// pointer (left gravity) that receives the end of a match.
//
// Texts are collected from the serialised page; they are searched in the
// rendered document by what the reader sees (visible_text.h): line by line,
// entities decoded.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/web/html_document.h"

namespace kestrova::filter {

// The longest text the rendered-document search is given.
inline constexpr int kSearchTextLimit = 1023;
// How far behind an article's number its title may begin (and one line of
// the title behind the one before it) for the title to count as that row's;
// the text between may not hold a number as long as the article's either
// (that would be the next row's).
inline constexpr qsizetype kRowReach = 100;

// The attribute text of the deny mark: grey on white, or white on white.
QString DenyMarkAttributes(bool wholeWhite);

// At most 1023 UTF-16 units of the text, never ending inside a surrogate pair.
QString CutSearchText(const QString &text);

class MarkupWalk {
public:
    // Start pointer at the start of the document's content, end pointer at its end.
    explicit MarkupWalk(web::HtmlDocument &document);

    // Searches the rendered text forward from the start pointer (no case
    // matching, not whole-word). On success the start pointer stands at the
    // match and the end pointer behind it. Anything but a non-empty match at or
    // behind the start pointer counts as a miss, so loops over Find always end.
    bool Find(const QString &text);
    // Like Find, for a number that stands whole: no digit right before or after it.
    bool FindWholeNumber(const QString &digits);
    // Wraps the last match in a FONT element with these attributes and moves
    // the start pointer behind it.
    void MarkFound(const QString &attributes);
    // Moves the start pointer behind the last match without marking it.
    void SkipFound();

    // Where the next search starts, to come back to it.
    void ReturnTo(const web::MarkupPointer &here) { m_start.MoveToPointer(here); }

    // Finds the row of an article by its number (from the start pointer) and
    // marks the visible lines of its title behind it, each in the same row as
    // what comes before (kRowReach). Titles are not cut. A number whose title
    // does not follow is passed over
    // for its next occurrence. False when no row is found: the walk is then
    // where it was. On success it stands behind the title.
    bool MarkRowTitle(const QString &articleNumber, const QString &titleMarkup, const QString &attributes);
    // Marks every occurrence, from the start pointer on, of each visible line
    // of the markup, line after line. False when no line was found.
    bool MarkEveryLine(const QString &markup, const QString &attributes);
    // As MarkEveryLine for lines already cut (VisibleTextLines).
    bool MarkLines(const QStringList &lines, const QString &attributes);

    // As MarkRowTitle, folding the title (HtmlDocument::FoldRange) behind a
    // warning naming `word` instead of marking it.
    bool FoldRowTitle(const QString &articleNumber, const QString &titleMarkup, const QString &word);
    // Folds every occurrence, from the start pointer on, of the markup's
    // visible lines standing one right behind the other (kRowReach), each
    // occurrence as one item. False when none was found.
    bool FoldEveryOccurrence(const QString &markup, const QString &word);
    bool FoldLines(const QStringList &lines, const QString &word);

private:
    // The ranges of a row's title lines (MarkRowTitle): true with the walk
    // behind the title, or false with the walk where it was.
    bool FindRowTitle(const QString &articleNumber, const QString &titleMarkup,
                      QList<std::pair<web::MarkupPointer, web::MarkupPointer>> &ranges);

    web::HtmlDocument &m_document;
    web::MarkupPointer m_start;
    web::MarkupPointer m_end;
};

} // namespace kestrova::filter
