#pragma once
// The short page a tab shows when a list page could not be fetched: what went
// wrong, the address, and a link that tries again. Pure text, no widgets.
#include <QString>

#include "net/list_page_fetch.h"

namespace kestrova {

// The page's title (also the tab's while it is shown).
QString ListFetchMessageTitle();
// What went wrong, in one sentence.
QString ListFetchMessageReason(ListPageResult::Outcome outcome, long status);
// The whole page for `listUrl`. The retry link is given only for http and
// https addresses (the address comes from a page and is never made a script).
QString ListFetchMessagePage(const QString &listUrl, ListPageResult::Outcome outcome, long status);
// True for http and https addresses: the only ones a message page links to
// or takes as its base.
bool IsWebAddress(const QString &url);
// The status bar text while a list page is being fetched.
QString ListFetchBusyText(const QString &listUrl);

} // namespace kestrova
