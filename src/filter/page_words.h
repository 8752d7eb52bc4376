#pragma once
// The reader's word filters on a forum page: which items (list titles, best
// titles, comments, an article's body) hold a filtered word in the text the
// reader sees, and greying or folding them.
//
// An item is matched by its visible lines (visible_text.h), each against
// every active filter for the item's place; the first filter in the list's
// order that stands in any line names the item's action and word.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "denylist/word_filters.h"
#include "filter/page_kind.h"
#include "filter/word_match.h"
#include "platform/web/html_document.h"

namespace kestrova::filter {

// The filter an item matched: its phrase (as the reader typed it) and action.
struct WordHit {
    QString phrase;
    WordAction action = WordAction::Grey;
    bool operator==(const WordHit &) const = default;
};

// The filters for one place still in force at `now`, in the list's order.
class PlaceWords {
public:
    PlaceWords() = default;
    PlaceWords(const WordFilterList &filters, WordPlace place, qint64 now);

    bool isEmpty() const { return m_entries.empty(); }
    // The first filter standing in one of the lines; null when none does.
    const WordHit *firstMatch(const QStringList &visibleLines) const;
    // As firstMatch for the lines the reader sees of the markup, read
    // straight from it: the markup's lines are not cut.
    const WordHit *matchMarkup(const QString &markup) const;

private:
    struct Entry {
        WordPattern pattern;
        WordHit hit;
    };
    // The first filter (by order) standing in the folded line, or -1;
    // only filters before `before` count.
    int firstIn(QStringView folded, int before) const;

    std::vector<Entry> m_entries;
    // The filters by the first two characters of their pattern (one
    // character: the second is 0xFFFF): a line is read once, whatever the
    // number of filters.
    QHash<quint32, QList<int>> m_byStart;
    // The first characters of the patterns, a bit each: most characters of a
    // line start none, and are passed over without a lookup.
    std::vector<quint64> m_firstChars;
    bool m_anySingle = false;
};

// The place's filters compiled, made again only when the list changed or a
// filter in it ran out since (a page's pass then costs no compiling). Kept
// per thread.
std::shared_ptr<const PlaceWords> CompiledPlaceWords(const WordFilterList &filters, WordPlace place, qint64 now);

// An item of a page that holds a filtered word.
struct WordItem {
    QString markup;        // the title, comment or body as the scan read it
    QString articleIdText; // list rows: the row's article number; empty otherwise
    WordHit hit;
    bool operator==(const WordItem &) const = default;
};

// The items each scan reads (page_filters.h) that match: list rows, best
// titles. A comment list's comments are read with its deny marks
// (comment_marks.h).
QList<WordItem> FindWordListRows(const QString &html, const PlaceWords &words);
QList<WordItem> FindWordBestTitles(const QString &html, const PlaceWords &words);

// An article page's body: the content of the element of class
// "article_body" (<DIV class=article_body ...> up to its own </DIV>, the
// DIVs inside it counted), so a post holding a frame or a DIV of its own is
// read whole. No value when the element or its end is missing.
std::optional<QString> ReadArticleBody(const QString &html);
std::optional<WordItem> FindWordArticleBody(const QString &html, const PlaceWords &words);

// What a word pass did on a page.
struct WordMarks {
    QList<qint32> greyedArticles; // list rows greyed, by article number
    int greyed = 0;               // items greyed
    int folded = 0;               // items folded
    int comments = 0;             // of these, comments of a comment list
};

// Greys (the deny mark, white with wholeWhite) or folds each item in the
// document: a list row's title in its own row, a best title, comment or body
// wherever its lines stand (each occurrence; a fold takes the lines in a row
// as one item).
WordMarks MarkWordItems(web::HtmlDocument *document, const QList<WordItem> &items, bool wholeWhite);

// The place whose filters apply to the titles or body of a page of this
// kind: list rows, best titles, an article's body. Null for other kinds.
std::optional<WordPlace> ItemPlace(PageKind kind);
// The titles (list rows, best titles) or the body (an article) of a page of
// this kind that hold one of `words`, greyed or folded; `html` is the
// document's markup. A comment list's comments are read with its deny marks
// (MarkComments).
WordMarks MarkItemWords(web::HtmlDocument *document, PageKind kind, const QString &html, const PlaceWords &words,
                        bool wholeWhite);

// The whole pass of a page of this kind: list pages (and the rewritten list)
// their titles, best pages their titles, article pages their body and the
// comments of their comment frame, a comment list its comments. Nothing for
// other kinds or when no filter is in force for the place.
struct WordFilterPage {
    const WordFilterList *filters = nullptr;
    qint64 now = 0;
    bool wholeWhite = false;
    QString forumBaseUrl;
};

WordMarks FilterWordsOnPage(web::HtmlDocument *document, PageKind kind, const WordFilterPage &page);

} // namespace kestrova::filter
