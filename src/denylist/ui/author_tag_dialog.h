#pragma once
// The dialog "작성자 태그" in which the reader gives an author a short label
// and its colour, or takes the tag away (an empty label). Used by the page's
// tag command and by the deny-list dialog's tag tab.
#include <QDialog>
#include <functional>
#include <optional>

#include "denylist/author_tags.h"

class QComboBox;
class QLineEdit;

namespace kestrova {

class AuthorTagDialog : public QDialog {
    Q_OBJECT
public:
    // `name`: the author's profile name, when known, shown beside the code.
    AuthorTagDialog(const AuthorTag &initial, const QString &name, QWidget *parent = nullptr);

    // The tag as the fields say (the label as the list keeps it; a colour
    // that is not "#RRGGBB" is refused by the list).
    AuthorTag tag() const;

    QLineEdit *labelEdit() const { return m_label; }
    QComboBox *colourCombo() const { return m_colour; }

private:
    QString m_code;
    QLineEdit *m_label = nullptr;
    QComboBox *m_colour = nullptr;
};

// The colours offered (any "#RRGGBB" may be typed as well); the first is the default.
inline constexpr const char *kTagColours[] = {"#CC0000", "#E67E00", "#2E8B57", "#1F6FD1", "#7B3FB5", "#606060"};

// Shows the dialog modally; the tag when the reader pressed OK (an empty
// label: take the tag away). A test sets an answerer that stands in for the reader.
std::optional<AuthorTag> AskAuthorTag(QWidget *parent, const AuthorTag &initial, const QString &name);
using AuthorTagAnswerer = std::function<std::optional<AuthorTag>(const AuthorTag &initial)>;
void SetAuthorTagAnswerer(AuthorTagAnswerer answerer);

} // namespace kestrova
