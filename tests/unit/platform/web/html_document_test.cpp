// The document model read from a snapshot: text model, markup pointers, find,
// recorded FONT insertions, frames. No engine involved.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "html_document.h"

using namespace kestrova::web;

namespace {

// Snapshot fills the fields every test needs: a fixed address and title, hasBody set, and the
// outer HTML built as the inner markup wrapped in HTML tags, so a test that passes its own inner
// markup knows the outer markup exactly; each entry of texts is one text node, in order.
DocumentSnapshot Snapshot(QStringList texts, QString inner = QStringLiteral("<BODY>x</BODY>"))
{
    DocumentSnapshot s;
    s.url = QStringLiteral("http://tolva.localhost/page");
    s.title = QStringLiteral("제목");
    s.hasBody = true;
    s.innerHtml = inner;
    s.outerHtml = QStringLiteral("<HTML>") + inner + QStringLiteral("</HTML>");
    s.texts = std::move(texts);
    return s;
}

// Walk holds the pair of pointers that FindText and InsertFontElement take: start with right
// gravity, end with left gravity.
struct Walk {
    MarkupPointer start, end;
};

// Both pointers are positioned over the whole rendered text, start at 0 and end at its length, so
// FindText searches everything; the tests check that a miss leaves them exactly there.
Walk StartWalk(const HtmlDocument &doc)
{
    Walk w{doc.CreateMarkupPointer(Gravity::Right), doc.CreateMarkupPointer(Gravity::Left)};
    doc.MoveToContentStart(w.start);
    doc.MoveToContentEnd(w.end);
    return w;
}

} // namespace

TEST(WebDocument, ReadsSnapshotFields)
{
    // A snapshot without frames reports zero embedded objects, and index 0 then gives null rather
    // than failing.
    HtmlDocument doc(Snapshot({QStringLiteral("a")}, QStringLiteral("<BODY><EM>a</EM></BODY>")));
    EXPECT_EQ(doc.Url(), QStringLiteral("http://tolva.localhost/page"));
    EXPECT_EQ(doc.Title(), QStringLiteral("제목"));
    EXPECT_TRUE(doc.HasBody());
    EXPECT_EQ(doc.RootInnerHtml(), QStringLiteral("<BODY><EM>a</EM></BODY>"));
    EXPECT_EQ(doc.RootOuterHtml(), QStringLiteral("<HTML><BODY><EM>a</EM></BODY></HTML>"));
    EXPECT_EQ(doc.EmbeddedObjectCount(), 0);
    EXPECT_EQ(doc.EmbeddedObject(0), nullptr);
}

TEST(WebDocument, NoBodyGivesEmptyHtml)
{
    DocumentSnapshot s = Snapshot({});
    // Clearing hasBody empties both HTML accessors even though the snapshot still carries inner
    // markup, and the empty text model finds nothing.
    s.hasBody = false;
    HtmlDocument doc(std::move(s));
    EXPECT_FALSE(doc.HasBody());
    EXPECT_TRUE(doc.RootOuterHtml().isEmpty());
    EXPECT_TRUE(doc.RootInnerHtml().isEmpty());
    Walk w = StartWalk(doc);
    EXPECT_FALSE(doc.FindText(QStringLiteral("x"), w.start, w.end));
}

TEST(WebDocument, RenderedTextIsTheTextNodesInOrder)
{
    // The empty QString is a text node that adds no characters, so the rendered text is "Hello " +
    // "wor" + "ld" joined with nothing between.
    HtmlDocument doc(Snapshot({QStringLiteral("Hello "), QString(), QStringLiteral("wor"), QStringLiteral("ld")}));
    EXPECT_EQ(doc.RenderedText(), QStringLiteral("Hello world"));
}

