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
        if (!denied && !anyWords)
            return;
        const QStringList lines = VisibleTextLines(comment);
        // Every occurrence, also inside other authors' texts (a quote of it).
        if (denied && MarkupWalk(*commentList).MarkLines(lines, attributes))
            ++marks.denied;
        const WordHit *hit = anyWords ? pass.words->firstMatch(lines) : nullptr;
        if (!hit)
            return;
        MarkupWalk walk(*commentList);
        const bool fold = hit->action == WordAction::Fold;
        if (fold ? walk.FoldLines(lines, hit->phrase) : walk.MarkLines(lines, attributes))
            ++(fold ? marks.folded : marks.greyed);
    });
    return marks;
}

} // namespace kestrova::filter
