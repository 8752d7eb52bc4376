#pragma once
// The address box: Enter tells the main frame to go to the typed address;
// Ctrl+C and Ctrl+V copy and replace the whole text through the clipboard.
#include <QComboBox>
#include <QPointer>

namespace kestrova {


class CAddressCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CAddressCombo(QWidget *parent = nullptr);

    // Key-down handling; true when the key was consumed.
    bool PreTranslateKey(int key, Qt::KeyboardModifiers modifiers);
    void Copy();
    void Paste();

    // Shows the tab's address, unless the reader is typing in the box or
    // holds an edit not yet confirmed (unless `replaceTyped`).
    void ShowAddress(const QString &text, bool replaceTyped);
    // The typed text went: addresses show again.
    void ConfirmEdit() { m_edited = false; }
    bool holdsTypedText() const;

signals:
    // Enter in the box: go to the typed address (sent once the key handling ends).
    void goRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_edited = false;      // the reader changed the text since it was shown
};

} // namespace kestrova
