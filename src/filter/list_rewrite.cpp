/*
 * Rewrites a fetched board list page as text so it can be shown from a local file. Relative links
 * first get the board server's debate folder prefixed; then the first article links are scanned
 * row by row for the author code and, when word filters are given, a hit in the title. Denied or
 * grey-word titles are wrapped in a colour FONT tag and their article numbers reported, and
 * fold-word rows get hiding attributes on the link and a warning in front of it. ListRequestPath
 * and WriteTempPage give the request path and store the result by rename.
 */
#include "filter/list_rewrite.h"

#include <QFile>

#include "filter/board_scan.h"
#include "filter/page_words.h"
#include "platform/hosts.h"
#include "platform/c_integer.h"
#include "platform/web/dom_script_protocol.h"

#include <cstdio>

namespace kestrova::filter {
namespace {

void ReplaceRelativeLinks(QString &page, const QString &boardServerUrl)
{
    // The board server's address ends with its slash.
    const QString debate = boardServerUrl + kForumDebateFolder.sliced(1);
    // Replacement is plain text, so every occurrence of each pattern anywhere in the page gets the
    // prefix; the form tag is rewritten only when its whole text matches exactly.
    page.replace(QStringLiteral("read?bbsId"), debate + QStringLiteral("read?bbsId"));
    page.replace(QStringLiteral("<form name=\"searchForm\" method=\"get\" action=\"list\" "
                                "onsubmit=\"return searchSubmitForm(this)\" >"),
                 QStringLiteral("<form name=\"searchForm\" method=\"get\" action=\"") + debate
                     + QStringLiteral("list\" onsubmit=\"return searchSubmitForm(this)\" >"));
    page.replace(QStringLiteral("a href=\"list"), QStringLiteral("a href=\"") + debate + QStringLiteral("list"));
    page.replace(QStringLiteral("a href=\"write"), QStringLiteral("a href=\"") + debate + QStringLiteral("write"));
}

// The article number in the link between `link` and `linkEnd`; rows whose
// link names none are told apart by their place instead.
qint32 LinkArticleId(const QString &page, qsizetype link, qsizetype linkEnd, int row)
{
    const QString key = QStringLiteral("articleId=");
    const qsizetype id = page.indexOf(key, link);
    // Example: a link without an article number in row 0 gives -1 and in row 4 gives -5.
    if (id < 0 || id > linkEnd)
        return -1 - row;
    return ParseLeadingInt(page.mid(id + key.size(), linkEnd - id - key.size()));
}

void MarkDeniedLinks(QString &page, const QString &boardServerUrl, const IsDeniedFn &isDenied,
                     bool wholeWhite, QList<qint32> *greyedArticles, const ListRewriteWords &words)
{
    const QString articleLink = QStringLiteral("a href=\"") + boardServerUrl + kForumArticlePath.sliced(1);
    const QString openTag = wholeWhite ? QStringLiteral("<font color=#FFFFFF>") : QStringLiteral("<font color=#DFDFDF>");
    // With no word filter or an empty one, no title is matched and only the deny predicate
    // decides.
    const bool anyWords = words.words && !words.words->isEmpty();
    qsizetype pos = 0;
    for (int n = 0; n < kRewriteLinkLimit; ++n) {
        const qsizetype link = page.indexOf(articleLink, pos);
        if (link < 0)
            return;
        const qsizetype linkEnd = page.indexOf(QStringLiteral("\">"), link + 11);
        if (linkEnd < 0)
            return;
        const qsizetype titleStart = linkEnd + 2;
        const qsizetype titleEnd = page.indexOf(QStringLiteral("</a>"), titleStart);
        if (titleEnd < 0)
            return;
        // The author's profile link follows the title link in the row.
        const qsizetype key = page.indexOf(QStringLiteral("key="), titleEnd + 3);
        if (key < 0)
            return;
        const qsizetype codeStart = key + 4;
        const qsizetype codeEnd = page.indexOf(QStringLiteral("&group_id"), codeStart);
        if (codeEnd < 0)
            return;
        const WordHit *hit = anyWords ? words.words->matchMarkup(page.mid(titleStart, titleEnd - titleStart)) : nullptr;
        const bool denied = AskDenied(isDenied, page.mid(codeStart, codeEnd - codeStart));
        if (denied || (hit && hit->action == WordAction::Grey)) {
            // Closing tag first, so titleStart still points at the title.
            page.insert(titleEnd, QStringLiteral("</font>"));
            page.insert(titleStart, openTag);
            // A title that is both denied and hit by a grey word is reported once, in
            // greyedArticles.
            QList<qint32> *into = denied ? greyedArticles : words.greyed;
            if (into)
                into->append(LinkArticleId(page, link, linkEnd, n));
        }
        // The '<' check means the match opens a tag, so link + 1 lies right after "<a" and the
        // hiding attributes land before " href".
        if (hit && hit->action == WordAction::Fold && link > 0 && page[link - 1] == QLatin1Char('<')) {
            if (words.folded)
                words.folded->append(LinkArticleId(page, link, linkEnd, n));
            // The number was read before any insert, and the later position is filled first so
            // link - 1 still points at '<' for the warning.
            page.insert(link + 1, QLatin1String(kFoldedLinkAttributes));
            // The search goes on inside the warning and finds the next row.
            page.insert(link - 1, web::FoldWarningMarkup(hit->phrase));
        }
        pos = link + 10;
    }
}

bool IsRequestLineSafe(char16_t c)
{
    // Printable ASCII without the blank, 0x21 to 0x7E, is kept; '%' is kept too, so an existing
    // escape such as "%20" passes through unchanged.
    return c > 0x20 && c < 0x7F;
}

} // namespace

QString RewriteListPageText(const QString &page, const QString &boardServerUrl,
                            const IsDeniedFn &isDenied, bool wholeWhite, QList<qint32> *greyedArticles)
{
    return RewriteListPageText(page, boardServerUrl, isDenied, wholeWhite, greyedArticles, ListRewriteWords{});
}

QString RewriteListPageText(const QString &page, const QString &boardServerUrl, const IsDeniedFn &isDenied,
                            bool wholeWhite, QList<qint32> *greyedArticles, const ListRewriteWords &words)
{
    QString result = page;
    ReplaceRelativeLinks(result, boardServerUrl);
    MarkDeniedLinks(result, boardServerUrl, isDenied, wholeWhite, greyedArticles, words);
    return result;
}

QString ListRequestPath(const QString &url)
{
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    // Without "://" the host is taken to start at index 0, so "host/a" gives "/a".
    const qsizetype hostStart = scheme < 0 ? 0 : scheme + 3;
    const qsizetype slash = url.indexOf(QLatin1Char('/'), hostStart);
    if (slash < 0)
        return QStringLiteral("/");
    QString raw = url.mid(slash);
    // The fragment belongs to the browser, never to the request.
    const qsizetype fragment = raw.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        raw.truncate(fragment);

    QString path;
    path.reserve(raw.size());
    // Encoding works on UTF-8 bytes: "/a é" becomes "/a%20%C3%A9", each byte as '%' and two
    // upper-case hex digits.
    const QByteArray utf8 = raw.toUtf8();
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsRequestLineSafe(c))
            path += QLatin1Char(static_cast<char>(c));
        else
            path += QLatin1Char('%') + QString::number(c >> 4, 16).toUpper()
                    + QString::number(c & 0xF, 16).toUpper();
    }
    return path;
}

bool WriteTempPage(const QString &path, const QString &page)
{
    // Written beside and renamed over, so the engine never reads half a page;
    // not synced to disk: the page lives only as long as the run, and a sync
    // costs every list click milliseconds.
    if (path.isEmpty())
        return false;
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = page.toUtf8();
    // A short write or a failed flush leaves written false; the file is closed before the rename
    // either way.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        // The .part file is removed and the file at path is left as it was.
        QFile::remove(part);
        return false;
    }
    return true;
}

} // namespace kestrova::filter