TEST(WebDocument, PointersStartUnpositionedAndMove)
{
    HtmlDocument doc(Snapshot({QStringLiteral("abc")}));
    // A new pointer keeps the gravity it was made with but has no position until a Move call;
    // content end of "abc" is 3.
    MarkupPointer p = doc.CreateMarkupPointer(Gravity::Right);
    EXPECT_EQ(p.gravity(), Gravity::Right);
    EXPECT_FALSE(p.isPositioned());
    doc.MoveToContentEnd(p);
    EXPECT_EQ(p.position(), 3);
    MarkupPointer q = doc.CreateMarkupPointer(Gravity::Left);
    // MoveToPointer takes the other pointer's position; q keeps its own left gravity.
    q.MoveToPointer(p);
    EXPECT_EQ(q.position(), 3);
    doc.MoveToContentStart(q);
    EXPECT_EQ(q.position(), 0);
}

// Case, entities (the text model holds characters), boundaries, misses.
TEST(WebDocument, FindTextTable)
{
    // The nodes hold 4, 10, 4 and 8 characters, so the rendered text is 26 long: "<Title> & "
    // covers 4..13 with '&' at 12, "More" 14..17, the no-break space is 18 and "ÄÖ" sits at
    // 24..25.
    const QStringList texts = {QStringLiteral("게시판 "), QStringLiteral("<Title> & "), QStringLiteral("More"),
                               QStringLiteral("\u00a0tail ÄÖ")};
    HtmlDocument doc(Snapshot(texts));
    struct Case {
        QString needle;
        // On a hit the test expects end at start plus the needle's length, so every match is a run
        // of exactly the needle's characters.
        qsizetype start; // -1: no match
    } cases[] = {
        {QStringLiteral("게시판"), 0},
        {QStringLiteral("<title>"), 4},             // case-insensitive; the entity is a character
        {QStringLiteral("&lt;Title&gt;"), -1},      // entities are not text
        {QStringLiteral("& more"), 12},             // across two text nodes
        {QStringLiteral("판 <t"), 2},               // across a node boundary
        {QStringLiteral("MORE\u00a0TAIL"), 14},     // nbsp is its own character
        {QStringLiteral("more tail"), -1},
        {QStringLiteral("äö"), 24},                 // case folding beyond ASCII
        {QStringLiteral("absent"), -1},
        {QString(), -1},                            // the empty text is a miss
    };
    // Each case starts from a fresh walk, so no case depends on where an earlier search left the
    // pointers.
    for (const Case &c : cases) {
        Walk w = StartWalk(doc);
        const bool found = doc.FindText(c.needle, w.start, w.end);
        EXPECT_EQ(found, c.start >= 0) << c.needle.toStdString();
        if (found) {
            EXPECT_EQ(w.start.position(), c.start) << c.needle.toStdString();
            EXPECT_EQ(w.end.position(), c.start + c.needle.size()) << c.needle.toStdString();
        } else {
            EXPECT_EQ(w.start.position(), 0) << "a miss leaves the pointers alone";
            // On a miss end stays at content end, which is 26 here.
            EXPECT_EQ(w.end.position(), doc.RenderedText().size());
        }
    }
}

TEST(WebDocument, FindTextSearchesForwardFromTheStartPointer)
{
    // The rendered text is "ab ab AB"; the third match at 6 lies wholly in the second node and is
    // found only because the search ignores case.
    HtmlDocument doc(Snapshot({QStringLiteral("ab ab "), QStringLiteral("AB")}));
    Walk w = StartWalk(doc);
    QList<qsizetype> found;
    while (doc.FindText(QStringLiteral("ab"), w.start, w.end)) {
        found.append(w.start.position());
        // Moving start to the end of the match makes the next search begin after it; left where it
        // was, the next search would return the same match.
        w.start.MoveToPointer(w.end);
    }
    EXPECT_EQ(found, (QList<qsizetype>{0, 3, 6}));
}

TEST(WebDocument, FindTextWithUnpositionedPointerIsAMiss)
{
    HtmlDocument doc(Snapshot({QStringLiteral("abc")}));
    MarkupPointer start = doc.CreateMarkupPointer(Gravity::Right);
    MarkupPointer end = doc.CreateMarkupPointer(Gravity::Left);
    // Unpositioned pointers make FindText miss, and the end pointer is not positioned as a side
    // effect.
    EXPECT_FALSE(doc.FindText(QStringLiteral("a"), start, end));
    EXPECT_FALSE(end.isPositioned());
}

