// The fixed-size record fields and the request paths of the fetch jobs.
#include <gtest/gtest.h>

#include "net/fetch_records.h"
#include "net/http_thread.h"
#include "platform/url_encoding.h"

namespace kestrova {
namespace {

// Text longer than a field is cut. A 40-character code keeps 31 characters in BestEntryRecord and
// 19 in AuthorCodeRecord, and "debate01" loses its last character in the shorter board field.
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

// A full 19-character text is written first, so any leftover x would show. The loop checks indices
// 2 to 19 are all zero after the two-character text replaces it.
TEST(FetchRecordsTest, ShorterTextsAreZeroFilled)
{
    AuthorJob job;
    SetField(job.boardId, QString(19, u'x'));
    SetField(job.boardId, QStringLiteral("토론"));
    EXPECT_EQ(FieldText(job.boardId), QStringLiteral("토론"));
    for (int i = 2; i < 20; ++i)
        EXPECT_EQ(job.boardId[i], u'\0') << i;
    // An empty text clears the field entirely.
    SetField(job.boardId, QString());
    EXPECT_EQ(FieldText(job.boardId), QString());
}

// Unreserved characters (letters, digits and -._~) pass through. Everything else is
// percent-encoded as UTF-8 bytes, including "%" itself. CR LF, "&", "#" and "/" therefore cannot
// add a header, a parameter, a fragment or a path step.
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
        // The article id is appended as a plain number, and the minus sign of -7 is kept.
        EXPECT_EQ(ArticlePath(c.boardId, -7), "/gaia/do/debate/read?bbsId=" + c.encoded + "&articleId=-7");
    }
}

// A followed list's address only ever gives a path and query for the board
// server: no fragment, nothing that could end the request line.
TEST(RequestPathTest, FollowedListAddressesGiveTheirPathAndQuery)
{
    // Expected behaviour per address: the port and the fragment are dropped, outer whitespace and
    // CR LF are trimmed, an inner space and non-ASCII text are encoded, and a bare host gives "/".
    const struct {
        QString url;
        QString path;
    } cases[] = {
        {"http://tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=100297",
         "/gaia/do/debate/read?bbsId=D003&articleId=100297"},
        {"http://tolva.localhost/gaia/do/debate/read?bbsId=D003&articleId=7#comment3",
         "/gaia/do/debate/read?bbsId=D003&articleId=7"},
        {" http://tolva.localhost/gaia/do/debate/read?bbsId=D 3&articleId=7\r\n",
         "/gaia/do/debate/read?bbsId=D%203&articleId=7"},
        {"http://tolva.localhost/토론/read?제목=한", "/%ED%86%A0%EB%A1%A0/read?%EC%A0%9C%EB%AA%A9=%ED%95%9C"},
        {"http://tolva.localhost", "/"},
        // Control characters inside: whatever path comes, it stays one request line.
        {"http://tolva.localhost/a\r\nHost: evil/b?c=d\r\nX: y", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const QString path = SubscriptionPath(c.url);
        // A null expected path leaves the exact result open. Only the general checks apply: a
        // leading slash and every character between 0x21 and 0x7E, so no space, CR or LF can end
        // the request line.
        if (!c.path.isNull()) {
            EXPECT_EQ(path, c.path);
        }
        EXPECT_TRUE(path.startsWith(QLatin1Char('/')));
        for (const QChar ch : path)
            EXPECT_TRUE(ch.unicode() > 0x20 && ch.unicode() < 0x7F) << path.toStdString();
    }
}

} // namespace
} // namespace kestrova
