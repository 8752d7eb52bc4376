/*
 * Reads a board page's article links by plain text search, decides how to learn unknown authors,
 * and marks denied titles in the rendered document. ScanBoardRows yields ids and raw titles, and
 * DecideBoardFollowUp picks the next fetch from the count of unknown authors.
 * CollectDeniedArticles reads the remembered articles of one board, and MarkTitle marks one title
 * in the document.
 */
#include "filter/board_scan.h"

#include "denylist/kestrova_stores.h"
#include "filter/deny_mark.h"
#include "filter/visible_text.h"
#include "platform/c_integer.h"
#include "platform/hosts.h"

#include <limits>

namespace kestrova::filter {

std::optional<QString> BoardIdFromUrl(const QString &url)
{
    const qsizetype key = url.indexOf(QStringLiteral("bbsId"));
    if (key < 0)
        return std::nullopt;
    // Six skips "bbsId" and the character after it, and qMin keeps the start inside the URL.
    // Example: "...?bbsId=G005&x=1" gives "G005".
    const qsizetype start = qMin(key + 6, url.size());
    const qsizetype end = url.indexOf(QLatin1Char('&'), start);
    return end < 0 ? url.mid(start) : url.mid(start, end - start);
}

BoardScan ScanBoardRows(const QString &pageHtml, const QString &forumHost)
{
    BoardScan scan;
    qsizetype pos = pageHtml.indexOf(QStringLiteral("LI class=\"n1"));
    if (pos < 0)
        return scan;
    const QString articleLink = forumHost + kForumArticlePath;
    // Each search starts where the last title ended, so rows come in page order. Only reaching the
    // limit sets complete; any missing piece returns the rows read so far.
    while (scan.articles.size() < TITLE_SCAN_LIMIT) {
        const qsizetype link = pageHtml.indexOf(articleLink, pos);
        if (link < 0)
            return scan;
        const qsizetype idKey = pageHtml.indexOf(QStringLiteral("articleId"), link);
        if (idKey < 0)
            return scan;
        // Ten skips "articleId" and the character after it. Example: articleId=12345" gives
        // "12345", which ParseLeadingInt reads as the id.
        const qsizetype idStart = idKey + 10;
        const qsizetype linkEnd = pageHtml.indexOf(QLatin1Char('"'), idStart);
        if (linkEnd < 0)
            return scan;
        const qsizetype linkClose = pageHtml.indexOf(QLatin1Char('>'), linkEnd);
        if (linkClose < 0)
            return scan;
        const qsizetype titleStart = linkClose + 1;
        const qsizetype titleEnd = pageHtml.indexOf(QStringLiteral("</A>"), titleStart);
        if (titleEnd < 0)
            return scan;
        scan.articles.append({ParseLeadingInt(pageHtml.mid(idStart, linkEnd - idStart)),
                              pageHtml.mid(titleStart, titleEnd - titleStart)});
        pos = titleEnd;
    }
    scan.complete = true;
    return scan;
}

BoardFollowUp DecideBoardFollowUp(int unknownAuthors)
{
    // Example: 6 unknown authors fetch the best page, 3 fetch each article, 0 marks at once.
    if (unknownAuthors >= 6)
        return BoardFollowUp::FetchBestList;
    if (unknownAuthors >= 1)
        return BoardFollowUp::FetchAuthorCodes;
    return BoardFollowUp::MarkNow;
}

QList<BoardArticle> CollectDeniedArticles(const KestrovaStores &stores, const QString &boardId)
{
    QList<BoardArticle> denied;
    for (const BoardArticleList &board : stores.boardArticles()) {
        if (board.boardId != boardId)
            continue;
        for (const BoardArticle &article : board.articles) {
            if (stores.IsDenied(article.authorCode))
                denied.append(article);
        }
        // Only the first entry with this id is read, even if later entries share it.
        break;
    }
    return denied;
}

bool MarkTitle(web::HtmlDocument *document, qint32 articleId, const QString &title, bool wholeWhite)
{
    if (!document)
        return false;
    const QString attributes = DenyMarkAttributes(wholeWhite);
    MarkupWalk walk(*document);
    if (walk.MarkRowTitle(QString::number(articleId), title, attributes))
        return true;
    // A page that does not show article numbers: the title's first occurrence.
    MarkupWalk anywhere(*document);
    // The row search failed. A number found anywhere means the page shows numbers but the title
    // was not in its row, so nothing is marked.
    if (anywhere.FindWholeNumber(QString::number(articleId)))
        return false;
    const QStringList lines = VisibleTextLines(title);
    // Every line must be found in turn after the previous one before any mark is made, so a title
    // that is only partly present marks nothing.
    for (const QString &line : lines) {
        if (!anywhere.Find(line))
            return false;
        anywhere.SkipFound();
    }
    MarkupWalk marks(*document);
    for (const QString &line : lines) {
        marks.Find(line);
        marks.MarkFound(attributes);
    }
    // A title with no visible lines marks nothing and returns false.
    return !lines.isEmpty();
}

} // namespace kestrova::filter