TEST(WebDocument, InsertionMapsRangeToTextNodes)
{
    // "ab" "" "cdef" "g": positions 0..6
    HtmlDocument doc(Snapshot({QStringLiteral("ab"), QString(), QStringLiteral("cdef"), QStringLiteral("g")}));
    // from and to are rendered positions; the rest is where the insertion is recorded, as a text
    // node index and a character offset within that node. Node 1 is the empty one, so "ab" is
    // 0..1, "cdef" 2..5 and "g" 6.
    struct Case {
        qsizetype from, to;
        int startNode, startOffset, endNode, endOffset;
    } cases[] = {
        {0, 2, 0, 0, 0, 2},   // a whole node
        {2, 4, 2, 0, 2, 2},   // starts at a boundary: the node after it (the empty one skipped)
        {1, 7, 0, 1, 3, 1},   // across every node to the end
        {3, 6, 2, 1, 2, 4},   // ends at a boundary: the node before it
        {6, 7, 3, 0, 3, 1},
    };
    // The attribute text is recorded unchanged in each insertion.
    const QString attrs = QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");
    // Insertions only accumulate, so after the n-th successful call the list holds exactly n
    // entries and the newest is last.
    size_t n = 0;
    for (const Case &c : cases) {
        Walk w = StartWalk(doc);
        w.start.MoveToPointer(w.end);
        doc.MoveToContentStart(w.start);
        // Position the pointers through a search of the exact range.
        const QString needle = doc.RenderedText().mid(c.from, c.to - c.from);
        ASSERT_TRUE(doc.FindText(needle, w.start, w.end));
        ASSERT_EQ(w.start.position(), c.from);
        ASSERT_TRUE(doc.InsertFontElement(attrs, w.start, w.end));
        // Each call appends one entry; earlier insertions are kept even though their ranges
        // overlap later ones.
        ASSERT_EQ(doc.Insertions().size(), ++n);
        const FontInsertion &ins = doc.Insertions().back();
        EXPECT_EQ(ins.startNode, c.startNode) << c.from;
        EXPECT_EQ(ins.startOffset, c.startOffset) << c.from;
        EXPECT_EQ(ins.endNode, c.endNode) << c.from;
        EXPECT_EQ(ins.endOffset, c.endOffset) << c.from;
        EXPECT_EQ(ins.attributes, attrs);
        // An insertion made in the top document has an empty frame path.
        EXPECT_TRUE(ins.framePath.empty());
    }
    // Inserting only records an entry; the text model and so the rendered text stay the same.
    EXPECT_EQ(doc.RenderedText(), QStringLiteral("abcdefg")) << "inserting changes no text";
}

TEST(WebDocument, InsertionRejectsEmptyOrInvalidRanges)
{
    int sent = 0;
    // The second argument is a sink called once per recorded insertion; counting its calls shows
    // that rejected ranges never reach it.
    HtmlDocument doc(Snapshot({QStringLiteral("abc")}), [&](const FontInsertion &) { ++sent; });
    MarkupPointer a = doc.CreateMarkupPointer(Gravity::Right);
    MarkupPointer b = doc.CreateMarkupPointer(Gravity::Left);
    EXPECT_FALSE(doc.InsertFontElement(QStringLiteral("COLOR=red"), a, b)) << "unpositioned";
    doc.MoveToContentStart(a);
    doc.MoveToContentStart(b);
    // Both pointers at 0 make an empty range.
    EXPECT_FALSE(doc.InsertFontElement(QStringLiteral("COLOR=red"), a, b)) << "empty";
    doc.MoveToContentEnd(a);
    // Now a is at 3 and b at 0, so the start lies after the end.
    EXPECT_FALSE(doc.InsertFontElement(QStringLiteral("COLOR=red"), a, b)) << "reversed";
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(doc.Insertions().empty());
}

