#pragma once
// The reader's author tags ("태그"): a short label in a colour of the
// reader's choosing beside an author's name wherever the name appears, for
// any author, denied or not. Saved in the deny list's side file.
#include <QHash>
#include <QString>

#include <vector>

namespace kestrova {

// A label is a word or two beside a name; a longer one is cut.
inline constexpr int kAuthorTagLabelLimit = 20;

struct AuthorTag {
    QString code;   // the author's code, exact
    QString label;  // plain text, trimmed, at most kAuthorTagLabelLimit characters
    QString colour; // "#RRGGBB"
    bool operator==(const AuthorTag &) const = default;
};

// True for "#" and six hexadecimal digits, nothing else.
bool IsTagColour(const QString &colour);
// The label as it is kept: line breaks and other controls as blanks,
// trimmed, cut to the limit (never inside a surrogate pair).
QString TagLabel(const QString &label);

// The tags in the order they were given, indexed by code.
class AuthorTagList {
public:
    const std::vector<AuthorTag> &items() const { return m_items; }
    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    const AuthorTag *find(const QString &code) const;
    // Adds the tag, or replaces the code's tag in its place. A tag without a
    // code or a label, or with a colour that is not "#RRGGBB", is refused.
    // True when the list changed.
    bool set(AuthorTag tag);
    bool remove(const QString &code);
    // Replaces the list, as `set` one by one.
    void assign(std::vector<AuthorTag> tags);
    // Names the list's content as WordFilterList::version does: what was
    // made of the list (the page's tags call) is known to be current.
    quint64 version() const { return m_version; }

private:
    void reindex();
    void changed();

    std::vector<AuthorTag> m_items;
    QHash<QString, qsizetype> m_byCode;
    quint64 m_version = 0; // 0: empty as made
};

} // namespace kestrova
