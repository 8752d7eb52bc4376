#include <gtest/gtest.h>

#include "qstring_printer.h"

#include "filter/page_kind.h"

namespace kestrova::filter {
namespace {

TEST(FilterPageKind, UrlsAreClassifiedInTheirOrder)
{
    const QString host = QStringLiteral("tolva.localhost:18470");
    const struct {
        const char *url;
        PageKind kind;
    } cases[] = {
        {"http://tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=100001", PageKind::Article},
        {"http://bbs.tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=7", PageKind::Article},
        {"http://tolva.localhost:18470/gaia/do/debate/commentList?bbsId=D003&articleId=100001", PageKind::CommentList},
        // A comment list that carries a read link in its query is still a comment list...
        {"http://tolva.localhost:18470/gaia/do/debate/commentList?back=/gaia/do/debate/read", PageKind::CommentList},
        // ...but an article URL wins over everything behind it.
        {"http://tolva.localhost:18470/gaia/do/debate/read?from=tolva.localhost:18470/gaia/do/debate/commentList",
         PageKind::Article},
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=D003", PageKind::List},
        {"http://bbs.tolva.localhost:18470/gaia/do/debate/list?bbsId=D003&pageNo=2", PageKind::List},
        {"http://tolva.localhost:18470/gaia/do/debate/agreeBasedBestArticleContent?bbsId=D003", PageKind::BestContent},
        {"http://tolva.localhost:18470/profile/list?key=Qw7RtPz3LmKa&group_id=1", PageKind::Profile},
        {"file://C:\\Temp.html", PageKind::TempPage},
        // A forum path beats the temporary page.
        {"http://tolva.localhost:18470/gaia/do/debate/list?bbsId=Temp.html", PageKind::List},
        // Case-sensitive, and the host must stand right before the path.
        {"http://tolva.localhost:18470/gaia/do/debate/LIST?bbsId=D003", PageKind::None},
        {"http://TOLVA.localhost:18470/gaia/do/debate/read?bbsId=D003", PageKind::None},
        {"http://other.localhost:18470/gaia/do/debate/read?bbsId=D003", PageKind::None},
        {"http://tolva.localhost:18470/gaia/do/debate/write?bbsId=D003", PageKind::None},
        {"file://C:\\temp.html", PageKind::None},
        {"", PageKind::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ClassifyPage(QString::fromUtf8(c.url), host), c.kind);
    }
}

} // namespace
} // namespace kestrova::filter
