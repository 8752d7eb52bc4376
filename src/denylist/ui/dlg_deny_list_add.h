#pragma once
// The modal dialog "차단 리스트 추가" in which the user types one author code.
// It does not check the text; the add command does.
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kestrova {

class CDlgDenyListAdd : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDenyListAdd(QWidget *parent = nullptr);
    ~CDlgDenyListAdd() override;

    // The entered text, set when the dialog ends with OK.
    QString code() const { return m_code; }
    // How long the code is denied, in days; 0 for good (the default).
    int days() const { return m_days; }

    QLineEdit *codeEdit() const { return m_wndCode; }
    QComboBox *durationCombo() const { return m_duration; }

private:
    void OnOK();

    QLineEdit *m_wndCode = nullptr;
    QComboBox *m_duration = nullptr;
    QString m_code;
    int m_days = 0;
};

} // namespace kestrova
