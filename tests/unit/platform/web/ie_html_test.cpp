// Rewriting the engine's HTML5 serialisation into the old control's form.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QRandomGenerator>

#include "ie_html.h"

using namespace kestrova::web;

TEST(WebIeHtml, RewriteTable)
{
    // Attribute values found in this table are replaced by the address they map to; a value it
    // lacks stays as written.
    const QHash<QString, QString> urls{
        {QStringLiteral("read?bbsId=D1&articleId=12"), QStringLiteral("http://tolva.localhost/read?bbsId=D1&articleId=12")},
        {QStringLiteral("a.png"), QStringLiteral("http://tolva.localhost/a.png")},
    };
    // Each case pairs engine serialisation with the expected output: element names upper-cased,
    // attribute names left as they are, values quoted only where needed, and text, comments,
    // script and style content copied unchanged.
    struct Case {
        const char16_t *html5;
        const char16_t *expected;
    } cases[] = {
        {u"<br>", u"<BR>"},
        {u"<em>e</em><a>x</a>", u"<EM>e</EM><A>x</A>"},
        {u"<div class=\"Cmt_body\" id=\"c-1.2:x#y\">t</div>", u"<DIV class=Cmt_body id=c-1.2:x#y>t</DIV>"},
        {u"<li class=\"n1 first\">r</li>", u"<LI class=\"n1 first\">r</LI>"},
        {u"<span title=\"\"></span><input disabled=\"\">", u"<SPAN title=\"\"></SPAN><INPUT disabled=\"\">"},
        {u"<span data-x=\"say &quot;hi&quot; &amp; a>b\">q</span>", u"<SPAN data-x=\"say &quot;hi&quot; &amp; a>b\">q</SPAN>"},
        {u"<span title=\"a&nbsp;b\">n</span>", u"<SPAN title=\"a&nbsp;b\">n</SPAN>"},
        {u"<td width=\"50%\">", u"<TD width=\"50%\">"},
        {u"<font color=\"#DFDFDF\" style=\"background-color:white\">", u"<FONT color=#DFDFDF style=background-color:white>"},
        {u"<a href=\"read?bbsId=D1&amp;articleId=12\">l</a>",
         u"<A href=\"http://tolva.localhost/read?bbsId=D1&amp;articleId=12\">l</A>"},
        {u"<img src=\"a.png\" alt=\"\">", u"<IMG src=\"http://tolva.localhost/a.png\" alt=\"\">"},
        {u"<a href=\"unknown.html\">u</a>", u"<A href=unknown.html>u</A>"},
        {u"<a title=\"a.png\">t</a>", u"<A title=a.png>t</A>"}, // only href and src are addresses
        {u"a &lt; b &gt; c &amp; d&nbsp;e \"q\"", u"a &lt; b &gt; c &amp; d&nbsp;e \"q\""},
        {u"게시판 리스트 <em>프로필</em>", u"게시판 리스트 <EM>프로필</EM>"},
        {u"<!-- note & <b> -->x", u"<!-- note & <b> -->x"},
        {u"<script>if (a < b && c > d) x(\"</b>\");</script>", u"<SCRIPT>if (a < b && c > d) x(\"</b>\");</SCRIPT>"},
        {u"<style>p > b { color: red }</style>", u"<STYLE>p > b { color: red }</STYLE>"},
        {u"<textarea>a&lt;b</textarea>", u"<TEXTAREA>a&lt;b</TEXTAREA>"},
        {u"<svg width=\"10\"><foreignObject></foreignObject></svg>", u"<SVG width=10><FOREIGNOBJECT></FOREIGNOBJECT></SVG>"},
        {u"<my-widget foo=\"bar\">w</my-widget>", u"<MY-WIDGET foo=bar>w</MY-WIDGET>"},
        // other serialisations (XML, hand-written) are read as well
        {u"<br /><p a='1' b=2 c>x</p>", u"<BR><P a=1 b=2 c=\"\">x</P>"},
        {u"<p title=\"&#10;&#x41;&bogus;&amp\">", u"<P title=\"\nA&amp;bogus;&amp;amp\">"},
    };
    // The second case list covers other input forms: self-closing tags, single-quoted or bare
    // values and attributes with no value, which come out as ="".
    for (const Case &c : cases)
        EXPECT_EQ(ToIeHtml(QStringView(c.html5), urls), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.html5).toStdString();
}

