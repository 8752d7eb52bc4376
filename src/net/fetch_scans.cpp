/*
 * Scans forum HTML as plain text for fixed markers. ScanBestList walks each entry of a
 * recommended-best page marker by marker and reports its article id and author code;
 * FindArticleAuthor takes the author code after the profile link of an article page; DecodePage
 * turns fetched bytes into the text that both of them scan.
 */
#include "fetch_scans.h"

#include "platform/c_integer.h"
#include "platform/hosts.h"

#include <algorithm>
#include <limits>

namespace kestrova {

namespace {

// Position of `what` at or after `from`; -1 when none or `from` is past the end.
qsizetype Find(const QString &text, QLatin1StringView what, qsizetype from)
{
    // Guards against a start past the end, which the offsets added below can produce.
    if (from < 0 || from > text.size())
        return -1;
    return text.indexOf(what, from);
}

} // namespace

int ScanBestList(const QString &page, const std::function<void(const BestEntry &)> &found, int limit)
{
    const qsizetype end = page.size();
    qsizetype start = 0;
    int count = 0;
    // Any missing marker ends the scan, so a page cut short yields only the entries found before
    // the cut.
    while (count < limit) {
        // The entry's row.
        if (start > end)
            break;
        const qsizetype row = Find(page, QLatin1StringView("gLno"), start);
        if (row < 0)
            break;
        const qsizetype a = row + 6;
        if (a > end)
            break;
        // The end of its number cell.
        const qsizetype t = Find(page, QLatin1StringView("</td>"), a);
        if (t < 0)
            break;
        // The article id.
        const qsizetype idKey = Find(page, QLatin1StringView("articleId"), t);
        if (idKey < 0)
            break;
        // Skips "articleId" and the one character after it: in "articleId=123&", idStart points at
        // "1" and idEnd at "&", giving "123".
        const qsizetype idStart = idKey + 10;
        if (idStart > end)
            break;
        const qsizetype idEnd = Find(page, QLatin1StringView("&"), idStart);
        if (idEnd < 0)
            break;
        // The link.
        const qsizetype href = Find(page, QLatin1StringView("href"), t);
        if (href < 0)
            break;
        const qsizetype linkEnd = Find(page, QLatin1StringView("\">"), href + 6);
        if (linkEnd < 0)
            break;
        // The title.
        const qsizetype titleOpen = Find(page, QLatin1StringView(">"), linkEnd);
        if (titleOpen < 0)
            break;
        // The title's end only anchors the search for the author code; the title itself is not
        // kept.
        const qsizetype titleEnd = Find(page, QLatin1StringView("</a>"), titleOpen + 1);
        if (titleEnd < 0)
            break;
        // The author code.
        const qsizetype key = Find(page, QLatin1StringView("key"), titleEnd);
        if (key < 0)
            break;
        // Skips "key" and the one character after it, as for the article id.
        const qsizetype codeStart = key + 4;
        const qsizetype codeEnd = Find(page, QLatin1StringView("&"), codeStart);
        if (codeEnd < 0)
            break;
        // The author name.
        const qsizetype nameOpen = Find(page, QLatin1StringView(">"), codeEnd);
        if (nameOpen < 0)
            break;
        const qsizetype nameEnd = Find(page, QLatin1StringView("</a>"), nameOpen + 1);
        if (nameEnd < 0)
            break;
        // The finding.
        BestEntry entry;
        entry.articleId = ParseLeadingInt(QStringView(page).mid(idStart, idEnd - idStart));
        entry.authorCode = page.mid(codeStart, codeEnd - codeStart);
        found(entry);
        ++count;
        // On after the author name.
        start = nameEnd;
    }
    return count;
}

std::optional<QString> FindArticleAuthor(const QString &page)
{
    // Searches for kForumProfilePath without its first character; the author code is the text
    // between the next "key" plus one character and the following "&".
    const qsizetype profile = Find(page, kForumProfilePath.sliced(1), 0);
    if (profile < 0)
        return std::nullopt;
    const qsizetype key = Find(page, QLatin1StringView("key"), profile);
    if (key < 0)
        return std::nullopt;
    const qsizetype codeStart = key + 4;
    const qsizetype codeEnd = Find(page, QLatin1StringView("&"), codeStart);
    if (codeEnd < 0)
        return std::nullopt;
    return page.mid(codeStart, codeEnd - codeStart);
}

QString DecodePage(const QByteArray &body)
{
    QString text = QString::fromUtf8(body);
    // Text from the first zero character on is dropped.
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

} // namespace kestrova

