// The page's count of denied titles and comments, and its status-bar text.
#include <gtest/gtest.h>

#include "filter/deny_count.h"
#include "qstring_printer.h"

namespace kestrova::filter {
namespace {

TEST(FilterDenyCount, Texts)
{
    const struct {
        QList<qint32> articles;
        QStringList titles;
        int comments;
        int wordItems;
        int wordComments;
        QString text;
    } cases[] = {
        {{}, {}, 0, 0, 0, QString()},
        {{100298, 100294, 100287}, {}, 5, 0, 0, QStringLiteral("차단: 글 3, 댓글 5")},
        {{100298}, {}, 0, 0, 0, QStringLiteral("차단: 글 1")},
        {{}, {}, 2, 0, 0, QStringLiteral("차단: 댓글 2")},
        // A title marked twice (greyed by the rewrite, marked after the lookup) counts once.
        {{100298, 100298, 100294}, {}, 0, 0, 0, QStringLiteral("차단: 글 2")},
        // Titles named only by their text count beside those named by number.
        {{100298}, {QStringLiteral("제목"), QStringLiteral("제목"), QStringLiteral("100298")}, 0, 0, 0,
         QStringLiteral("차단: 글 3")},
        {{}, {}, -4, -1, -2, QString()},
        // The word filters' items: titles and a body with the comments.
        {{100298}, {}, 5, 2, 3, QStringLiteral("차단: 글 1, 댓글 5, 단어 5")},
        {{}, {}, 0, 0, 1, QStringLiteral("차단: 단어 1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PageDenyCount count;
        for (qint32 id : c.articles)
            count.AddArticle(id);
        for (const QString &title : c.titles)
            count.AddTitle(title);
        count.SetComments(c.comments);
        count.AddWordItems(c.wordItems);
        count.SetWordComments(c.wordComments);
        EXPECT_EQ(DenyCountText(count), c.text);
        EXPECT_EQ(count.isEmpty(), c.text.isEmpty());
    }
}

TEST(FilterDenyCount, LaterMarksAddTitlesAndReplaceComments)
{
    PageDenyCount count;
    count.AddArticle(100298);
    count.SetComments(3);
    EXPECT_EQ(DenyCountText(count), QStringLiteral("차단: 글 1, 댓글 3"));
    // The comment frame filtered again after it loaded again.
    count.SetComments(2);
    count.AddArticle(100287);
    EXPECT_EQ(count.titles(), 2);
    EXPECT_EQ(count.comments(), 2);
    // Word items add up; the word comments of a frame loaded again replace.
    count.AddWordItems(1);
    count.SetWordComments(4);
    count.AddWordItems(1);
    count.SetWordComments(1);
    EXPECT_EQ(count.words(), 3);
    count.Reset();
    EXPECT_TRUE(count.isEmpty());
    EXPECT_EQ(DenyCountText(count), QString());
}

} // namespace
} // namespace kestrova::filter
