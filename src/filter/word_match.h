#pragma once
// Finding the reader's filtered words in the text a reader sees.
//
// A pattern is searched for in one visible line at a time (visible_text.h:
// entities decoded, cut at tags), so a phrase never matches across a line
// break. Latin letters match without case; Hangul and everything else as
// written. A whole-word pattern matches only where it neither starts nor ends
// inside a word: a word is a run of letters and digits of one kind, Hangul
// (and other CJK) being one kind and Latin letters with digits another, so
// "AI" is a whole word in "AI정책" and "2024" in "2024년", but "예산" is not in
// "예산은" and "cat" is not in "category".
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kestrova::filter {

// The text with Latin letters folded to lower case, everything else as it is.
QString FoldLatin(QStringView text);
// One character as FoldLatin gives it.
QChar FoldOtherLatinChar(QChar c);
inline QChar FoldLatinChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 0x20)) : c;
    return u >= 0xAC00 && u <= 0xD7A3 ? c : FoldOtherLatinChar(c); // Hangul syllables, the common case
}
// False when FoldLatin would give the text back unchanged.
bool NeedsLatinFolding(QStringView text);

class WordPattern {
public:
    WordPattern() = default;
    // `phrase` is trimmed; an empty phrase matches nothing.
    WordPattern(const QString &phrase, bool wholeWord);

    bool isEmpty() const { return m_folded.isEmpty(); }
    // True when the pattern stands in the line.
    bool matches(QStringView line) const;
    // True when it stands in any of the lines.
    bool matchesAny(const QStringList &lines) const;
    // As matches, for a line already folded (FoldLatin): many patterns
    // against one line fold it once.
    bool matchesFolded(QStringView foldedLine) const;
    // True when the pattern stands in the folded line right at `at`.
    bool matchesFoldedAt(QStringView foldedLine, qsizetype at) const;
    // The pattern as it is searched for (trimmed, Latin letters folded).
    const QString &folded() const { return m_folded; }

private:
    bool wholeAt(QStringView folded, qsizetype at) const;

    QString m_folded;
    bool m_wholeWord = false;
};

} // namespace kestrova::filter
