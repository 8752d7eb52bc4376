#include "filter/comment_marks.h"

#include "filter/deny_mark.h"
#include "filter/page_filters.h"
#include "filter/visible_text.h"

namespace kestrova::filter {

web::HtmlDocument *CommentListOf(web::HtmlDocument *document, bool commentListPage)
{
    if (!document)
        return nullptr;
    if (document->EmbeddedObjectCount() >= 3)
        return document->EmbeddedObject(2);
    return commentListPage ? document : nullptr;
}

std::optional<CommentMarks> MarkComments(web::HtmlDocument *commentList, const CommentPass &pass)
{
    const QString html = GetDocumentHtml(commentList);
    if (html.isEmpty())
        return std::nullopt;
    CommentMarks marks;
    const QString attributes = DenyMarkAttributes(pass.wholeWhite);
    const bool anyWords = pass.words && !pass.words->isEmpty();
    ForEachComment(html, pass.forumBaseUrl, [&](const QString &comment, const QString &code) {
        const bool denied = AskDenied(pass.isDenied, code);
        // A comment's lines are cut only to be marked: most comments hold no word.
        const WordHit *hit = anyWords && !denied ? pass.words->matchMarkup(comment) : nullptr;
        if (!denied && !hit)
            return;
        const QStringList lines = VisibleTextLines(comment);
        // Every occurrence, also inside other authors' texts (a quote of it).
        const bool deniedMarked = denied && MarkupWalk(*commentList).MarkLines(lines, attributes);
        marks.denied += deniedMarked;
        if (denied && anyWords)
            hit = pass.words->firstMatch(lines);
        if (!hit)
            return;
        const bool fold = hit->action == WordAction::Fold;
        // The deny mark has greyed this comment as its word would: it counts,
        // but a second mark of every line would change nothing the reader sees.
        if (!fold && deniedMarked) {
            ++marks.greyed;
            return;
        }
        MarkupWalk walk(*commentList);
        if (fold ? walk.FoldLines(lines, hit->phrase) : walk.MarkLines(lines, attributes))
            ++(fold ? marks.folded : marks.greyed);
    });
    return marks;
}

} // namespace kestrova::filter
