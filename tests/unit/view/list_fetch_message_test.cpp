// The message page of a list page that could not be fetched.
#include <gtest/gtest.h>

#include "view/list_fetch_message.h"

namespace kestrova {
namespace {

using Outcome = ListPageResult::Outcome;

// Each failure gets its own reason text, and only a server error includes the status; the page
// must contain that reason and the fixed title inside a title element.
TEST(ListFetchMessage, EachFailureSaysWhatWentWrong)
{
    const struct {
        Outcome outcome;
        long status;
        const char16_t *reason;
    } cases[] = {
        {Outcome::Unreachable, 0, u"게시판 서버에 연결할 수 없습니다."},
        {Outcome::TimedOut, 0, u"게시판 서버가 제시간에 응답하지 않았습니다."},
        {Outcome::ServerError, 503, u"게시판 서버에서 오류가 났습니다 (상태 503)."},
    };
    for (const auto &c : cases) {
        const QString reason = QString::fromUtf16(c.reason);
        EXPECT_EQ(ListFetchMessageReason(c.outcome, c.status), reason);
        const QString page = ListFetchMessagePage(QStringLiteral("http://t.localhost/gaia/do/debate/list?bbsId=D003"),
                                                  c.outcome, c.status);
        EXPECT_TRUE(page.contains(reason)) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<title>") + ListFetchMessageTitle() + QStringLiteral("</title>")));
    }
}

TEST(ListFetchMessage, TheAddressIsShownAsTextAndOnlyAWebAddressIsALink)
{
    // The address carries a quote and a script element; the page must show it escaped as text,
    // with &, ", < and > written as entities.
    const QString web = QStringLiteral("http://t.localhost/gaia/do/debate/list?bbsId=D003&pageNo=2\"><script>x</script>");
    const QString page = ListFetchMessagePage(web, Outcome::TimedOut, 0);
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&amp;pageNo=2&quot;&gt;&lt;script&gt;")));
    // A web address also becomes the retry link's target.
    EXPECT_TRUE(page.contains(QStringLiteral("<a id=\"retry\" href=\"http://t.localhost/")));

    // Addresses with any other scheme are shown escaped but get no retry link.
    for (const QString &other : {QStringLiteral("javascript:alert(1)//t.localhost/gaia/do/debate/list"),
                                 QStringLiteral("file:///t.localhost/gaia/do/debate/list")}) {
        const QString shown = ListFetchMessagePage(other, Outcome::Unreachable, 0);
        EXPECT_FALSE(shown.contains(QStringLiteral("id=\"retry\""))) << other.toStdString();
        EXPECT_TRUE(shown.contains(other.toHtmlEscaped()));
    }
}

TEST(ListFetchMessage, TheBusyTextNamesTheAddress)
{
    // The busy text is a fixed sentence followed by the address as given.
    EXPECT_EQ(ListFetchBusyText(QStringLiteral("http://t.localhost/list")),
              QStringLiteral("게시판 목록을 불러오는 중입니다: http://t.localhost/list"));
}

} // namespace
} // namespace kestrova