TEST(WebDocument, InsertionsGoToTheSinkInOrder)
{
    std::vector<FontInsertion> sent;
    // The text is one node, so node offsets equal rendered positions: "one" at 0..3 and again at
    // 8..11.
    HtmlDocument doc(Snapshot({QStringLiteral("one two one")}), [&](const FontInsertion &i) { sent.push_back(i); });
    Walk w = StartWalk(doc);
    // Each hit is wrapped and then skipped by moving start to end, so the loop ends after the
    // second "one".
    while (doc.FindText(QStringLiteral("one"), w.start, w.end)) {
        ASSERT_TRUE(doc.InsertFontElement(QStringLiteral("COLOR=#DFDFDF"), w.start, w.end));
        w.start.MoveToPointer(w.end);
    }
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].startOffset, 0);
    EXPECT_EQ(sent[1].startOffset, 8);
    EXPECT_EQ(sent[1].endOffset, 11);
}

TEST(WebDocument, FramesAreListedInOrderAndForeignOnesAreNull)
{
    DocumentSnapshot top = Snapshot({QStringLiteral("top")});
    DocumentSnapshot first = Snapshot({QStringLiteral("first")});
    first.url = QStringLiteral("http://tolva.localhost/first");
    // foreign is a default snapshot marked not accessible; it still takes a frame index and
    // counts, but no document is built for it.
    DocumentSnapshot foreign;
    foreign.url = QStringLiteral("http://elsewhere.localhost/");
    foreign.accessible = false;
    DocumentSnapshot third = Snapshot({QStringLiteral("댓글 "), QStringLiteral("comment")});
    third.url = QStringLiteral("http://tolva.localhost/commentList");
    DocumentSnapshot nested = Snapshot({QStringLiteral("deep")});
    // The nested frame belongs to the third frame only; the top document does not count it.
    third.frames.push_back(nested);
    top.frames = {first, foreign, third};

    std::vector<FontInsertion> sent;
    HtmlDocument doc(std::move(top), [&](const FontInsertion &i) { sent.push_back(i); });
    // Three frames including the inaccessible one, so index 1 gives null while 0 and 2 give
    // documents.
    ASSERT_EQ(doc.EmbeddedObjectCount(), 3);
    ASSERT_NE(doc.EmbeddedObject(0), nullptr);
    EXPECT_EQ(doc.EmbeddedObject(0)->Url(), QStringLiteral("http://tolva.localhost/first"));
    EXPECT_EQ(doc.EmbeddedObject(1), nullptr);
    HtmlDocument *comments = doc.EmbeddedObject(2);
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->RenderedText(), QStringLiteral("댓글 comment"));
    // Indexes past either end give null.
    EXPECT_EQ(doc.EmbeddedObject(3), nullptr);
    EXPECT_EQ(doc.EmbeddedObject(-1), nullptr);

    // An insertion in a nested frame carries its path and is seen from every level up.
    HtmlDocument *deep = comments->EmbeddedObject(0);
    ASSERT_NE(deep, nullptr);
    Walk w = StartWalk(*deep);
    // "EEP" matches "eep" in "deep" ignoring case, at offset 1.
    ASSERT_TRUE(deep->FindText(QStringLiteral("EEP"), w.start, w.end));
    ASSERT_TRUE(deep->InsertFontElement(QStringLiteral("COLOR=#FFFFFF"), w.start, w.end));
    ASSERT_EQ(sent.size(), 1u);
    // The frame path lists frame indexes from the top down: frame 2 of the top document, then
    // frame 0 inside it.
    EXPECT_EQ(sent[0].framePath, (std::vector<int>{2, 0}));
    EXPECT_EQ(sent[0].startOffset, 1);
    // The insertion is recorded in the document where it was made and in each document above it,
    // not in sibling frames, and the sink is called once.
    EXPECT_EQ(deep->Insertions().size(), 1u);
    EXPECT_EQ(comments->Insertions().size(), 1u);
    EXPECT_EQ(doc.Insertions().size(), 1u);
    EXPECT_TRUE(doc.EmbeddedObject(0)->Insertions().empty());
}
