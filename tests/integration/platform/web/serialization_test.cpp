// The document HTML as the old control wrote it, pinned on a real engine: each
// fragment is loaded into a page and its serialisation compared.
//
// The rules: tag names upper case; attribute names as the document holds them
// (lower case); an attribute value is written bare when it is non-empty and
// holds only letters, digits and _ . : # -, otherwise in double quotes with
// & " and no-break space as entities; href and src values are absolute;
// text has & < > and no-break space as entities; script, style (and the other
// raw-text elements) are written as they are; void elements get no end tag;
// comments are kept.
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

struct Fragment {
    const char *source;
    const char *expected; // "$BASE" stands for the page's origin
};

const Fragment kFragments[] = {
    {"<br>", "<BR>"},
    {"<em>e</em><a>x</a>", "<EM>e</EM><A>x</A>"},
    {"<DIV CLASS=\"A\">d</DIV>", "<DIV class=A>d</DIV>"},
    {"<dd class=\"Cmt_body\" id=c-1.2>t</dd>", "<DD class=Cmt_body id=c-1.2>t</DD>"},
    {"<li class=\"n1 first\">r</li>", "<LI class=\"n1 first\">r</LI>"},
    {"<font color=\"#DFDFDF\">g</font>", "<FONT color=#DFDFDF>g</FONT>"},
    {"<span title=\"\">s</span><input disabled>", "<SPAN title=\"\">s</SPAN><INPUT disabled=\"\">"},
    {"<span data-x='say \"hi\" & a>b'>q</span>", "<SPAN data-x=\"say &quot;hi&quot; &amp; a>b\">q</SPAN>"},
    {"<span title=\"a&nbsp;b\">n</span>", "<SPAN title=\"a&nbsp;b\">n</SPAN>"},
    {"<a href=\"read?bbsId=D1&amp;articleId=12\">l</a>",
     "<A href=\"$BASE/read?bbsId=D1&amp;articleId=12\">l</A>"},
    {"<a href=\"/profile/list?key=Qw7RtPz3LmKa&group_id=1\">p</a>",
     "<A href=\"$BASE/profile/list?key=Qw7RtPz3LmKa&amp;group_id=1\">p</A>"},
    {"<a href=\"#top\">h</a>", "<A href=\"$BASE/fragments#top\">h</A>"},
    {"<a href=\"javascript:void(0)\">j</a>", "<A href=\"javascript:void(0)\">j</A>"},
    {"<img src=\"img/a.png\" alt=\"\">", "<IMG src=\"$BASE/img/a.png\" alt=\"\">"},
    {"<iframe src=\"about:blank\"></iframe>", "<IFRAME src=about:blank></IFRAME>"},
    {"a &lt; b &gt; c &amp; d&nbsp;e \"q\"", "a &lt; b &gt; c &amp; d&nbsp;e \"q\""},
    {"게시판 리스트 <em>프로필</em>", "게시판 리스트 <EM>프로필</EM>"},
    {"<!-- note & <b> -->", "<!-- note & <b> -->"},
    {"<script>if (a < b && c > d) x();</script>", "<SCRIPT>if (a < b && c > d) x();</SCRIPT>"},
    {"<style>p > b { color: red }</style>", "<STYLE>p > b { color: red }</STYLE>"},
    {"<textarea>a<b & c</textarea>", "<TEXTAREA>a&lt;b &amp; c</TEXTAREA>"},
    {"<div><p>one<p>two</div>", "<DIV><P>one</P><P>two</P></DIV>"},
    {"<table><tr><td width=50% nowrap>x</td></tr></table>",
     "<TABLE><TBODY><TR><TD width=\"50%\" nowrap=\"\">x</TD></TR></TBODY></TABLE>"},
    {"<ul><li>a<li>b</ul><hr><wbr>", "<UL><LI>a</LI><LI>b</LI></UL><HR><WBR>"},
    {"<svg width=10><circle r=\"1\"/></svg>", "<SVG width=10><CIRCLE r=1></CIRCLE></SVG>"},
    {"<template><b>t</b></template>", "<TEMPLATE><B>t</B></TEMPLATE>"},
    {"<my-widget foo=bar>w</my-widget>", "<MY-WIDGET foo=bar>w</MY-WIDGET>"},
};

} // namespace

TEST_F(WebTest, SerialisationTable)
{
    QString body;
    for (size_t i = 0; i < std::size(kFragments); ++i)
        body += QStringLiteral("<!--case%1-->%2<!--end%1-->").arg(i).arg(QString::fromUtf8(kFragments[i].source));
    server.setPage(QStringLiteral("/fragments"), Page(body));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/fragments"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    const QString inner = doc->RootInnerHtml();
    const QString base = server.url(QString());
    for (size_t i = 0; i < std::size(kFragments); ++i) {
        const QString open = QStringLiteral("<!--case%1-->").arg(i);
        const QString close = QStringLiteral("<!--end%1-->").arg(i);
        const qsizetype from = inner.indexOf(open);
        const qsizetype to = inner.indexOf(close);
        ASSERT_TRUE(from >= 0 && to > from) << kFragments[i].source;
        const QString got = inner.mid(from + open.size(), to - from - open.size());
        const QString expected = QString::fromUtf8(kFragments[i].expected).replace(QStringLiteral("$BASE"), base);
        EXPECT_EQ(got, expected) << "fragment: " << kFragments[i].source;
    }
}

TEST_F(WebTest, RootHtmlAndTextModel)
{
    server.setPage(QStringLiteral("/doc"),
                   QByteArray("<!DOCTYPE html><html lang=\"ko\"><head><title>제목 &amp; 이름</title>"
                              "<style>b{}</style><script>var s = 'hidden';</script></head>"
                              "<body class=main>Hello <b>Wor</b>ld<script>var t = 1;</script>"
                              "<noscript>off</noscript><textarea>typed</textarea>"
                              "<p>a &amp; b</p>\n</body></html>"));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/doc"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasBody());
    EXPECT_EQ(doc->Title(), QStringLiteral("제목 & 이름"));
    const QString outer = doc->RootOuterHtml();
    const QString inner = doc->RootInnerHtml();
    EXPECT_TRUE(outer.startsWith(QStringLiteral("<HTML lang=ko><HEAD><TITLE>제목 &amp; 이름</TITLE>")))
        << outer.left(80).toStdString();
    EXPECT_TRUE(outer.endsWith(QStringLiteral("</BODY></HTML>")));
    EXPECT_EQ(QStringLiteral("<HTML lang=ko>") + inner + QStringLiteral("</HTML>"), outer);
    EXPECT_TRUE(inner.contains(QStringLiteral("<BODY class=main>Hello <B>Wor</B>ld<SCRIPT>var t = 1;</SCRIPT>")));
    // Only the rendered text of the body: no title, script, style, noscript or textarea text.
    EXPECT_EQ(doc->RenderedText(), QStringLiteral("Hello World" "a & b\n"));
}
