/*
 * Builds the tag dialog and sends AskAuthorTag through it unless a test answerer has been set.
 * AskAuthorTag checks the program-wide answerer first. Only when none is set does it run the
 * dialog modally and read tag() after OK. The dialog keeps the code it was given and hands it back
 * unchanged, so only the label and the colour can be edited.
 */
#include "denylist/ui/author_tag_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace kestrova {

namespace {

// A function-local static, so the program has one answerer, built on first use.
// SetAuthorTagAnswerer replaces it and AskAuthorTag reads it.
AuthorTagAnswerer &answerer()
{
    static AuthorTagAnswerer a;
    return a;
}

// A 16×16 square filled with the colour, used as that colour's icon in the combo box.
QIcon Swatch(const QString &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(colour));
    return QIcon(pixmap);
}

} // namespace

AuthorTagDialog::AuthorTagDialog(const AuthorTag &initial, const QString &name, QWidget *parent)
    : QDialog(parent), m_code(initial.code)
{
    setWindowTitle(QStringLiteral("작성자 태그"));
    auto *form = new QFormLayout(this);
    // With no known name only the code is shown; otherwise the row reads "name (code)".
    form->addRow(QStringLiteral("작성자"),
                 new QLabel(name.isEmpty() ? initial.code : name + QStringLiteral(" (") + initial.code + u')', this));
    m_label = new QLineEdit(initial.label, this);
    m_label->setObjectName(QStringLiteral("labelEdit"));
    m_label->setMaxLength(kAuthorTagLabelLimit);
    m_label->setPlaceholderText(QStringLiteral("비우면 태그를 지웁니다"));
    form->addRow(QStringLiteral("태그"), m_label);
    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("colourCombo"));
    // Editable, so a "#RRGGBB" outside kTagColours can be typed as well.
    m_colour->setEditable(true);
    for (const char *colour : kTagColours)
        m_colour->addItem(Swatch(QString::fromLatin1(colour)), QString::fromLatin1(colour));
    // Only a colour IsTagColour accepts is put in the box, upper-cased as kTagColours spells it;
    // otherwise the combo stays on its first item, the default.
    if (IsTagColour(initial.colour))
        m_colour->setCurrentText(initial.colour.toUpper());
    form->addRow(QStringLiteral("색"), m_colour);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    m_label->setFocus();
}

AuthorTag AuthorTagDialog::tag() const
{
    // The colour is trimmed but not checked here.
    return {m_code, TagLabel(m_label->text()), m_colour->currentText().trimmed()};
}

std::optional<AuthorTag> AskAuthorTag(QWidget *parent, const AuthorTag &initial, const QString &name)
{
    // With an answerer set, no dialog is built and `parent` and `name` are not used.
    if (answerer())
        return answerer()(initial);
    AuthorTagDialog dialog(initial, name, parent);
    // Cancel gives nullopt, which differs from OK with an empty label.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.tag();
}

void SetAuthorTagAnswerer(AuthorTagAnswerer a)
{
    answerer() = std::move(a);
}

} // namespace kestrova
