// Find-and-mark on the live page, read back from a fresh snapshot of the DOM.
#include <QWebEngineView>

#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// "background-color:white" holds only bare-value characters, so it is written unquoted.
const QString kGrey = QStringLiteral("<FONT color=#DFDFDF style=background-color:white>");
// The form the live page shows for the attributes MarkForAReplacedDocumentIsDropped passes in
// upper case: attribute names come back lower-case and the quoted style value comes back unquoted.
const QString kWhite = QStringLiteral("<FONT color=#FFFFFF style=background-color:white>");
const QString kEnd = QStringLiteral("</FONT>");

// One marked run as it appears in the live page when MarkAll is called without attributes; a match
// that crosses element boundaries shows up as several of these, one per text piece.
QString Grey(const QString &text) { return kGrey + text + kEnd; }

} // namespace

// All texts are marked in one document before the page is read back once, so every expected piece
// must hold in the same final markup.
TEST_F(WebTest, FindAndMarkTable)
{
    server.setPage(QStringLiteral("/marks"),
                   Page(QStringLiteral("<p id=a>Hello <b>Wor</b>ld and hello world</p>"
                                       "<p id=b>x &lt;tag&gt; &amp; y</p>"
                                       "<p id=c>one two one</p>"
                                       "<p id=d>게시판 리스트</p>")));
    // The page must have completed before marking starts, or GetHtmlDocument has nothing to give.
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/marks"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    // Taken before any mark, so the text check at the end can show that marking only wraps text
    // and never changes it.
    const QString textBefore = doc->RenderedText();

    struct Case {
        QString text;
        // How many occurrences MarkAll reports. This counts matches, not FONT elements: one match
        // across element boundaries is one mark.
        int marks;
        QString expected; // a piece of the live page afterwards
    } cases[] = {
        // case-insensitive, across element boundaries, every occurrence
        {QStringLiteral("HELLO WORLD"), 2,
         QStringLiteral("<P id=a>") + Grey(QStringLiteral("Hello ")) + QStringLiteral("<B>") + Grey(QStringLiteral("Wor"))
             + QStringLiteral("</B>") + Grey(QStringLiteral("ld")) + QStringLiteral(" and ")
             + Grey(QStringLiteral("hello world")) + QStringLiteral("</P>")},
        // entities are matched as the characters they stand for
        {QStringLiteral("<tag> &"), 1, QStringLiteral("<P id=b>x ") + Grey(QStringLiteral("&lt;tag&gt; &amp;")) + QStringLiteral(" y</P>")},
        // several ranges in one text node, from one snapshot
        {QStringLiteral("one"), 2, QString()},
        // ...and then the range between them
        {QStringLiteral("two"), 1,
         QStringLiteral("<P id=c>") + Grey(QStringLiteral("one")) + QStringLiteral(" ") + Grey(QStringLiteral("two"))
             + QStringLiteral(" ") + Grey(QStringLiteral("one")) + QStringLiteral("</P>")},
        {QStringLiteral("리스트"), 1, QStringLiteral("게시판 ") + Grey(QStringLiteral("리스트"))},
        // the empty text and a missing text mark nothing
        {QString(), 0, QString()},
        {QStringLiteral("absent"), 0, QString()},
    };
    // Marking runs case by case in table order. The "one" case has no expected piece of its own,
    // because the "two" case, marked later, checks the whole paragraph with all three marks.
    for (const Case &c : cases)
        EXPECT_EQ(MarkAll(*doc, c.text), c.marks) << c.text.toStdString();

    // Read once, after every case, so the expected pieces are checked against the page in its
    // final state.
    const DocumentSnapshot live = FreshSnapshot(*view);
    for (const Case &c : cases)
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(live.innerHtml.contains(c.expected))
                << c.text.toStdString() << "\n" << live.innerHtml.toStdString();
        }
    // Worked count: "HELLO WORLD" gives 3 elements for the first match, which crosses the B
    // element ("Hello ", "Wor", "ld"), and 1 for the second, so 4. "<tag> &" adds 1, "one" adds 2,
    // "two" adds 1 and "리스트" adds 1, for 9.
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), 9);
    // Joining the text pieces of the fresh snapshot must give exactly the text read before
    // marking.
    EXPECT_EQ(live.texts.join(QString()), textBefore) << "marking changes no text";
    // Only the first load is recorded, so marking caused no new document completion.
    EXPECT_EQ(view->completions.size(), 1) << "marking does not reload the page";
}

