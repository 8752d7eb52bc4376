#pragma once
// The list-page rewrite: a fetched board list page made to work from a local
// file, with the titles of denied authors greyed out (or made white).
#include <QList>
#include <QString>

#include "filter/deny_predicate.h"

namespace kestrova::filter {

class PlaceWords;

// At most this many article links are examined on one page.
inline constexpr int kRewriteLinkLimit = 30;

// Makes the page's relative links absolute on the board server (every
// occurrence of four fixed texts, in order), then wraps the titles of up to the
// first 30 article links whose author is denied in "<font color=#DFDFDF>" (or
// "<font color=#FFFFFF>" when wholeWhite) ... "</font>". The author code of a
// row is the text between the first "key=" behind the title link and the next
// "&group_id". A text that is not found ends the marking; the rest of the page
// is kept as it is. `greyedArticles`, when given, receives the article number
// of each greyed title's link, in page order.
QString RewriteListPageText(const QString &page, const QString &boardServerUrl,
                            const IsDeniedFn &isDenied, bool wholeWhite,
                            QList<qint32> *greyedArticles = nullptr);

// The list titles' word filters for the rewrite, and what it did with them.
struct ListRewriteWords {
    const PlaceWords *words = nullptr;
    QList<qint32> *greyed = nullptr; // article numbers of titles greyed by a word
    QList<qint32> *folded = nullptr; // and of titles folded
};
// As above; besides, among the same 30 links, a title whose visible text
// holds a filtered word is greyed as a denied author's is, or, for a fold
// filter, shows folded from the first paint: its link is hidden and the
// warning (web::FoldWarningMarkup) stands right before it.
QString RewriteListPageText(const QString &page, const QString &boardServerUrl, const IsDeniedFn &isDenied,
                            bool wholeWhite, QList<qint32> *greyedArticles, const ListRewriteWords &words);

// The attributes that hide a folded element until it is shown.
inline constexpr char kFoldedLinkAttributes[] = " style=\"display:none\" data-kestrova-folded=\"1\"";

// The request path of a list URL: from the first "/" after the host name, for
// example "/gaia/do/debate/list?bbsId=D003". Any fragment is dropped, and
// characters that may not stand in an HTTP request line (controls, blanks,
// non-ASCII) are percent-encoded as UTF-8, so the result is plain ASCII. A URL
// without a path gives "/".
QString ListRequestPath(const QString &url);

// Writes the page as UTF-8 bytes, replacing the file atomically. False when the
// file cannot be written.
bool WriteTempPage(const QString &path, const QString &page);

} // namespace kestrova::filter
