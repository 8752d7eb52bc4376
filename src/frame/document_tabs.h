#pragma once
// The tabbed document area, in the OneNote manner: slanted tabs at the top,
// each in its own colour (automatic colours), a close button on the active tab
// only, no document icons, and the document menu at the right edge listing the
// tabs and, always, "&Windows..." (the windows manager).
#include <QTabWidget>

class QToolButton;

namespace kestrova {

class DocumentTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentTabs(QWidget *parent = nullptr);

    // Removes the tab and deletes its page.
    void CloseTab(int index);
    // The automatic colour of the tab at the index.
    static QColor TabColor(int index);
    QToolButton *documentMenuButton() const { return m_menuButton; }

signals:
    void windowsManagerRequested();

private:
    void updateCloseButtons();
    void fillDocumentMenu();
    QToolButton *m_menuButton = nullptr;
};

} // namespace kestrova
