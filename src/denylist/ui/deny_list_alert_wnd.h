#pragma once
// The alert shown when an article page carries a deny-list exchange block:
// a desktop alert whose content says so and offers a link that starts the
// import in the tab that raised the newest alert.
#include <QWidget>

#include <functional>

namespace kestrova {

class LinkButton;

// What the alert's link reaches: the tab whose page raised it.
class DenyBlockImporter {
public:
    // Private message 1184: import the block of the tab's page.
    virtual void OnImportDenyBlock() = 0;

protected:
    ~DenyBlockImporter() = default;
};

// The alert's content.
class CDenyListAlertWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDenyListAlertWnd(QWidget *parent = nullptr);
    ~CDenyListAlertWnd() override;

    // The link: posts the import (DenyBlockImporter::OnImportDenyBlock, what
    // was private message 1184) to the window whose handle is in the setting
    // "KestrovaView", if that window still exists. The alert stays open.
    void OnAlertClick();

    LinkButton *link() const { return m_wndLink; }

private:
    void OnInitDialog();

    LinkButton *m_wndLink = nullptr;
};

// Raises the alert for `view` (its owner, a DenyBlockImporter), remembers the view's handle in the setting
// "KestrovaView" and returns the alert. `closed` is told when it closes.
QWidget *ShowDenyListAlert(QWidget *view, std::function<void(QWidget *alert)> closed);

} // namespace kestrova
