/*
 * Key presses go through PreTranslateKey whether they reach the line edit (through the event
 * filter) or the combo itself. m_edited is kept up to date so that ShowAddress does not overwrite
 * what the reader typed.
 */
#include "frame/address_combo.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/code_page.h"
#include "platform/ui/clipboard.h"

namespace kestrova {

CAddressCombo::CAddressCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // the frame adds what was typed
    setMaxVisibleItems(20);
    QFont f(QStringLiteral("굴림"));
    f.setPixelSize(12);
    setFont(f);
    lineEdit()->installEventFilter(this);
    // textEdited comes only from the reader's edits, not from setEditText, so addresses shown by
    // code leave the flag false.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

bool CAddressCombo::holdsTypedText() const
{
    // Focus alone counts: an address does not replace the text while the reader is in the box,
    // even before a key is typed.
    return m_edited || lineEdit()->hasFocus();
}

void CAddressCombo::ShowAddress(const QString &text, bool replaceTyped)
{
    if (!replaceTyped && holdsTypedText())
        return;
    m_edited = false;
    setEditText(text);
}


bool CAddressCombo::PreTranslateKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Posted, as the frame's own message, so the key handling ends first.
        QMetaObject::invokeMethod(this, &CAddressCombo::goRequested, Qt::QueuedConnection);
        return true;
    }
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (key == Qt::Key_V && ctrl) {
        Paste();
        return true;
    }
    if (key == Qt::Key_C && ctrl) {
        Copy();
        return true;
    }
    return false;
}

void CAddressCombo::Copy()
{
    SetClipboardAnsiText(ToAnsi(currentText()));
}

void CAddressCombo::Paste()
{
    if (const auto text = GetClipboardAnsiText()) {
        // This replaces the whole text rather than inserting at the cursor. setEditText sends no
        // textEdited, so the flag is set here.
        setEditText(FromAnsi(*text));
        m_edited = true;
    }
}

bool CAddressCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (PreTranslateKey(key->key(), key->modifiers()))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void CAddressCombo::keyPressEvent(QKeyEvent *event)
{
    if (PreTranslateKey(event->key(), event->modifiers()))
        return;
    QComboBox::keyPressEvent(event);
}

} // namespace kestrova
