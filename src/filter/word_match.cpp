/*
 * Latin letters are folded one UTF-16 unit at a time, so a folded line keeps its length and
 * positions, and a pattern is found with a plain indexOf on the folded line. In whole-word mode,
 * each hit is then checked at both of its edges. The full characters on either side (surrogate
 * pairs joined) are sorted into no word, a CJK word, or another word.
 */
#include "filter/word_match.h"

#include <algorithm>

namespace kestrova::filter {
namespace {

enum class WordKind { None, Latin, Cjk };

// What kind of word a character belongs to; a surrogate pair's halves are
// taken by the whole character.
WordKind KindOf(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    if (script == QChar::Script_Hangul || script == QChar::Script_Han || script == QChar::Script_Hiragana
        || script == QChar::Script_Katakana)
        return WordKind::Cjk;
    // Any letter or digit outside the four CJK scripts counts as Latin here, Cyrillic and Greek
    // included, as do non-spacing marks and '_'.
    if (QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing || c == U'_')
        return WordKind::Latin;
    return WordKind::None;
}

char32_t CharBefore(QStringView text, qsizetype at)
{
    // 0 stands for the edge of the line, which IsBoundary takes as no word, so a hit at the start
    // or end of a line always has a boundary there.
    if (at <= 0)
        return 0;
    const QChar low = text[at - 1];
    if (low.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], low);
    return low.unicode();
}

char32_t CharAt(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    const QChar high = text[at];
    if (high.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(high, text[at + 1]);
    return high.unicode();
}

// True when a word boundary stands between the two characters.
bool IsBoundary(char32_t before, char32_t after)
{
    const WordKind a = before ? KindOf(before) : WordKind::None;
    const WordKind b = after ? KindOf(after) : WordKind::None;
    // Example: 'cat' in 'category' ends between 't' and 'e', both Latin, so there is no boundary.
    // 'AI' in 'AI정책' ends between 'I' and '정', Latin and Cjk, so there is one.
    return a == WordKind::None || b == WordKind::None || a != b;
}

} // namespace

namespace {

bool FoldsAsLatin(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z';
    // Hangul syllables, the common case, are never Latin.
    return (u < 0xAC00 || u > 0xD7A3) && c.script() == QChar::Script_Latin && c.toCaseFolded() != c;
}

} // namespace

QChar FoldOtherLatinChar(QChar c)
{
    return FoldsAsLatin(c) ? c.toCaseFolded() : c;
}

bool NeedsLatinFolding(QStringView text)
{
    return std::any_of(text.begin(), text.end(), FoldsAsLatin);
}

QString FoldLatin(QStringView text)
{
    QString folded = text.toString();
    for (QChar &c : folded)
        c = FoldLatinChar(c);
    return folded;
}

WordPattern::WordPattern(const QString &phrase, bool wholeWord)
    : m_folded(FoldLatin(phrase.trimmed()))
    , m_wholeWord(wholeWord)
{
}

bool WordPattern::wholeAt(QStringView folded, qsizetype at) const
{
    const qsizetype end = at + m_folded.size();
    return IsBoundary(CharBefore(folded, at), CharAt(folded, at))
        && IsBoundary(CharBefore(folded, end), CharAt(folded, end));
}

bool WordPattern::matches(QStringView line) const
{
    // Folding never changes the length, so a line shorter than the pattern is turned down before
    // it is folded.
    if (m_folded.isEmpty() || line.size() < m_folded.size())
        return false;
    return matchesFolded(FoldLatin(line));
}

bool WordPattern::matchesFolded(QStringView folded) const
{
    if (m_folded.isEmpty() || folded.size() < m_folded.size())
        return false;
    // Searching again from at + 1 tries every occurrence, overlapping ones too. For example, 'cat'
    // in 'category cat' fails whole-word at 0 and matches at 9.
    for (qsizetype at = folded.indexOf(m_folded); at >= 0; at = folded.indexOf(m_folded, at + 1)) {
        if (!m_wholeWord || wholeAt(folded, at))
            return true;
    }
    return false;
}

bool WordPattern::matchesFoldedAt(QStringView folded, qsizetype at) const
{
    return !m_folded.isEmpty() && folded.mid(at).startsWith(m_folded) && (!m_wholeWord || wholeAt(folded, at));
}

bool WordPattern::matchesAny(const QStringList &lines) const
{
    for (const QString &line : lines) {
        if (matches(line))
            return true;
    }
    return false;
}

} // namespace kestrova::filter
