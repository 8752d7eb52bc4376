#pragma once
// Where the tab commands go: the nine built-in sites, the news page and the
// two forum searches.
#include <QString>

namespace kestrova {

// UTF-8, percent-encoded with upper-case hex digits, blanks as "+"
// (the way a form sends a search phrase).
QString FormUrlEncode(const QString &text);
// The destination of commands 32788..32796, 32812 and 32818; empty for others.
QString SiteAddress(int commandId);
// The forum's subject search on board D003 for a phrase.
QString ForumSubjectSearchUrl(const QString &phrase);

} // namespace kestrova
