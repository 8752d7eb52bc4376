#pragma once
// The document filters of forum pages. Each works in two steps:
//   collect  walk the page HTML (as the rendering control serialises it, tag
//            names in upper case) with forward, exact, case-sensitive searches
//            and keep the items whose author is denied;
//   mark     search the kept texts in the rendered document and wrap each
//            found range in the deny mark.
// Every search that finds nothing ends its scan silently; what was collected
// so far is still marked. A null document, or one without a body or without
// the needed embedded frame, is left unchanged.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "filter/deny_predicate.h"
#include "platform/web/html_document.h"

namespace kestrova::filter {

inline constexpr int kListRowLimit = 100;
inline constexpr int kBestRowLimit = 100;
inline constexpr int kCommentLimit = 80;

struct ListRow {
    QString articleIdText; // digits as they stand in the link
    QString title;         // raw markup text of the title link
    bool operator==(const ListRow &) const = default;
};

// Told each item a scan reads (a list row, a best title, a comment) with the
// code of its author, in page order.
template <typename Item>
using RowVisitor = std::function<void(const Item &item, const QString &authorCode)>;

// The root element's outer / inner HTML; empty for a null document or one without a body.
QString GetDocumentHtml(const web::HtmlDocument *document);
QString GetDocumentInnerHtml(const web::HtmlDocument *document);

// List page: behind "게시판 리스트", at most 100 rows of "read?bbsId" ...
// "articleId=" id "&" ... ">" title "</A>" ... "list?key=" code "&".
QList<ListRow> FindDeniedListRows(const QString &html, const IsDeniedFn &isDenied);
// Every row it reads, denied or not.
void ForEachListRow(const QString &html, const RowVisitor<ListRow> &visit);
// For each row in order: find its article number, then the visible lines of
// its title right behind it, and mark them. A row that is not found is left
// unmarked; the rows behind it are still looked for. Both give the article
// numbers of the rows marked.
QList<qint32> MarkListRows(web::HtmlDocument *document, const QList<ListRow> &rows, bool wholeWhite);
QList<qint32> FilterListPage(web::HtmlDocument *document, const IsDeniedFn &isDenied, bool wholeWhite);

// Best-article page: behind "게시판 리스트", at most 100 rows of "read?bbsId"
// ... ">" title "</A>" ... "list?key=" code "&".
QStringList FindDeniedBestTitles(const QString &html, const IsDeniedFn &isDenied);
void ForEachBestRow(const QString &html, const RowVisitor<QString> &visit);
// The titles found and marked.
QStringList FilterBestPage(web::HtmlDocument *document, const IsDeniedFn &isDenied, bool wholeWhite);

// Comment frame: at most 80 comments of forumBaseUrl + "/profile/list?key"
// "=" code "&" ... "<DD class=Cmt_body" ... ">" text "<SPAN class".
QStringList FindDeniedComments(const QString &html, const QString &forumBaseUrl,
                               const IsDeniedFn &isDenied);
void ForEachComment(const QString &html, const QString &forumBaseUrl, const RowVisitor<QString> &visit);
// Filters the comment list, which is the third embedded frame of an article
// page. The number of denied comments found and marked; no value when the
// page has no comment list (yet).
std::optional<int> FilterCommentFrame(web::HtmlDocument *document, const IsDeniedFn &isDenied, bool wholeWhite,
                        const QString &forumBaseUrl);

// Marks every occurrence of each line the reader sees of the markup (cut at
// its tags, entities decoded, trimmed, each cut to 1023 characters), in
// document order, also inside other authors' texts: a comment of several
// lines is marked line by line, and so is a quote of it. False when no line
// was found.
bool MarkAllOccurrences(web::HtmlDocument *document, const QString &text, bool wholeWhite);

// Profile page: the name between the "<EM>" and "</EM>" behind "프로필"; empty
// when any of them is missing.
QString ReadProfileNameFromHtml(const QString &html);
QString ReadProfileName(const web::HtmlDocument *document);
// The code between "key=" and the next "&" of a profile URL; empty when either
// is missing (so a URL that ends with the code gives an empty code).
QString ReadProfileCode(const QString &url);

} // namespace kestrova::filter
