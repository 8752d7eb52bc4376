#pragma once
// A document of the rendering layer, as the program's filters see it.
//
// The engine is asynchronous, the filters are not: when a document completes,
// the layer takes a snapshot of it (serialised HTML and the rendered text, for
// the page and each embedded frame) and the filters read that snapshot
// synchronously. Markup pointers are positions in the snapshot's text; a FONT
// element inserted between two pointers is recorded as a FontInsertion and
// handed to the insertion sink, which applies it to the live page in order.
// Inserting an element does not change the text, so pointers stay valid.
//
// Nothing here needs an engine: tests build documents from snapshots.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kestrova::web {

struct DocumentSnapshot {
    QString url;
    QString title;
    bool accessible = true;   // false for a frame of another origin: nothing else is filled
    bool hasBody = false;
    QString outerHtml;        // the root element, serialised as the old control wrote it
    QString innerHtml;
    QStringList texts;        // the rendered text nodes, in document order (no script or style)
    std::vector<DocumentSnapshot> frames; // embedded frames, in document order
};

enum class Gravity { Left, Right };

// A position in a document's text (0 .. length of the concatenated text).
class MarkupPointer {
public:
    MarkupPointer() = default;
    Gravity gravity() const { return m_gravity; }
    void setGravity(Gravity g) { m_gravity = g; }
    qsizetype position() const { return m_position; }
    bool isPositioned() const { return m_position >= 0; }
    void MoveToPointer(const MarkupPointer &other) { m_position = other.m_position; }

private:
    friend class HtmlDocument;
    Gravity m_gravity = Gravity::Left;
    qsizetype m_position = -1;
};

// One FONT element to put around a range of the live document. Nodes are
// indices into the snapshot's text nodes; offsets count UTF-16 units.
struct FontInsertion {
    std::vector<int> framePath; // frame indices from the top document; empty for the top
    int startNode = 0;
    int startOffset = 0;
    int endNode = 0;
    int endOffset = 0;
    QString attributes;         // attribute text, e.g. COLOR=#DFDFDF STYLE="background-color:white"
    // Not empty: instead of a FONT, the element holding the whole range is
    // folded behind a one-line warning naming this word (FoldRange).
    QString foldWord;
};

class HtmlDocument {
public:
    using InsertionSink = std::function<void(const FontInsertion &)>;

    explicit HtmlDocument(DocumentSnapshot snapshot, InsertionSink sink = {},
                          std::vector<int> framePath = {});
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    QString Url() const;
    QString Title() const;
    // No body: the root element's HTML is empty and the callers leave the page alone.
    bool HasBody() const;
    QString RootOuterHtml() const;
    QString RootInnerHtml() const;

    // The embedded frames, in document order. A frame of another origin is
    // listed but gives null.
    int EmbeddedObjectCount() const;
    HtmlDocument *EmbeddedObject(int index) const;

    // Markup services.
    MarkupPointer CreateMarkupPointer(Gravity gravity) const;
    void MoveToContentStart(MarkupPointer &pointer) const;
    void MoveToContentEnd(MarkupPointer &pointer) const;
    // Searches the rendered text forward from `start` for `text`, without case
    // and not as a whole word, across element boundaries. On success `start`
    // stands at the match's start and `end` at its end. An empty text, or an
    // unpositioned pointer, is a miss.
    bool FindText(const QString &text, MarkupPointer &start, MarkupPointer &end) const;
    // Puts a FONT element made from the attribute text around the range.
    // False when the range is empty or invalid.
    bool InsertFontElement(const QString &attributeText, const MarkupPointer &start,
                           const MarkupPointer &end);
    // Hides the nearest element holding the whole range (a title link, a
    // comment, an article's body) and puts right before it the warning
    // "'<word>' 단어 차단으로 가려짐 — 보기", whose click shows the element
    // again and takes the warning away. The text stays, so pointers stay
    // valid. False when the range is empty or invalid, or the word empty.
    bool FoldRange(const QString &word, const MarkupPointer &start, const MarkupPointer &end);

    // The whole rendered text (the text nodes, concatenated).
    const QString &RenderedText() const;
    // Every insertion made through this document and its frames, in order.
    const std::vector<FontInsertion> &Insertions() const;

private:
    bool recordRange(const MarkupPointer &start, const MarkupPointer &end, FontInsertion ins);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrova::web
