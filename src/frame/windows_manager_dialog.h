#pragma once
// The windows manager (command 131): the open tabs in a list, to activate one
// or close several at once.
#include <QDialog>

class QListWidget;

namespace kestrova {

class DocumentTabs;

class CWindowsManagerDialog : public QDialog {
    Q_OBJECT
public:
    explicit CWindowsManagerDialog(DocumentTabs *tabs, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // Brings the selected tab to the front.
    void ActivateSelected();
    // Closes every selected tab.
    void CloseSelected();

private:
    void fill();

    DocumentTabs *m_tabs;
    QListWidget *m_list;
};

} // namespace kestrova
