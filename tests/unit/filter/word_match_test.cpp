// The reader's filtered words in the text a reader sees: without case for
// Latin letters, Hangul as written, whole words at Hangul and Latin
// boundaries, one visible line at a time.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "filter/visible_text.h"
#include "filter/word_match.h"

using namespace kestrova::filter;

TEST(WordMatch, PhrasesInALine)
{
    struct Case {
        const char16_t *phrase;
        bool wholeWord;
        const char16_t *line;
        bool matches;
    } cases[] = {
        // Anywhere: inside words too.
        {u"예산", false, u"R&D 예산은 줄이면 안 된다", true},
        {u"cat", false, u"Category of debate", true},
        {u"삭감 논란", false, u"예산 삭감 논란, 어떻게 보십니까?", true},
        // Whole words: a Hangul particle joins the word, punctuation and blanks end it.
        {u"예산", true, u"R&D 예산은 줄이면 안 된다", false},
        {u"예산", true, u"올해 예산, 어떻게 보십니까", true},
        {u"예산", true, u"예산", true},
        {u"예산", true, u"국가예산 논의", false},
        {u"cat", true, u"category", false},
        {u"cat", true, u"a cat.", true},
        {u"2024", true, u"20245", false},
        // Where Hangul meets Latin letters or digits, one word ends and another begins.
        {u"AI", true, u"AI정책 토론", true},
        {u"2024", true, u"2024년 예산", true},
        {u"정책", true, u"AI정책 토론", true},
        // Latin letters without case; accented ones too.
        {u"ai", true, u"AI정책", true},
        {u"CAFÉ", false, u"동네 café 이야기", true},
        {u"Debate", false, u"DEBATE", true},
        // Hangul as written: the same syllables spelt in loose jamo are other text.
        {u"예산", false, u"\u1106\u1168\u1109\u1161\u11AB", false},
        // A phrase that starts or ends with a sign ends a word there itself.
        {u"#토론", true, u"오늘의 #토론주제", false},
        {u"#토론", false, u"오늘의 #토론주제", true},
        {u"R&D", true, u"R&D 예산", true},
        // Blanks around the phrase are not part of it; an empty one matches nothing.
        {u"  예산 ", false, u"예산", true},
        {u"", false, u"예산", false},
        {u"   ", false, u"   ", false},
        {u"예산안", false, u"예산", false},
        // Characters outside the basic plane keep their boundaries.
        {u"ai", true, u"😀ai😀", true},
    };
    for (const Case &c : cases) {
        const WordPattern pattern(QString::fromUtf16(c.phrase), c.wholeWord);
        EXPECT_EQ(pattern.matches(QString::fromUtf16(c.line)), c.matches)
            << QString::fromUtf16(c.phrase).toStdString() << (c.wholeWord ? " (whole word) in " : " in ")
            << QString::fromUtf16(c.line).toStdString();
    }
}

// What the reader sees of markup: entities decoded, one line at a time.
TEST(WordMatch, TheVisibleLinesOfMarkup)
{
    const QStringList lines = VisibleTextLines(QStringLiteral("R&amp;D 예산은<BR>삭감<BR>\n논란&nbsp;입니다 &lt;속보&gt;"));
    EXPECT_TRUE(WordPattern(QStringLiteral("R&D"), true).matchesAny(lines));
    EXPECT_TRUE(WordPattern(QStringLiteral("<속보>"), true).matchesAny(lines));
    EXPECT_TRUE(WordPattern(QStringLiteral("논란"), true).matchesAny(lines));
    EXPECT_FALSE(WordPattern(QStringLiteral("삭감 논란"), false).matchesAny(lines)) << "a phrase never spans lines";
    EXPECT_FALSE(WordPattern(QStringLiteral("amp"), false).matchesAny(lines)) << "entities are read as their characters";
    EXPECT_FALSE(WordPattern(QStringLiteral("BR"), false).matchesAny(lines)) << "tags are not text";
}

TEST(WordMatch, FoldingTouchesOnlyLatinLetters)
{
    EXPECT_EQ(FoldLatin(u"AÉ예산ΣЖ1"), QStringLiteral("aé예산ΣЖ1"));
}
