/*
 * Builds forum pages for the filter tests in two forms: the serialised form the rendering layer
 * hands over, and the raw markup the forum serves. PageBuilder keeps the HTML and the list of
 * rendered text nodes side by side. The row, list and comment helpers each build a builder and
 * join them with Append, and Snapshot wraps the result into a DocumentSnapshot. RawListPage
 * instead writes one plain string, with links either relative or already rewritten and optional
 * font tags around titles. MarkedRanges maps each insertion recorded by an HtmlDocument back onto
 * the joined text nodes of the frame it names.
 */
#include "forum_pages.h"

#include "platform/hosts.h"

namespace kestrova::filter::test {

// Only the HTML grows here, so the node list, and with it the rendered text, never contains tags.
PageBuilder &PageBuilder::Markup(const QString &markup)
{
    m_html += markup;
    return *this;
}

// The HTML gets the escaped form while the node list keeps the text as given, so "R&D" becomes
// "R&amp;D" in the markup and stays "R&D" as a node. '&' is replaced first; doing it last would
// turn the "&lt;" just written into "&amp;lt;".
PageBuilder &PageBuilder::Text(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    m_html += escaped;
    m_texts.append(text);
    return *this;
}

// Both parts are appended in order, so the other builder's nodes keep their index order after
// ours.
PageBuilder &PageBuilder::Append(const PageBuilder &other)
{
    m_html += other.m_html;
    m_texts += other.m_texts;
    return *this;
}

// The texts are copied unchanged, so text node k of the snapshot is the k-th Text call. Frames
// stay empty; callers that need frames push them afterwards.
web::DocumentSnapshot PageBuilder::Snapshot(const QString &url) const
{
    web::DocumentSnapshot snapshot;
    snapshot.url = url;
    snapshot.hasBody = true;
    snapshot.innerHtml = QStringLiteral("<HEAD></HEAD>\r\n<BODY>") + m_html + QStringLiteral("</BODY>");
    snapshot.outerHtml = QStringLiteral("<HTML>") + snapshot.innerHtml + QStringLiteral("</HTML>");
    snapshot.texts = m_texts;
    return snapshot;
}

// Ids start at 100001, so a count of 3 gives ids 100001 to 100003, titles "제목 1" to "제목 3" and
// codes Code1 to Code3; a count of zero or less gives no rows.
std::vector<Row> NumberedRows(int count)
{
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QString::number(100000 + i), QStringLiteral("제목 %1").arg(i), QStringLiteral("Code%1").arg(i)});
    return rows;
}

// Serialised form: the title link uses "&amp;" between parameters, while RawListPage writes a bare
// "&".
PageBuilder SerialisedListRow(const Row &row, bool first)
{
    PageBuilder page;
    page.Markup(first ? QStringLiteral("<LI class=\"n1 first\">") : QStringLiteral("<LI class=\"n1\">"))
        .Markup(QStringLiteral("<SPAN class=num>"))
        .Text(row.id)
        .Markup(QStringLiteral("</SPAN><SPAN class=title><A href=\"") + BoardServerUrl()
                + QStringLiteral("gaia/do/debate/read?bbsId=D003&amp;articleId=") + row.id
                + QStringLiteral("&amp;pageNo=1\">"))
        .Text(row.title)
        .Markup(QStringLiteral("</A></SPAN>"));
    // Only a null code leaves out the author link; an empty but non-null code still writes one
    // with an empty key.
    if (!row.code.isNull()) {
        page.Markup(QStringLiteral("<SPAN class=writer><A href=\"") + ForumBaseUrl()
                    + QStringLiteral("/profile/list?key=") + row.code + QStringLiteral("&amp;group_id=1\">"))
            .Text(row.name)
            .Markup(QStringLiteral("</A></SPAN>"));
    }
    page.Markup(QStringLiteral("</LI>\r\n"));
    return page;
}

// Passing withHeading false writes the short heading "자유토론", which lets tests check pages that
// lack the full list heading.
PageBuilder SerialisedListPage(const std::vector<Row> &rows, bool withHeading)
{
    PageBuilder page;
    page.Markup(QStringLiteral("<DIV id=bbs><H3>"))
        .Text(withHeading ? QStringLiteral("자유토론 게시판 리스트") : QStringLiteral("자유토론"))
        .Markup(QStringLiteral("</H3><UL class=list>\r\n"));
    for (size_t i = 0; i < rows.size(); ++i)
        page.Append(SerialisedListRow(rows[i], i == 0));
    page.Markup(QStringLiteral("</UL></DIV>"));
    return page;
}

