#pragma once
// The modal dialog "차단 리스트 추가" in which the user types one author code.
// It does not check the text; the add command does.
#include <QDialog>

class QLineEdit;

namespace kestrova {

class CDlgDenyListAdd : public QDialog {
    Q_OBJECT
public:
    explicit CDlgDenyListAdd(QWidget *parent = nullptr);
    ~CDlgDenyListAdd() override;

    // The entered text, set when the dialog ends with OK.
    QString m_strCode;

    QLineEdit *codeEdit() const { return m_wndCode; }

private:
    void OnOK();

    QLineEdit *m_wndCode = nullptr;
};

} // namespace kestrova
