/*
 * Turns a site command id into the address it opens, built from the platform's host helpers. The
 * two forum addresses join the board server's address, minus its last character, to the forum list
 * path and a query string.
 */
#include "view/site_addresses.h"

#include "platform/hosts.h"
#include "platform/url_encoding.h"
#include "res/resource.h"

namespace kestrova {

QString ForumSubjectSearchUrl(const QString &phrase)
{
    // chopped(1) removes the final character of the board server address before the list path is
    // appended. The phrase is form-encoded so that spaces and Hangul survive as one query value.
    return BoardServerUrl().chopped(1) + kForumListPath
        + QStringLiteral("?bbsId=D003&sortKey=depth&searchKey=subject&searchValue=")
        + FormUrlEncode(phrase);
}

QString SiteAddress(int id)
{
    // QStringList::value returns an empty string for an index past the end, so a short outside
    // list makes those sites' ids yield an empty address.
    const QStringList &outside = OutsideSiteUrls();
    switch (id) {
    case res::ID_SITE_1: return PortalHomeUrl();
    case res::ID_SITE_2: return ForumBaseUrl() + QLatin1Char('/');
    case res::ID_SITE_3: return outside.value(0);
    case res::ID_SITE_4: return outside.value(1);
    case res::ID_SITE_5: return outside.value(2);
    case res::ID_SITE_6: return outside.value(3);
    case res::ID_SITE_7: return LiveHomeUrl();
    case res::ID_SITE_8: return outside.value(4);
    case res::ID_SITE_9: return BoardServerUrl().chopped(1) + kForumListPath + QStringLiteral("?bbsId=D003");
    case res::ID_LATEST_VERSION: return NewsPageUrl();
    case res::ID_BROADCAST_SEARCH: return ForumSubjectSearchUrl(QStringLiteral("Kestrova 방송보기"));
    // Ids that match no case give an empty string.
    default: return {};
    }
}

} // namespace kestrova
