#pragma once
// Pages shaped like the forum's, for the fetch scans, the fetch thread and the
// benchmark: recommended-best entries and article heads with the author's
// profile link.
#include <QString>

#include <vector>

namespace kestrova::test {

struct BestRow {
    QString articleId; // the text after "articleId="
    QString authorCode;
};

// One entry of a recommended-best page, as the forum writes it.
inline QString BestEntryHtml(const QString &boardId, const BestRow &row)
{
    return QStringLiteral("<tr><td class=\"gLno\">7</td>\n<td class=\"title\"><a href=\"/gaia/do/debate/read?bbsId=%1"
                          "&amp;articleId=%2&pageIndex=1\">제목 %2</a></td>\n"
                          "<td class=\"writer\"><a href=\"/profile/list?key=%3&amp;from=best\">글쓴이</a></td></tr>\n")
        .arg(boardId, row.articleId, row.authorCode);
}

inline QString BestListPage(const QString &boardId, const std::vector<BestRow> &rows)
{
    QString page = QStringLiteral("<html><body><table>\n");
    for (const BestRow &row : rows)
        page += BestEntryHtml(boardId, row);
    page += QStringLiteral("</table></body></html>");
    return page;
}

// `count` entries with the article ids first, first + 1, ... and the codes
// "code<id>".
inline std::vector<BestRow> NumberedRows(int count, int first = 1000)
{
    std::vector<BestRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QString::number(first + i), QStringLiteral("code%1").arg(first + i)});
    return rows;
}

// An article page whose profile link stands after `before` characters of
// filler (ASCII, so characters are bytes).
inline QString ArticlePage(const QString &authorCode, int before = 200)
{
    return QStringLiteral("<HTML><HEAD><TITLE>글</TITLE></HEAD><BODY>") + QString(before, u'x')
        + QStringLiteral("<a href=\"http://forum/profile/list?key=%1&from=read\">작성자</a>").arg(authorCode)
        + QStringLiteral("<P>본문</P></BODY></HTML>");
}

} // namespace kestrova::test
