#pragma once
// Which forum page a URL shows. Plain case-sensitive substring tests, so the
// board server (whose host name ends with the forum host) matches as well.
#include <QString>

namespace kestrova::filter {

enum class PageKind {
    None,          // no forum work
    Article,       // ForumHost + "/gaia/do/debate/read"
    CommentList,   // ForumHost + "/gaia/do/debate/commentList"
    List,          // ForumHost + "/gaia/do/debate/list"
    BestContent,   // ForumHost + "/gaia/do/debate/agreeBasedBestArticleContent"
    Profile,       // ForumHost + "/profile/list"
    TempPage,      // the rewritten list page, "Temp.html"
};

// The first kind, in the order above, whose substring the URL contains.
PageKind ClassifyPage(const QString &url, const QString &forumHost);

} // namespace kestrova::filter
