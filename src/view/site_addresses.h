#pragma once
// Where the tab commands go: the nine built-in sites, the news page and the
// two forum searches.
#include <QString>

namespace kestrova {

// The destination of commands 32788..32796, 32812 and 32818; empty for others.
QString SiteAddress(int commandId);
// The forum's subject search on board D003 for a phrase.
QString ForumSubjectSearchUrl(const QString &phrase);

} // namespace kestrova
