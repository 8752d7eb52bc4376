#pragma once
// The alert shown when an article page carries a deny-list exchange block:
// a desktop alert whose content says so and offers a link that starts the
// import in the tab that raised the newest alert.
#include <QWidget>

namespace kestrova {

class CKestrovaView;
class LinkButton;

// The alert's content.
class CDenyListAlertWnd : public QWidget {
    Q_OBJECT
public:
    explicit CDenyListAlertWnd(QWidget *parent = nullptr);
    ~CDenyListAlertWnd() override;

    // The link: posts the import to the view whose handle is in the setting
    // "KestrovaView", if that view still exists. The alert stays open.
    void OnAlertClick();

    LinkButton *link() const { return m_wndLink; }

private:
    void OnInitDialog();

    LinkButton *m_wndLink = nullptr;
};

// Raises the alert for `view` (its owner), remembers the view's handle in the
// setting "KestrovaView" and returns the alert for the view's m_pAlertWnd.
// When the alert closes, the view's m_pAlertWnd is cleared.
QWidget *ShowDenyListAlert(CKestrovaView *view);

} // namespace kestrova
