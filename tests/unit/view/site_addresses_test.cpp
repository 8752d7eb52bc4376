// The destinations of the tab's site commands.
#include <gtest/gtest.h>

#include "platform/hosts.h"
#include "res/resource.h"
#include "view/site_addresses.h"

using namespace kestrova;

// Each command id maps to one address; the two ids expecting an empty QString have no destination.
TEST(SiteAddresses, EachCommandHasItsDestination)
{
    struct Case {
        int id;
        QString expected;
    };
    const Case cases[] = {
        {res::ID_SITE_1, PortalHomeUrl()},
        {res::ID_SITE_2, ForumBaseUrl() + QStringLiteral("/")},
        {res::ID_SITE_3, QStringLiteral("http://www.khan.co.kr/")},
        {res::ID_SITE_7, LiveHomeUrl()},
        {res::ID_SITE_9, BoardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003")},
        {res::ID_LATEST_VERSION, NewsPageUrl()},
        {res::ID_BROADCAST_SEARCH,
         BoardServerUrl()
             + QStringLiteral("gaia/do/debate/list?bbsId=D003&sortKey=depth&searchKey=subject&searchValue="
                              "Kestrova+%EB%B0%A9%EC%86%A1%EB%B3%B4%EA%B8%B0")},
        {res::ID_SITE_10, QString()},
        {res::ID_NEW_TAB_ITEM, QString()},
    };
    // Streaming the id names the failing command in the message.
    for (const Case &c : cases)
        EXPECT_EQ(SiteAddress(c.id), c.expected) << c.id;
}

// The news address is checked by its parts (path, the three query keys and the closing fragment),
// not as one whole string.
TEST(SiteAddresses, NewsPageIsABlogCategoryPageOnThePortal)
{
    const QString news = NewsPageUrl();
    EXPECT_TRUE(news.contains(QStringLiteral("/_blog/ArticleCateList.do?")));
    for (const char *key : {"blogid=", "CATEGORYID=", "dispkind="})
        EXPECT_TRUE(news.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(news.endsWith(QStringLiteral("#ajax_history_home")));
}