// Two pages with the same body, so only a mark for the replaced document could put a FONT around
// "hello".
TEST_F(WebTest, MarkForAReplacedDocumentIsDropped)
{
    const QString body = QStringLiteral("<p>hello there</p>");
    server.setPage(QStringLiteral("/first"), Page(body));
    server.setPage(QStringLiteral("/second"), Page(body));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/first"))));
    // The shared pointer keeps the first page's document object alive after the second load
    // replaces it.
    std::shared_ptr<HtmlDocument> old = view->SharedHtmlDocument();
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/second"))));
    // The second load must yield a different document object, or the test would be marking the
    // live page twice.
    ASSERT_NE(view->SharedHtmlDocument(), old);

    EXPECT_EQ(MarkAll(*old, QStringLiteral("hello")), 1); // recorded, but for a document that is gone
    // Explicit attributes are used here so that the one mark that lands can be told apart from a
    // default grey mark.
    EXPECT_EQ(MarkAll(*view->GetHtmlDocument(), QStringLiteral("there"), QStringLiteral("COLOR=#FFFFFF STYLE=\"background-color:white\"")), 1);
    const DocumentSnapshot live = FreshSnapshot(*view);
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("<P>hello ") + kWhite + QStringLiteral("there") + kEnd + QStringLiteral("</P>")))
        << live.innerHtml.toStdString();
    // Exactly one FONT element: the "there" mark. The "hello" mark recorded against the old
    // document never reached the page.
    EXPECT_EQ(live.innerHtml.count(QStringLiteral("<FONT")), 1);
}

TEST_F(WebTest, MarkInFlightDuringNavigationNeverLandsInTheNewPage)
{
    server.setPage(QStringLiteral("/first"), Page(QStringLiteral("<p>same words</p>")));
    server.setPage(QStringLiteral("/second"), Page(QStringLiteral("<p>same words</p>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/first"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    // Navigate2 returns without waiting, so the mark below is issued while the second page is
    // still loading.
    view->Navigate2(server.url(QStringLiteral("/second")));
    // The text is still found in the first page's document, so the mark is counted even though it
    // is never applied.
    EXPECT_EQ(MarkAll(*doc, QStringLiteral("words")), 1);
    // Two completions: the first page and then the second.
    ASSERT_TRUE(view->waitForCompletions(2));
    const DocumentSnapshot live = FreshSnapshot(*view);
    EXPECT_EQ(live.url, server.url(QStringLiteral("/second")));
    // The second page has the same text, but the in-flight mark did not land in it.
    EXPECT_FALSE(live.innerHtml.contains(QStringLiteral("<FONT")));
}

// An insertion made through the previous snapshot of the same document still
// lands after a frame completion has replaced the snapshot.
TEST_F(WebTest, MarkThroughAnEarlierSnapshotOfTheSameDocument)
{
    server.setPage(QStringLiteral("/late"), Page(QStringLiteral("late frame")));
    server.setPage(QStringLiteral("/host"), Page(QStringLiteral("<p>alpha beta gamma</p><iframe id=c></iframe>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/host"))));
    // The document recorded with the host page's own completion, before the frame load replaces
    // the view's document.
    std::shared_ptr<HtmlDocument> first = view->completions[0].document; // the page's own completion
    EXPECT_EQ(MarkAll(*first, QStringLiteral("alpha")), 1);
    // The page's script loads the frame once the page has completed.
    RunInPage(*view, QStringLiteral("document.getElementById('c').src = '/late'; true"));
    // The frame's completion is the second one, and it gives the view a new document object.
    ASSERT_TRUE(view->waitForCompletions(2));
    ASSERT_NE(view->SharedHtmlDocument(), first);
    // A mark made through the earlier document object after it has been replaced still lands in
    // the page.
    EXPECT_EQ(MarkAll(*first, QStringLiteral("gamma")), 1);
    EXPECT_EQ(MarkAll(*view->GetHtmlDocument(), QStringLiteral("beta")), 1);
    const DocumentSnapshot live = FreshSnapshot(*view);
    // All three marks, made through two document objects, end up side by side in the same
    // paragraph.
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("<P>") + Grey(QStringLiteral("alpha")) + QStringLiteral(" ")
                                        + Grey(QStringLiteral("beta")) + QStringLiteral(" ") + Grey(QStringLiteral("gamma"))
                                        + QStringLiteral("</P>")))
        << live.innerHtml.toStdString();
}

