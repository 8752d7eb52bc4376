/*
 * Collects denied items from the serialised page HTML and marks them in the rendered document.
 * Three scanners, for list rows, best-page rows and comments, move a cursor only forward through
 * the HTML and hand each item with its author code to a visitor; the Find functions keep the items
 * whose code the deny predicate accepts. List rows are marked through one MarkupWalk in page
 * order, best titles are each searched from the document start with MarkAllOccurrences, and
 * comments go to MarkComments. Small helpers read a profile's name and code.
 */
#include "filter/page_filters.h"

#include "filter/board_scan.h"
#include "filter/comment_marks.h"
#include "filter/deny_mark.h"
#include "platform/c_integer.h"

namespace kestrova::filter {
namespace {

const QString &ListMarker()
{
    // Built once on first use; every call returns a reference to the same string.
    static const QString marker = QStringLiteral("게시판 리스트");
    return marker;
}

// The text between `from` and the next `terminator`; false when there is none.
bool TextUpTo(const QString &html, qsizetype from, const QString &terminator, QString &text,
              qsizetype &end)
{
    // On a miss end is left at -1 and text is untouched; every caller stops its scan on false.
    end = html.indexOf(terminator, from);
    if (end < 0)
        return false;
    text = html.mid(from, end - from);
    return true;
}

// A list row's title, from `titleStart` up to "</A>", and the code of the
// author's profile link that follows it; false when the row is cut short.
bool ReadTitleAndAuthor(const QString &html, qsizetype titleStart, QString &title, QString &code,
                        qsizetype &codeEnd)
{
    qsizetype titleEnd = 0;
    if (!TextUpTo(html, titleStart, QStringLiteral("</A>"), title, titleEnd))
        return false;
    // Searched from the end of the title, so a "list?key=" inside the title itself is not taken
    // for the author.
    const qsizetype author = html.indexOf(QStringLiteral("list?key="), titleEnd);
    if (author < 0)
        return false;
    return TextUpTo(html, author + 9, QStringLiteral("&"), code, codeEnd);
}

} // namespace

QString GetDocumentHtml(const web::HtmlDocument *document)
{
    if (!document || !document->HasBody())
        return {};
    return document->RootOuterHtml();
}

QString GetDocumentInnerHtml(const web::HtmlDocument *document)
{
    if (!document || !document->HasBody())
        return {};
    return document->RootInnerHtml();
}

void ForEachListRow(const QString &html, const RowVisitor<ListRow> &visit)
{
    // Scanning starts at the list marker, so links above it are never read; a page without the
    // marker yields no rows.
    qsizetype cursor = html.indexOf(ListMarker());
    if (cursor < 0)
        return;
    for (int n = 0; n < kListRowLimit; ++n) {
        const qsizetype link = html.indexOf(QStringLiteral("read?bbsId"), cursor);
        if (link < 0)
            break;
        const qsizetype articleId = html.indexOf(QStringLiteral("articleId"), link);
        if (articleId < 0)
            break;
        ListRow row;
        qsizetype idEnd = 0;
        // The +10 skips "articleId", nine characters, and the one character after it; the digits
        // then run to the next "&".
        if (!TextUpTo(html, articleId + 10, QStringLiteral("&"), row.articleIdText, idEnd))
            break;
        const qsizetype linkClose = html.indexOf(QLatin1Char('>'), idEnd);
        if (linkClose < 0)
            break;
        QString code;
        qsizetype codeEnd = 0;
        if (!ReadTitleAndAuthor(html, linkClose + 1, row.title, code, codeEnd))
            break;
        visit(row, code);
        // The next row is searched behind this row's author code, so no link of it is read twice.
        cursor = codeEnd;
    }
}

QList<ListRow> FindDeniedListRows(const QString &html, const IsDeniedFn &isDenied)
{
    QList<ListRow> rows;
    ForEachListRow(html, [&](const ListRow &row, const QString &code) {
        if (AskDenied(isDenied, code))
            rows.append(row);
    });
    return rows;
}

QList<qint32> MarkListRows(web::HtmlDocument *document, const QList<ListRow> &rows, bool wholeWhite)
{
    QList<qint32> marked;
    if (!document)
        return marked;
    const QString attributes = DenyMarkAttributes(wholeWhite);
    // One walk serves all rows from the content start; a row that is found leaves it behind its
    // title, where the next row's search begins.
    MarkupWalk walk(*document);
    // Rows come in page order; a row that is not found leaves the walk where
    // it was, so the rows behind it are still marked.
    for (const ListRow &row : rows) {
        if (walk.MarkRowTitle(row.articleIdText, row.title, attributes))
            marked.append(ParseLeadingInt(row.articleIdText));
    }
    return marked;
}

QList<qint32> FilterListPage(web::HtmlDocument *document, const IsDeniedFn &isDenied, bool wholeWhite)
{
    const QString html = GetDocumentInnerHtml(document);
    // Empty HTML means a null document or one without a body, and nothing is collected.
    if (html.isEmpty())
        return {};
    const QList<ListRow> rows = FindDeniedListRows(html, isDenied);
    // With no denied row the document is never walked.
    if (rows.isEmpty())
        return {};
    return MarkListRows(document, rows, wholeWhite);
}

void ForEachBestRow(const QString &html, const RowVisitor<QString> &visit)
{
    qsizetype cursor = html.indexOf(ListMarker());
    if (cursor < 0)
        return;
    for (int n = 0; n < kBestRowLimit; ++n) {
        const qsizetype link = html.indexOf(QStringLiteral("read?bbsId"), cursor);
        if (link < 0)
            break;
        // No article number is read here; the title starts behind the first '>' after the link.
        const qsizetype linkClose = html.indexOf(QLatin1Char('>'), link);
        if (linkClose < 0)
            break;
        QString title;
        QString code;
        qsizetype codeEnd = 0;
        if (!ReadTitleAndAuthor(html, linkClose + 1, title, code, codeEnd))
            break;
        visit(title, code);
        cursor = codeEnd;
    }
}

QStringList FindDeniedBestTitles(const QString &html, const IsDeniedFn &isDenied)
{
    QStringList titles;
    ForEachBestRow(html, [&](const QString &title, const QString &code) {
        if (AskDenied(isDenied, code))
            titles.append(title);
    });
    return titles;
}

QStringList FilterBestPage(web::HtmlDocument *document, const IsDeniedFn &isDenied, bool wholeWhite)
{
    QStringList marked;
    const QString html = GetDocumentHtml(document);
    if (html.isEmpty())
        return marked;
    for (const QString &title : FindDeniedBestTitles(html, isDenied)) {
        // Each title gets a fresh walk from the document start, so it is marked wherever it
        // stands, not only in its row; only titles actually found are reported.
        if (MarkAllOccurrences(document, title, wholeWhite))
            marked.append(title);
    }
    return marked;
}

void ForEachComment(const QString &html, const QString &forumBaseUrl, const RowVisitor<QString> &visit)
{
    // The link is searched without its "=", and the code starts one character behind the first '='
    // after it.
    const QString profileLink = forumBaseUrl + QStringLiteral("/profile/list?key");
    qsizetype cursor = 0;
    for (int n = 0; n < kCommentLimit; ++n) {
        const qsizetype link = html.indexOf(profileLink, cursor);
        if (link < 0)
            break;
        const qsizetype equals = html.indexOf(QLatin1Char('='), link);
        if (equals < 0)
            break;
        QString code;
        qsizetype codeEnd = 0;
        if (!TextUpTo(html, equals + 1, QStringLiteral("&"), code, codeEnd))
            break;
        const qsizetype body = html.indexOf(QStringLiteral("<DD class=Cmt_body"), codeEnd);
        if (body < 0)
            break;
        const qsizetype bodyClose = html.indexOf(QLatin1Char('>'), body);
        if (bodyClose < 0)
            break;
        QString comment;
        qsizetype commentEnd = 0;
        if (!TextUpTo(html, bodyClose + 1, QStringLiteral("<SPAN class"), comment, commentEnd))
            break;
        visit(comment, code);
        // commentEnd is the start of "<SPAN class", so the next search begins one character into
        // it, behind this comment's text.
        cursor = commentEnd + 1;
    }
}

QStringList FindDeniedComments(const QString &html, const QString &forumBaseUrl,
                               const IsDeniedFn &isDenied)
{
    QStringList comments;
    ForEachComment(html, forumBaseUrl, [&](const QString &comment, const QString &code) {
        if (AskDenied(isDenied, code))
            comments.append(comment);
    });
    return comments;
}

std::optional<int> FilterCommentFrame(web::HtmlDocument *document, const IsDeniedFn &isDenied,
                                      bool wholeWhite, const QString &forumBaseUrl)
{
    const std::optional<CommentMarks> marks =
        MarkComments(CommentListOf(document, false), {isDenied, nullptr, wholeWhite, forumBaseUrl});
    // No value from MarkComments passes through as no value; otherwise only its count of denied
    // comments is returned.
    return marks ? std::optional<int>(marks->denied) : std::nullopt;
}

bool MarkAllOccurrences(web::HtmlDocument *document, const QString &text, bool wholeWhite)
{
    if (!document)
        return false;
    MarkupWalk walk(*document);
    // A fresh walk starts at the content start, so every occurrence in the document is marked.
    return walk.MarkEveryLine(text, DenyMarkAttributes(wholeWhite));
}

QString ReadProfileNameFromHtml(const QString &html)
{
    const qsizetype heading = html.indexOf(QStringLiteral("프로필"));
    if (heading < 0)
        return {};
    // Only the first "<EM>" behind the first occurrence of the heading text counts.
    const qsizetype em = html.indexOf(QStringLiteral("<EM>"), heading);
    if (em < 0)
        return {};
    QString name;
    qsizetype nameEnd = 0;
    if (!TextUpTo(html, em + 4, QStringLiteral("</EM>"), name, nameEnd))
        return {};
    return name;
}

QString ReadProfileName(const web::HtmlDocument *document)
{
    return ReadProfileNameFromHtml(GetDocumentHtml(document));
}

QString ReadProfileCode(const QString &url)
{
    const qsizetype key = url.indexOf(QStringLiteral("key"));
    if (key < 0)
        return {};
    QString code;
    qsizetype codeEnd = 0;
    // The +4 skips "key" and the character after it: "...?key=ab12&x=1" gives "ab12".
    if (!TextUpTo(url, key + 4, QStringLiteral("&"), code, codeEnd))
        return {};
    return code;
}

} // namespace kestrova::filter
