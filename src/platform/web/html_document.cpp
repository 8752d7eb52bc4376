/*
 * Keeps one snapshot of a document and its frames as searchable text and records FONT and fold
 * insertions against it. The constructor concatenates the text nodes into one string and remembers
 * where each node starts. FindText then works on plain positions, and recordRange turns a position
 * range back into node indices and offsets. Frames become child HtmlDocuments with their own frame
 * paths, and every insertion they record climbs to the top document's sink.
 */
#include "html_document.h"

#include <algorithm>

namespace kestrova::web {

struct HtmlDocument::Impl {
    DocumentSnapshot snapshot;
    InsertionSink sink;
    // Each child gets its parent's path with its own frame index appended.
    std::vector<int> framePath;

    QString text;                      // the text nodes, concatenated
    std::vector<qsizetype> nodeStarts; // where each text node starts in `text`
    std::vector<std::unique_ptr<HtmlDocument>> frames; // null for frames of another origin
    std::vector<FontInsertion> insertions;

    // For a frame, `sink` is the parent's record, so an insertion is stored at every level up to
    // the top.
    void record(const FontInsertion &insertion)
    {
        insertions.push_back(insertion);
        if (sink)
            sink(insertion);
    }

    // The text node holding the character at `position` (0 <= position < text length).
    // Empty nodes share their start with the next node; upper_bound skips them.
    int nodeAt(qsizetype position) const
    {
        // Texts "ab", "", "cd" give starts 0, 2, 2; for position 2, upper_bound stops past both
        // 2s, so the result is node 2 ("cd"), not the empty node 1.
        const auto it = std::upper_bound(nodeStarts.begin(), nodeStarts.end(), position);
        return int(it - nodeStarts.begin()) - 1;
    }
};

HtmlDocument::HtmlDocument(DocumentSnapshot snapshot, InsertionSink sink, std::vector<int> framePath)
    : d(std::make_unique<Impl>())
{
    d->sink = std::move(sink);
    d->framePath = std::move(framePath);

    qsizetype total = 0;
    for (const QString &t : snapshot.texts)
        total += t.size();
    d->text.reserve(total);
    d->nodeStarts.reserve(snapshot.texts.size());
    for (const QString &t : snapshot.texts) {
        d->nodeStarts.push_back(d->text.size());
        d->text += t;
    }
    snapshot.texts.clear(); // kept once, as `text`

    // Each frame document records its insertions and passes them up, so the
    // top document sees every insertion made anywhere below it.
    Impl *self = d.get();
    std::vector<DocumentSnapshot> frames = std::move(snapshot.frames);
    snapshot.frames.clear();
    d->frames.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // An inaccessible frame keeps its slot as null, so EmbeddedObject indices and frame paths
        // follow the script's frame order.
        if (!frames[i].accessible) {
            d->frames.push_back(nullptr);
            continue;
        }
        std::vector<int> path = d->framePath;
        path.push_back(int(i));
        d->frames.push_back(std::make_unique<HtmlDocument>(
            std::move(frames[i]), [self](const FontInsertion &ins) { self->record(ins); }, std::move(path)));
    }
    d->snapshot = std::move(snapshot);
}

HtmlDocument::~HtmlDocument() = default;

QString HtmlDocument::Url() const { return d->snapshot.url; }
QString HtmlDocument::Title() const { return d->snapshot.title; }
bool HtmlDocument::HasBody() const { return d->snapshot.hasBody; }

QString HtmlDocument::RootOuterHtml() const
{
    return d->snapshot.hasBody ? d->snapshot.outerHtml : QString();
}

QString HtmlDocument::RootInnerHtml() const
{
    return d->snapshot.hasBody ? d->snapshot.innerHtml : QString();
}

int HtmlDocument::EmbeddedObjectCount() const { return int(d->frames.size()); }

HtmlDocument *HtmlDocument::EmbeddedObject(int index) const
{
    if (index < 0 || index >= int(d->frames.size()))
        return nullptr;
    return d->frames[size_t(index)].get();
}

MarkupPointer HtmlDocument::CreateMarkupPointer(Gravity gravity) const
{
    MarkupPointer p;
    p.setGravity(gravity);
    return p;
}

void HtmlDocument::MoveToContentStart(MarkupPointer &pointer) const { pointer.m_position = 0; }

void HtmlDocument::MoveToContentEnd(MarkupPointer &pointer) const { pointer.m_position = d->text.size(); }

bool HtmlDocument::FindText(const QString &text, MarkupPointer &start, MarkupPointer &end) const
{
    // A search starting exactly at the end is allowed and simply finds nothing.
    if (text.isEmpty() || !start.isPositioned() || start.m_position > d->text.size())
        return false;
    // The search is case-insensitive; on a match `end` lies text.size() after `start`, so a caller
    // can resume from `end`.
    const qsizetype at = d->text.indexOf(text, start.m_position, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    start.m_position = at;
    end.m_position = at + text.size();
    return true;
}

bool HtmlDocument::InsertFontElement(const QString &attributeText, const MarkupPointer &start,
                                     const MarkupPointer &end)
{
    FontInsertion ins;
    ins.attributes = attributeText;
    return recordRange(start, end, std::move(ins));
}

bool HtmlDocument::FoldRange(const QString &word, const MarkupPointer &start, const MarkupPointer &end)
{
    if (word.isEmpty())
        return false;
    FontInsertion ins;
    ins.foldWord = word;
    return recordRange(start, end, std::move(ins));
}

bool HtmlDocument::recordRange(const MarkupPointer &start, const MarkupPointer &end, FontInsertion ins)
{
    const qsizetype from = start.m_position;
    const qsizetype to = end.m_position;
    // Empty, reversed or out-of-range ranges are refused before any node lookup.
    if (!start.isPositioned() || !end.isPositioned() || from >= to || to > d->text.size())
        return false;
    ins.framePath = d->framePath;
    ins.startNode = d->nodeAt(from);
    ins.startOffset = int(from - d->nodeStarts[size_t(ins.startNode)]);
    // The end is found from the last character (to - 1), so a range ending on a node boundary
    // stays in the earlier node: with "ab" + "cd", range 0..2 gives endNode 0, endOffset 2, not
    // node 1, offset 0.
    ins.endNode = d->nodeAt(to - 1);
    ins.endOffset = int(to - d->nodeStarts[size_t(ins.endNode)]);
    d->record(ins);
    return true;
}

const QString &HtmlDocument::RenderedText() const { return d->text; }

const std::vector<FontInsertion> &HtmlDocument::Insertions() const { return d->insertions; }

} // namespace kestrova::web
