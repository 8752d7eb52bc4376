#include "filter/article_page.h"

#include "denylist/deny_list_block.h"
#include "platform/hosts.h"

namespace kestrova::filter {

std::optional<QString> FindArticleAuthorCode(const QString &html, const QString &forumBaseUrl)
{
    // Without a profile link the search starts at the third character, as if
    // the link stood just before the page.
    const qsizetype link = html.indexOf(forumBaseUrl + kForumProfilePath);
    const qsizetype from = (link < 0 ? -1 : link) + 3;
    const qsizetype key = html.indexOf(QStringLiteral("key="), from);
    if (key < 0)
        return std::nullopt;
    const qsizetype codeStart = key + 4;
    const qsizetype codeEnd = html.indexOf(QLatin1Char('&'), codeStart);
    if (codeEnd < 0)
        return std::nullopt;
    return html.mid(codeStart, codeEnd - codeStart);
}

bool CarriesDenyListBlock(const QString &html)
{
    return HasDenyListBlock(html);
}

std::optional<QStringList> ReadFollowedListBlock(const QString &page)
{
    if (!HasDenyListBlock(page))
        return std::nullopt;
    return DenyListBlockLines(page, kFollowedListLineLimit);
}

std::optional<QString> FindPlayerUrl(const QString &html, const QString &playerPopupPrefix)
{
    if (playerPopupPrefix.isEmpty() || !html.contains(QStringLiteral("Kestrova"))
        || !html.contains(QStringLiteral("방송보기")))
        return std::nullopt;
    const qsizetype start = html.indexOf(playerPopupPrefix);
    const qsizetype autoPlay = html.indexOf(QStringLiteral("isAutoPlay"));
    if (start < 0 || autoPlay < 0)
        return std::nullopt;
    // A page that names "isAutoPlay" before the player address has no usable address.
    if (autoPlay < start)
        return std::nullopt;
    const qsizetype end = qMin(autoPlay + 12, html.size());
    return html.mid(start, end - start);
}

} // namespace kestrova::filter
