#include "filter/page_kind.h"

#include "platform/hosts.h"

#include <array>
#include <utility>

namespace kestrova::filter {

PageKind ClassifyPage(const QString &url, const QString &forumHost)
{
    // Order matters: an article link must be tested before the comment list,
    // and every forum path before the temporary page.
    static const std::array<std::pair<QLatin1String, PageKind>, 5> forumPaths{{
        {kForumArticlePath, PageKind::Article},
        {kForumCommentListPath, PageKind::CommentList},
        {kForumListPath, PageKind::List},
        {kForumBestListPath, PageKind::BestContent},
        {kForumProfilePath, PageKind::Profile},
    }};
    for (const auto &[path, kind] : forumPaths) {
        if (url.contains(forumHost + path))
            return kind;
    }
    if (url.contains(QLatin1String("Temp.html")))
        return PageKind::TempPage;
    return PageKind::None;
}

} // namespace kestrova::filter
