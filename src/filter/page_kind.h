#pragma once
// Which forum page a URL shows. Plain case-sensitive substring tests, so the
// board server (whose host name ends with the forum host) matches as well.
#include <QString>

namespace kestrova::filter {

enum class PageKind {
    None,          // no forum work
    Article,       // ForumHost + kForumArticlePath (platform/hosts.h)
    CommentList,   // ForumHost + kForumCommentListPath
    List,          // ForumHost + kForumListPath
    BestContent,   // ForumHost + kForumBestListPath
    Profile,       // ForumHost + kForumProfilePath
    TempPage,      // the rewritten list page, "Temp.html"
};

// The first kind, in the order above, whose substring the URL contains.
PageKind ClassifyPage(const QString &url, const QString &forumHost);

} // namespace kestrova::filter
