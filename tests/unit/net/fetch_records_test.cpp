// The fixed-size record fields and the request paths of the fetch jobs.
#include <gtest/gtest.h>

#include "net/fetch_records.h"
#include "net/http_thread.h"
#include "platform/url_encoding.h"

namespace kestrova {
namespace {

TEST(FetchRecordsTest, FieldsCutToTheirLength)
{
    const QString code40(40, u'c');
    BestEntryRecord best;
    SetField(best.authorCode, code40);
    SetField(best.boardId, QStringLiteral("debate01"));
    EXPECT_EQ(FieldText(best.authorCode), QString(31, u'c'));
    EXPECT_EQ(FieldText(best.boardId), QStringLiteral("debate0"));

    AuthorCodeRecord author;
    SetField(author.authorCode, code40);
    SetField(author.boardId, QString(25, u'b'));
    EXPECT_EQ(FieldText(author.authorCode), QString(19, u'c'));
    EXPECT_EQ(FieldText(author.boardId), QString(19, u'b'));
}

TEST(FetchRecordsTest, ShorterTextsAreZeroFilled)
{
    AuthorJob job;
    SetField(job.boardId, QString(19, u'x'));
    SetField(job.boardId, QStringLiteral("토론"));
    EXPECT_EQ(FieldText(job.boardId), QStringLiteral("토론"));
    for (int i = 2; i < 20; ++i)
        EXPECT_EQ(job.boardId[i], u'\0') << i;
    SetField(job.boardId, QString());
    EXPECT_EQ(FieldText(job.boardId), QString());
}

TEST(RequestPathTest, BoardIdsCannotChangeTheRequest)
{
    const struct {
        QString boardId;
        QString encoded;
    } cases[] = {
        {"D12", "D12"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"a b", "a%20b"},
        {"x\r\nHost: evil", "x%0D%0AHost%3A%20evil"},
        {"a&articleId=1", "a%26articleId%3D1"},
        {"a#frag", "a%23frag"},
        {"../../x/y", "..%2F..%2Fx%2Fy"},
        {"토론", "%ED%86%A0%EB%A1%A0"},
        {"%41", "%2541"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeQueryValue(c.boardId), c.encoded) << c.boardId.toStdString();
        EXPECT_EQ(BestListPath(c.boardId), "/gaia/do/debate/agreeBasedBestArticleContent?bbsId=" + c.encoded);
        EXPECT_EQ(ArticlePath(c.boardId, -7), "/gaia/do/debate/read?bbsId=" + c.encoded + "&articleId=-7");
    }
}

} // namespace
} // namespace kestrova
