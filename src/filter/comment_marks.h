#pragma once
// The comments of a comment list, read once for everything that marks them:
// a denied author's comment gets the deny mark, and a comment holding one of
// the reader's words for comments is greyed or folded as its filter says.
// Each comment's visible lines are cut once and serve both.
#include <QString>
#include <optional>

#include "filter/deny_predicate.h"
#include "filter/page_words.h"
#include "platform/web/html_document.h"

namespace kestrova::filter {

struct CommentPass {
    IsDeniedFn isDenied;               // unset: nobody is denied
    const PlaceWords *words = nullptr; // the filters in force for comments; null: none
    bool wholeWhite = false;
    QString forumBaseUrl;
};

struct CommentMarks {
    int denied = 0; // comments of denied authors marked
    int greyed = 0; // comments greyed by a word
    int folded = 0; // comments folded by a word
    int words() const { return greyed + folded; }
};

// The comment list of a completed page: the third embedded frame of an
// article page (also when the frame completes after its page), or, when
// `commentListPage`, a comment list shown on its own without that frame.
// Null when there is none (yet).
web::HtmlDocument *CommentListOf(web::HtmlDocument *document, bool commentListPage);

// Marks the comments of the comment list (the scan of ForEachComment). No
// value when the list has no body (yet).
std::optional<CommentMarks> MarkComments(web::HtmlDocument *commentList, const CommentPass &pass);

} // namespace kestrova::filter
