#pragma once
// Forum pages for the filter tests, in the two forms the program meets them:
// raw markup as the forum serves it (lower-case tags; what the list-page
// rewrite reads), and documents as the rendering layer hands them over: the
// serialised HTML (upper-case tags, entities in text) together with the
// rendered text nodes, built side by side so the two always agree.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/web/html_document.h"
#include "qstring_printer.h"

namespace kestrova::filter::test {

// A page under construction: markup and text nodes.
class PageBuilder {
public:
    // Tags and anything else that renders no text.
    PageBuilder &Markup(const QString &markup);
    // One rendered text node; the HTML gets it with "&", "<" and ">" as entities.
    PageBuilder &Text(const QString &text);
    PageBuilder &Append(const PageBuilder &other);

    const QString &Html() const { return m_html; }
    const QStringList &Texts() const { return m_texts; }
    // A complete document: outer HTML "<HTML><HEAD>...</HEAD><BODY>...</BODY></HTML>".
    web::DocumentSnapshot Snapshot(const QString &url = QStringLiteral("http://tolva.localhost/")) const;

private:
    QString m_html;
    QStringList m_texts;
};

struct Row {
    QString id;    // article id, e.g. "100004"
    QString title; // plain text
    QString code;  // author code; empty: the row has no author link
    QString name = QStringLiteral("작성자");
};

// Rows with ids 100001.., titles "제목 N" and codes "CodeN".
std::vector<Row> NumberedRows(int count);

// A board list as serialised by the rendering layer: the heading
// "자유토론 게시판 리스트", then per row `LI class="n1` (the first "n1 first"),
// the number, the title link on the board server and the author's profile link.
PageBuilder SerialisedListPage(const std::vector<Row> &rows, bool withHeading = true);
// One serialised row as above.
PageBuilder SerialisedListRow(const Row &row, bool first);

// A list page as the forum serves it: relative article links
// `a href="read?bbsId=D003&articleId=N&pageNo=1"`, paging and write links,
// the search form, and the author link with "&group_id=1". `marked` gives,
// per row, the font tag to wrap around its title ("" for none); used to build
// the expected result of a rewrite. `rewritten` writes the links as the
// rewrite leaves them.
QString RawListPage(const std::vector<Row> &rows, const QStringList &marked = {}, bool rewritten = false);

struct Comment {
    QString code;
    QString name;
    QString text; // plain text
};
// The comment list of an article as serialised: per comment the author's
// absolute profile link and "<DD class=Cmt_body>" text "<SPAN class=date>".
PageBuilder SerialisedComments(const std::vector<Comment> &comments);

// One FONT insertion seen as a range of the rendered text.
struct MarkedRange {
    std::vector<int> framePath;
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    QString attributes;
    QString foldWord; // a fold (HtmlDocument::FoldRange) instead of a FONT
};
// The insertions recorded by `document` (the top document built from `snapshot`).
std::vector<MarkedRange> MarkedRanges(const web::HtmlDocument &document, const web::DocumentSnapshot &snapshot);
QStringList MarkedTexts(const web::HtmlDocument &document, const web::DocumentSnapshot &snapshot);

} // namespace kestrova::filter::test