// Builds the raw page as one string. Each "%1" takes the debate prefix: when rewritten is false
// the prefix is empty and links stay relative ("read?..."); otherwise they become BoardServerUrl()
// plus "gaia/do/debate/read?...". The script, form action, paging and write links all use the same
// prefix.
QString RawListPage(const std::vector<Row> &rows, const QStringList &marked, bool rewritten)
{
    const QString debate = rewritten ? BoardServerUrl() + QStringLiteral("gaia/do/debate/") : QString();
    QString page = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><title>자유토론</title>\n"
        "<script>function next(){ location.href = \"%1read?bbsId=D003&articleId=1\"; }</script>\n"
        "</head><body>\n"
        "<form name=\"searchForm\" method=\"get\" action=\"%1list\" onsubmit=\"return searchSubmitForm(this)\" >"
        "<input name=\"searchValue\"></form>\n"
        "<h3>자유토론 게시판 리스트</h3><ul class=\"list\">\n").arg(debate);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        // marked may be shorter than rows. Rows past its end get no tag, so marks {"", kGrey} on
        // six rows wrap only row 2's title.
        const QString open = i < size_t(marked.size()) ? marked[i] : QString();
        page += (i == 0 ? QStringLiteral("<li class=\"n1 first\">") : QStringLiteral("<li class=\"n1\">"));
        page += QStringLiteral("<span class=\"num\">%1</span> <span class=\"title\"><a href=\"%2read?bbsId=D003&articleId=%1&pageNo=1\">")
                    .arg(row.id, debate);
        // The title goes in unescaped, so a title holding "<b>" is real markup on this page.
        // "</font>" is added only when an opening tag was given.
        page += open + row.title + (open.isEmpty() ? QString() : QStringLiteral("</font>")) + QStringLiteral("</a></span>");
        if (!row.code.isNull())
            page += QStringLiteral(" <span class=\"writer\"><a href=\"%1/profile/list?key=%2&group_id=1\">%3</a></span>")
                        .arg(ForumBaseUrl(), row.code, row.name);
        page += QStringLiteral("</li>\n");
    }
    // The paging and write links take the same prefix, so a rewrite has to replace these as well
    // as the title links.
    page += QStringLiteral("</ul>\n<div class=\"paging\"><a href=\"%1list?bbsId=D003&pageNo=2\">2</a> "
                           "<a href=\"%1write?bbsId=D003\">글쓰기</a></div>\n</body></html>\n").arg(debate);
    return page;
}

// Each comment gives three text nodes: the name, the text and a fixed date. The author code
// appears only inside the profile link, never as text.
PageBuilder SerialisedComments(const std::vector<Comment> &comments)
{
    PageBuilder page;
    page.Markup(QStringLiteral("<DL class=cmt_list>"));
    for (const Comment &comment : comments) {
        page.Markup(QStringLiteral("<DT><A href=\"") + ForumBaseUrl() + QStringLiteral("/profile/list?key=")
                    + comment.code + QStringLiteral("&amp;group_id=1\">"))
            .Text(comment.name)
            .Markup(QStringLiteral("</A></DT><DD class=Cmt_body>"))
            .Text(comment.text)
            .Markup(QStringLiteral("<SPAN class=date>"))
            .Text(QStringLiteral("2024.05.01"))
            .Markup(QStringLiteral("</SPAN></DD>\r\n"));
    }
    page.Markup(QStringLiteral("</DL>"));
    return page;
}

namespace {

// Follows frame indices from the top document, so an empty path yields top itself. A negative or
// out-of-range index at any step yields nullptr.
const web::DocumentSnapshot *FrameSnapshot(const web::DocumentSnapshot &top, const std::vector<int> &path)
{
    const web::DocumentSnapshot *snapshot = &top;
    for (int index : path) {
        if (index < 0 || size_t(index) >= snapshot->frames.size())
            return nullptr;
        snapshot = &snapshot->frames[size_t(index)];
    }
    return snapshot;
}

} // namespace

// Gives one range per insertion, in the order Insertions() returns them. If the frame path does
// not resolve, start and end stay 0 and text stays empty.
std::vector<MarkedRange> MarkedRanges(const web::HtmlDocument &document, const web::DocumentSnapshot &snapshot)
{
    std::vector<MarkedRange> ranges;
    for (const web::FontInsertion &insertion : document.Insertions()) {
        MarkedRange range;
        range.framePath = insertion.framePath;
        range.attributes = insertion.attributes;
        range.foldWord = insertion.foldWord;
        const web::DocumentSnapshot *frame = FrameSnapshot(snapshot, insertion.framePath);
        if (frame) {
            // Node starts in the concatenated text.
            std::vector<qsizetype> nodeStart{0};
            // nodeStart[k] is the offset of node k in the joined text. For example, texts "ab" and
            // "cde" give {0, 2, 5}.
            for (const QString &text : frame->texts)
                nodeStart.push_back(nodeStart.back() + text.size());
            // nodeStart has one more entry than there are nodes, so node index texts.size() (the
            // end of the text) is accepted. Any other out-of-range node gives -1.
            const auto at = [&](int node, int offset) {
                return node >= 0 && size_t(node) < nodeStart.size() ? nodeStart[size_t(node)] + offset : -1;
            };
            range.start = at(insertion.startNode, insertion.startOffset);
            range.end = at(insertion.endNode, insertion.endOffset);
            // The covered text is the slice of the joined nodes between the two offsets, which
            // lets a mark that spans several nodes read as one string.
            range.text = frame->texts.join(QString()).mid(range.start, range.end - range.start);
        }
        ranges.push_back(range);
    }
    return ranges;
}

// Keeps only the covered texts, in insertion order.
QStringList MarkedTexts(const web::HtmlDocument &document, const web::DocumentSnapshot &snapshot)
{
    QStringList texts;
    for (const MarkedRange &range : MarkedRanges(document, snapshot))
        texts.append(range.text);
    return texts;
}

} // namespace kestrova::filter::test
