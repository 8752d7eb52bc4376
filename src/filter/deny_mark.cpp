/*
 * Places the deny mark in a rendered document by walking it with the two markup pointers of
 * MarkupWalk. Find moves the start pointer onto a match and the end pointer behind it, and each
 * marking, folding or skipping step then puts the start pointer past that match so the next search
 * runs further on. Row titles are found by first locating the article number as a whole number,
 * then each title line close behind it. Line-wise marking restarts every line from one point,
 * while folding needs all lines to follow one another.
 */
#include "filter/deny_mark.h"

#include <QList>
#include <utility>

#include "filter/visible_text.h"

namespace kestrova::filter {

QString DenyMarkAttributes(bool wholeWhite)
{
    // Both variants keep a white background and differ only in text colour, so the white mark
    // hides the text while the grey one only fades it.
    return wholeWhite ? QStringLiteral("COLOR=#FFFFFF STYLE=\"background-color:white\"")
                      : QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");
}

QString CutSearchText(const QString &text)
{
    if (text.size() <= kSearchTextLimit)
        return text;
    // Example: for a 2000-unit text whose unit at index 1022 is a high surrogate, the length drops
    // to 1022 so the pair is not split; otherwise 1023 units are kept.
    qsizetype length = kSearchTextLimit;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

MarkupWalk::MarkupWalk(web::HtmlDocument &document)
    : m_document(document),
      m_start(document.CreateMarkupPointer(web::Gravity::Right)),
      m_end(document.CreateMarkupPointer(web::Gravity::Left))
{
    m_document.MoveToContentStart(m_start);
    m_document.MoveToContentEnd(m_end);
}

bool MarkupWalk::Find(const QString &text)
{
    const qsizetype from = m_start.position();
    if (!m_document.FindText(text, m_start, m_end))
        return false;
    // A match must lie ahead and be non-empty; otherwise the walk could stand still.
    return m_start.position() >= from && m_end.position() > m_start.position();
}

bool MarkupWalk::FindWholeNumber(const QString &digits)
{
    const QString &text = m_document.RenderedText();
    // Pointer positions are used as indexes into the rendered text; an index outside it counts as
    // no digit, so a number at the very start or end can still stand whole.
    auto isDigit = [&](qsizetype at) { return at >= 0 && at < text.size() && text.at(at).isDigit(); };
    while (Find(digits)) {
        if (!isDigit(m_start.position() - 1) && !isDigit(m_end.position()))
            return true;
        // Example: searching "12" in "312 12" first matches inside "312" with a digit before it,
        // so the start moves behind that match and the next search finds the lone "12".
        m_start.MoveToPointer(m_end);
    }
    return false;
}

void MarkupWalk::MarkFound(const QString &attributes)
{
    m_document.InsertFontElement(attributes, m_start, m_end);
    SkipFound();
}

void MarkupWalk::SkipFound()
{
    m_start.MoveToPointer(m_end);
}

bool MarkupWalk::MarkRowTitle(const QString &articleNumber, const QString &titleMarkup,
                              const QString &attributes)
{
    QList<std::pair<web::MarkupPointer, web::MarkupPointer>> ranges;
    if (!FindRowTitle(articleNumber, titleMarkup, ranges))
        return false;
    for (const auto &[start, end] : std::as_const(ranges))
        m_document.InsertFontElement(attributes, start, end);
    return true;
}

bool MarkupWalk::FoldRowTitle(const QString &articleNumber, const QString &titleMarkup, const QString &word)
{
    QList<std::pair<web::MarkupPointer, web::MarkupPointer>> ranges;
    if (!FindRowTitle(articleNumber, titleMarkup, ranges))
        return false;
    // One fold spans from the first line's start to the last line's end, taking in whatever stands
    // between the lines.
    m_document.FoldRange(word, ranges.first().first, ranges.last().second);
    return true;
}

bool MarkupWalk::FindRowTitle(const QString &articleNumber, const QString &titleMarkup,
                              QList<std::pair<web::MarkupPointer, web::MarkupPointer>> &ranges)
{
    const QStringList lines = VisibleTextLines(titleMarkup);
    const web::MarkupPointer from = m_start;
    if (lines.isEmpty() || articleNumber.isEmpty())
        return false;
    const QString &text = m_document.RenderedText();
    // Text between parts of one row: near, and without another article's number.
    auto sameRow = [&](qsizetype from, qsizetype to) {
        if (to - from > kRowReach)
            return false;
        qsizetype digits = 0;
        for (qsizetype i = from; i < to; ++i) {
            digits = text.at(i).isDigit() ? digits + 1 : 0;
            // Example: for article "4512" a gap holding "4513" reaches a run of four digits and
            // belongs to the next row, while "page 1 of 3" never gets past a run of one.
            if (digits >= articleNumber.size())
                return false;
        }
        return true;
    };
    while (FindWholeNumber(articleNumber)) {
        // The position behind the number is kept so that a failed title attempt resumes the number
        // search from there, not from the row before.
        SkipFound();
        const web::MarkupPointer behindNumber = m_start;
        // Every line must be found before anything is marked.
        ranges.clear();
        for (const QString &line : lines) {
            const qsizetype from = m_start.position();
            if (!Find(line) || !sameRow(from, m_start.position()))
                break;
            ranges.append({m_start, m_end});
            SkipFound();
        }
        if (ranges.size() == lines.size())
            return true;
        ReturnTo(behindNumber);
    }
    ReturnTo(from);
    return false;
}

bool MarkupWalk::MarkEveryLine(const QString &markup, const QString &attributes)
{
    return MarkLines(VisibleTextLines(markup), attributes);
}

bool MarkupWalk::MarkLines(const QStringList &lines, const QString &attributes)
{
    const web::MarkupPointer from = m_start;
    bool found = false;
    for (const QString &line : lines) {
        // Every line is searched from the same starting point, so lines are marked wherever they
        // occur rather than only in order behind each other.
        ReturnTo(from);
        const QString searchText = CutSearchText(line);
        while (Find(searchText)) {
            MarkFound(attributes);
            found = true;
        }
    }
    return found;
}

bool MarkupWalk::FoldEveryOccurrence(const QString &markup, const QString &word)
{
    return FoldLines(VisibleTextLines(markup), word);
}

bool MarkupWalk::FoldLines(const QStringList &lines, const QString &word)
{
    if (lines.isEmpty())
        return false;
    bool found = false;
    // The first line, then each of the others right behind the one before.
    while (Find(CutSearchText(lines.first()))) {
        const web::MarkupPointer start = m_start;
        const web::MarkupPointer firstEnd = m_end;
        bool whole = true;
        // With a single line, whole stays true and each occurrence is folded alone; otherwise each
        // further line must begin within kRowReach of the previous line's end, and only distance
        // is checked here.
        for (qsizetype i = 1; i < lines.size() && whole; ++i) {
            SkipFound();
            const qsizetype from = m_start.position();
            whole = Find(CutSearchText(lines[i])) && m_start.position() - from <= kRowReach;
        }
        if (whole) {
            m_document.FoldRange(word, start, m_end);
            found = true;
            SkipFound();
        } else {
            m_start.MoveToPointer(firstEnd); // the next occurrence of the first line
        }
    }
    return found;
}

} // namespace kestrova::filter
