#pragma once
// The scans of the pages the fetch thread reads. Forward, exact,
// case-sensitive searches over the decoded page text; a search that finds
// nothing ends the scan.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kestrova {

struct BestEntry {
    qint32 articleId = 0;
    QString authorCode; // uncut
};

// Walks the entries of a recommended-best page from the start and calls
// `found` for each, at most `limit` times. Returns the number of entries found.
int ScanBestList(const QString &page, const std::function<void(const BestEntry &)> &found,
                 int limit = 50);

// The author code of an article page: the "key=" value after the first
// "profile/list". Nothing when the page names no author.
std::optional<QString> FindArticleAuthor(const QString &page);

// The page text of a fetched body: UTF-8 decoded, ending at the first zero.
QString DecodePage(const QByteArray &body);

} // namespace kestrova
