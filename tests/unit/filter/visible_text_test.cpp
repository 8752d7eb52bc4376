// The text the reader sees of page markup: references decoded, tags as line
// boundaries, blanks trimmed.
#include <gtest/gtest.h>

#include "filter/visible_text.h"
#include "qstring_printer.h"

namespace kestrova::filter {
namespace {

TEST(FilterVisibleText, DecodesCharacterReferences)
{
    const struct {
        const char *markup;
        const char *expected;
    } cases[] = {
        {"R&amp;D", "R&D"},
        {"&lt;b&gt; &quot;x&quot; &#39;y&#39; &apos;z&apos;", "<b> \"x\" 'y' 'z'"},
        {"a&nbsp;b", "a\u00a0b"},
        {"&copy; &eacute; &euro; &hellip; &mdash; &hearts; &Omega;&omega;", "© é € … — ♥ Ωω"},
        {"&#xAC00;&#44032;&#X1F600;", "가가😀"},
        {"&amp;lt;", "&lt;"},                       // decoded once
        {"AT&T &amp R&D; &unknown; &#; &#x; &#0; &#xD800; &#1114112;",
         "AT&T &amp R&D; &unknown; &#; &#x; &#0; &#xD800; &#1114112;"}, // left as they stand
        {"&AMP; &Amp;", "&AMP; &Amp;"},             // names are case-sensitive
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeHtmlEntities(QString::fromUtf8(c.markup)), QString::fromUtf8(c.expected)) << c.markup;
}

TEST(FilterVisibleText, TagsAreLineBoundaries)
{
    const struct {
        const char *markup;
        QStringList expected;
    } cases[] = {
        {"한 줄", {"한 줄"}},
        {"첫 줄<BR>둘째 줄<br />\n셋째 줄<br/>", {"첫 줄", "둘째 줄", "셋째 줄"}},
        {"<P>문단</P><P>다음&nbsp;문단</P>", {"문단", "다음\u00a0문단"}},
        {"보세요 <A href=\"http://x/?a=1&amp;b=2\" title=\"a>b\">링크</A> 여기", {"보세요", "링크", "여기"}},
        {"<B>굵게</B> 쓴 제목", {"굵게", "쓴 제목"}},
        {"&lt;b&gt; 태그는 글자", {"<b> 태그는 글자"}},
        {"a < b and 3<4 <", {"a < b and 3<4 <"}},          // no tag can start there
        {"앞<!-- <BR> 숨김 -->뒤", {"앞", "뒤"}},
        {"  \r\n\t<BR>&nbsp;<BR> ", {}},                     // blank lines dropped
        {"끝나지 않은 <SPAN class=\"x", {"끝나지 않은"}},
        {"> 인용한 줄<BR>> 또 한 줄<BR>답", {"> 인용한 줄", "> 또 한 줄", "답"}},
        // What scripts and styles hold is never shown; an element whose name
        // only begins alike is shown.
        {"<P>글</P><SCRIPT>if (a<b) go('<P>x</P>');</SCRIPT>끝", {"글", "끝"}},
        {"앞<style type=text/css>p { color: red }</Style>뒤<SCRIPTX>보임</SCRIPTX>", {"앞", "뒤", "보임"}},
        {"앞<SCRIPT>닫히지 않음", {"앞"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VisibleTextLines(QString::fromUtf8(c.markup)), c.expected) << c.markup;
}

} // namespace
} // namespace kestrova::filter
