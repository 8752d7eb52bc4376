#pragma once
// The reader's word filters ("단어 차단"): a phrase hidden or greyed wherever
// the reader chose, beside the deny list and saved in its side file.
#include <QFlags>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace kestrova {

// Where on the forum's pages a word filter applies.
enum class WordPlace : quint8 {
    ListTitles = 0x1,   // titles of board list pages
    BestTitles = 0x2,   // titles of best pages
    Comments = 0x4,     // comments of an article's comment frame
    ArticleBodies = 0x8 // the text of an article
};
Q_DECLARE_FLAGS(WordPlaces, WordPlace)
Q_DECLARE_OPERATORS_FOR_FLAGS(WordPlaces)
inline constexpr WordPlaces kAllWordPlaces =
    WordPlaces(WordPlace::ListTitles) | WordPlace::BestTitles | WordPlace::Comments | WordPlace::ArticleBodies;

// What happens to an item that holds the phrase.
enum class WordAction : quint8 {
    Grey, // as a denied author's text (white with WholeWhite)
    Fold  // hidden behind a one-line warning that shows it on click
};

// A phrase longer than this is cut: a filter is a word or a short phrase.
inline constexpr int kWordPhraseLimit = 100;

struct WordFilter {
    QString phrase;
    WordPlaces places = kAllWordPlaces;
    bool wholeWord = false;
    qint64 expiresAt = 0; // seconds since 1970 UTC; 0: for good
    WordAction action = WordAction::Grey;
    bool operator==(const WordFilter &) const = default;
};

// The phrase as filters are told apart by: trimmed, cut to the limit, Latin
// letters without case ("AI" and "ai" are one filter). Empty: no filter.
QString WordFilterKey(const QString &phrase);

// The filters in the reader's order (the first that matches names a fold),
// indexed by key.
class WordFilterList {
public:
    const std::vector<WordFilter> &items() const { return m_items; }
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // The filter with the phrase's key, or null.
    const WordFilter *find(const QString &phrase) const;
    // Adds the filter at the end, or replaces the one with its key in its
    // place. The phrase is trimmed and cut; a filter without a phrase or
    // without a place is refused. True when the list changed.
    bool set(WordFilter filter);
    // True when there was one.
    bool remove(const QString &phrase);
    // Drops the filters whose time ran out by `now`; how many.
    int removeExpired(qint64 now);
    // The earliest expiry, or 0 when every filter is for good.
    qint64 nextExpiry() const;
    // Replaces the list, as `set` one by one (a later duplicate replaces).
    void assign(std::vector<WordFilter> filters);
    // Names the list's content: no two contents of any lists share one, so
    // what was made of a list (compiled patterns) is known to be current.
    quint64 version() const { return m_version; }

private:
    void reindex();
    void changed();

    std::vector<WordFilter> m_items;
    QHash<QString, qsizetype> m_byKey;
    quint64 m_version = 0; // 0: empty as made
};

} // namespace kestrova
