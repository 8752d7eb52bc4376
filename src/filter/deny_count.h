#pragma once
// How many titles and comments of denied authors, and items of the reader's
// word filters, a page holds, counted as their marks land, and the
// status-bar text that tells the reader.
#include <QSet>
#include <QString>
#include <QtGlobal>

namespace kestrova::filter {

class PageDenyCount {
public:
    // A title marked in the row of its article. A title is marked more than
    // once on some pages (the list rewrite greys it, the marks after the
    // author lookup mark it again); it counts once.
    void AddArticle(qint32 articleId) { m_articles.insert(articleId); }
    // A title marked on a page that names it by its text only.
    void AddTitle(const QString &title) { m_titles.insert(title); }
    // The comments marked in the comment frame. The frame is filtered again
    // whenever it loads again, so its last count replaces the one before.
    void SetComments(int comments) { m_comments = qMax(0, comments); }
    // Items the reader's word filters greyed or folded: titles and an
    // article's body add up; the comment frame's last count replaces the
    // one before, as its denied comments' does.
    void AddWordItems(int items) { m_wordItems += qMax(0, items); }
    void SetWordComments(int comments) { m_wordComments = qMax(0, comments); }
    // A new page.
    void Reset() { *this = PageDenyCount(); }

    int titles() const { return int(m_articles.size() + m_titles.size()); }
    int comments() const { return m_comments; }
    int wordComments() const { return m_wordComments; }
    int words() const { return m_wordItems + m_wordComments; }
    bool isEmpty() const { return titles() == 0 && m_comments == 0 && words() == 0; }

private:
    QSet<qint32> m_articles;
    QSet<QString> m_titles;
    int m_comments = 0;
    int m_wordItems = 0;
    int m_wordComments = 0;
};

// "차단: 글 3, 댓글 5, 단어 2" (the last: items of the word filters); a kind
// the page does not hold is left out ("차단: 글 3", "차단: 단어 2"); empty
// when the page holds none.
QString DenyCountText(const PageDenyCount &count);

} // namespace kestrova::filter