// Plain values such as a class name, a colour or "about:blank" stay bare; an empty value, a blank,
// '&', a quote, a no-break space or non-ASCII text makes it quoted, with &, " and the no-break
// space written as entities.
TEST(WebIeHtml, AttributeValueRule)
{
    EXPECT_EQ(IeAttributeValue(u"Cmt_body"), QStringLiteral("Cmt_body"));
    EXPECT_EQ(IeAttributeValue(u"#DFDFDF"), QStringLiteral("#DFDFDF"));
    EXPECT_EQ(IeAttributeValue(u"about:blank"), QStringLiteral("about:blank"));
    EXPECT_EQ(IeAttributeValue(u""), QStringLiteral("\"\""));
    EXPECT_EQ(IeAttributeValue(u"n1 first"), QStringLiteral("\"n1 first\""));
    EXPECT_EQ(IeAttributeValue(u"http://h/p?a=1&b=2"), QStringLiteral("\"http://h/p?a=1&amp;b=2\""));
    EXPECT_EQ(IeAttributeValue(u"제목"), QStringLiteral("\"제목\""));
    EXPECT_EQ(IeAttributeValue(u"say \"x\"\u00a0"), QStringLiteral("\"say &quot;x&quot;&nbsp;\""));
}

// Broken input never hangs or crashes, and keeps its text.
TEST(WebIeHtml, MalformedInputIsCopiedThrough)
{
    // Each input stops inside a tag, quote, comment, declaration or raw-text element, or carries
    // an entity or character reference that cannot be decoded.
    const char16_t *inputs[] = {u"<", u"<<", u"a < b", u"<1>", u"</", u"</>", u"<a", u"<a href", u"<a href=\"x",
                                u"<a href='x", u"<!--", u"<!-- x", u"<!", u"<?x", u"<script>unterminated",
                                u"<style>", u"<a b=>", u"<a =x>", u"<a/b>", u"&", u"<p title=\"&#99999999;&#xD800;\">"};
    for (const char16_t *in : inputs) {
        const QString out = ToIeHtml(QStringView(in));
        // Each input must produce output within a fixed multiple of its length; the loop finishing
        // at all shows none of them hangs.
        EXPECT_LE(out.size(), QStringView(in).size() * 4 + 8) << QString::fromUtf16(in).toStdString();
    }
    EXPECT_EQ(ToIeHtml(u"a < b"), QStringLiteral("a < b"));
    EXPECT_EQ(ToIeHtml(u"<script>unterminated"), QStringLiteral("<SCRIPT>unterminated"));
    // A reference to a code point out of range is not decoded; its '&' is written as an entity so
    // the original text survives.
    EXPECT_EQ(ToIeHtml(u"<p title=\"&#99999999;\">"), QStringLiteral("<P title=\"&amp;#99999999;\">"));

    // Random mixtures of the characters that matter.
    const QString alphabet = QStringLiteral("<>/=\"' !-?&;abp#\u00a0");
    // A fixed seed makes the 2000 rounds the same on every run; each input is up to 39 characters
    // drawn from the markup characters in alphabet.
    QRandomGenerator rng(20240101);
    for (int round = 0; round < 2000; ++round) {
        QString in;
        const int len = int(rng.bounded(40));
        for (int k = 0; k < len; ++k)
            in += alphabet[int(rng.bounded(alphabet.size()))];
        const QString out = ToIeHtml(in);
        EXPECT_LE(out.size(), in.size() * 8 + 8) << in.toStdString();
    }
}
