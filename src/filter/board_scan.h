#pragma once
// Reading a board's first article links from a list page (or an article page
// that carries the list), and marking the titles of denied authors once the
// authors are known.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "denylist/kestrova_stores.h"
#include "platform/web/html_document.h"

namespace kestrova::filter {

// The number of article links read from one page.
inline constexpr int TITLE_SCAN_LIMIT = 10;

struct ScannedArticle {
    qint32 articleId = 0;
    QString title; // raw text between the link's ">" and "</A>"; may hold "&lt;" / "&gt;"
    bool operator==(const ScannedArticle &) const = default;
};

struct BoardScan {
    QList<ScannedArticle> articles; // in page order, at most TITLE_SCAN_LIMIT
    // True only when TITLE_SCAN_LIMIT rows were read; a scan that stopped
    // early keeps its rows but asks for no follow-up.
    bool complete = false;
};

// The "bbsId" value of a URL: from six characters behind the first "bbsId" to
// the next "&" or the end. No value when the URL has no "bbsId".
std::optional<QString> BoardIdFromUrl(const QString &url);

// The article rows behind the first `LI class="n1`: each link
// forumHost + "/gaia/do/debate/read", the id from "articleId=" to the next '"',
// the title between the next ">" and "</A>".
BoardScan ScanBoardRows(const QString &pageHtml, const QString &forumHost);

// What follows a complete scan, by the number of articles whose author is unknown.
enum class BoardFollowUp {
    FetchBestList,   // 6 or more: read the board's recommended-best page
    FetchAuthorCodes,// 1 to 5: read those articles one by one
    MarkNow,         // none: mark the denied titles at once
};
BoardFollowUp DecideBoardFollowUp(int unknownAuthors);

// The remembered articles of the board (the first board entry with exactly
// this id) whose author is denied, in store order.
QList<BoardArticle> CollectDeniedArticles(const KestrovaStores &stores, const QString &boardId);

// Marks the title in the row of its own article: the article's number as it
// stands in the rendered page, the visible lines of the title right behind it
// (MarkupWalk::MarkRowTitle), searched from the top. On a page that shows the
// number nowhere, the title's first occurrence from the top. False when the
// document is null or the title is not found.
bool MarkTitle(web::HtmlDocument *document, qint32 articleId, const QString &title, bool wholeWhite);

} // namespace kestrova::filter
