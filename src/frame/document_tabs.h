#pragma once
// The tabbed document area: tabs at the top, a close button on the active tab
// only, no document icons, and the document menu at the right edge.
#include <QTabWidget>

class QToolButton;

namespace kestrova {

class DocumentTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentTabs(QWidget *parent = nullptr);

private:
    void updateCloseButtons();
    void fillDocumentMenu();
    QToolButton *m_menuButton = nullptr;
};

} // namespace kestrova
