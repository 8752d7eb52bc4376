#pragma once
// The recommended-best list window: one per main frame, shared by the tags of
// all tabs. It shows the maker's list page; links out of that page open in
// the current tab instead.
#include <QPointer>

#include "windows/bordered_popup.h"
#include "windows/recom_rules.h"

namespace kestrova {

class CExp1;
class CMainFrame;

class CDlgExpRecom : public BorderedPopup {
    Q_OBJECT
public:
    enum { IDD = 323, IDC_EXPLORER = 1012 };

    // The frame owns the window and answers for the current tab.
    explicit CDlgExpRecom(CMainFrame *frame);

    // Loads the list page.
    void OnInitDialog();
    // Reloads the list page when the last refresh is more than 90 seconds old.
    void RefreshIfDue();
    // Replaces the clock the refresh rule reads (tests).
    void SetTickSource(TickSource ticks);

    CExp1 *browser() const { return m_wndExplorer; }

    quint32 m_dwLastRefresh = 0; // tick count of the last refresh

private:
    void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel);

    QPointer<CMainFrame> m_pFrame;
    CExp1 *m_wndExplorer = nullptr;
    TickSource m_ticks;
};

} // namespace kestrova