TEST_F(WebTest, MarkInsideAFrameAndDropAfterTheFrameMoves)
{
    server.setPage(QStringLiteral("/comments"), Page(QStringLiteral("<dd class=Cmt_body>나쁜 댓글</dd>")));
    server.setPage(QStringLiteral("/other"), Page(QStringLiteral("<dd>나쁜 댓글</dd>")));
    server.setPage(QStringLiteral("/article"), Page(QStringLiteral("<p>본문</p><iframe id=f src=\"/comments\"></iframe>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/article"))));
    // The first embedded frame's document, reached through the host page's document.
    HtmlDocument *frame = view->GetHtmlDocument()->EmbeddedObject(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(MarkAll(*frame, QStringLiteral("나쁜")), 1);
    DocumentSnapshot live = FreshSnapshot(*view);
    // The frame's markup is reported separately from the host page's.
    ASSERT_EQ(live.frames.size(), 1u);
    EXPECT_TRUE(live.frames[0].innerHtml.contains(QStringLiteral("<DD class=Cmt_body>") + Grey(QStringLiteral("나쁜"))
                                                  + QStringLiteral(" 댓글</DD>")))
        << live.frames[0].innerHtml.toStdString();
    // The frame's mark does not show in the host page's own markup.
    EXPECT_FALSE(live.innerHtml.contains(QStringLiteral("<FONT")));

    // The frame loads another document: insertions for the old one are dropped.
    std::shared_ptr<HtmlDocument> before = view->SharedHtmlDocument();
    RunInPage(*view, QStringLiteral("document.getElementById('f').src = '/other'"));
    ASSERT_TRUE(view->waitForCompletions(2));
    // The frame document as seen through the host document captured before the frame moved.
    HtmlDocument *oldFrame = before->EmbeddedObject(0);
    // The text is found in that old frame document, so the mark is counted, but it must not appear
    // in the frame's new page.
    EXPECT_EQ(MarkAll(*oldFrame, QStringLiteral("댓글")), 1);
    live = FreshSnapshot(*view);
    ASSERT_EQ(live.frames.size(), 1u);
    EXPECT_EQ(live.frames[0].url, server.url(QStringLiteral("/other")));
    EXPECT_FALSE(live.frames[0].innerHtml.contains(QStringLiteral("<FONT"))) << live.frames[0].innerHtml.toStdString();
}

// Page scripts that break the DOM for themselves do not break the layer: its
// world has its own prototypes and globals, and the page cannot see it.
TEST_F(WebTest, HostilePageScriptsDoNotReachTheLayer)
{
    // Overwrites DOM, array, string and JSON methods, hides document.body and throws from a load
    // handler, all in the page's own script world.
    const QString sabotage = QStringLiteral(
        "<script>"
        "Node.prototype.appendChild = null; Node.prototype.insertBefore = null;"
        "Text.prototype.splitText = function () { throw new Error('no'); };"
        "Document.prototype.createElement = function () { throw new Error('no'); };"
        "Element.prototype.setAttribute = null; Document.prototype.querySelectorAll = null;"
        "Array.prototype.join = function () { return 'broken'; }; Array.prototype.push = null;"
        "String.prototype.replace = function () { return 'broken'; }; JSON.stringify = null;"
        "Object.defineProperty(document, 'body', {get: function () { return null; }});"
        "window.URL = null; window.addEventListener('load', function () { throw new Error('load'); });"
        "</script>");
    // The href has a bare "&", which the snapshot shows as "&amp;" inside an absolute URL.
    server.setPage(QStringLiteral("/hostile"), Page(QStringLiteral("<p>a <a href=\"x&y\">bad &amp; ugly</a> page</p>") + sabotage));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/hostile"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    // The document still reports a body although the page's own body getter now returns null.
    ASSERT_TRUE(doc->HasBody());
    EXPECT_TRUE(doc->RootInnerHtml().contains(QStringLiteral("<P>a <A href=\"") + server.url(QStringLiteral("/x&amp;y"))
                                              + QStringLiteral("\">bad &amp; ugly</A> page</P>")))
        << doc->RootInnerHtml().toStdString();
    // The match crosses the closing A tag, so it is inserted as two FONT elements, one on each
    // side.
    EXPECT_EQ(MarkAll(*doc, QStringLiteral("ugly page")), 1);
    const DocumentSnapshot live = FreshSnapshot(*view);
    EXPECT_TRUE(live.innerHtml.contains(QStringLiteral("bad &amp; ") + Grey(QStringLiteral("ugly")) + QStringLiteral("</A>")
                                        + Grey(QStringLiteral(" page"))))
        << live.innerHtml.toStdString();
    // Nothing of the layer is visible to the page's own scripts.
    EXPECT_EQ(RunInPage(*view, QStringLiteral("typeof kestrovaDom + ',' + typeof qt + ',' + typeof QWebChannel")).toString(),
              QStringLiteral("undefined,undefined,undefined"));
}
