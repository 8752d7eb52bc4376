#pragma once
// The page-reading half of the article-page work: the article's author code,
// the deny-list exchange block and the broadcast link.
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrova::filter {

// The author code of an article page: the text between the first "key=" and
// the next "&", searched from three characters after the first
// forumBaseUrl + "/profile/list" (the author's profile link), or from the third
// character of the page when there is no such link. No value when "key=" or
// the "&" behind it is missing; an empty text between them is still a code.
std::optional<QString> FindArticleAuthorCode(const QString &html, const QString &forumBaseUrl);

// True when the page carries a deny-list exchange block: the test of
// HasDenyListBlock (denylist/deny_list_block.h), which owns the block format.
bool CarriesDenyListBlock(const QString &html);

// A followed list gives at most as many lines as an import from its page takes.
inline constexpr int kFollowedListLineLimit = 5000;
// The block's lines of a followed list's page, as the fetch thread reads it
// (the page as the server sent it): DenyListBlockLines. No value when the page
// carries no block. Keeps no state, so it may run on any thread.
std::optional<QStringList> ReadFollowedListBlock(const QString &page);

// The broadcast player address of an article: from the first occurrence of the
// player prefix to twelve characters after the start of the first
// "isAutoPlay" (the key and its value). No value unless "Kestrova", "방송보기",
// the prefix and "isAutoPlay" are all in the page, with that "isAutoPlay"
// behind the start of the address.
std::optional<QString> FindPlayerUrl(const QString &html, const QString &playerPopupPrefix);

} // namespace kestrova::filter
