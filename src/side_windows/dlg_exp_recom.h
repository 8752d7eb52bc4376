#pragma once
// The recommended-best list window: one per main frame, shared by the tags of
// all tabs. It shows the maker's list page; links out of that page open in
// the current tab instead.
#include <QPointer>

#include "side_windows/bordered_popup.h"
#include "side_windows/recom_rules.h"

namespace kestrova {

class CExp1;
class RecomWindows;

class CDlgExpRecom : public BorderedPopup {
    Q_OBJECT
public:
    // A pop-up of the windows' owner; links out of the list go back to them.
    explicit CDlgExpRecom(RecomWindows *windows);

    // Loads the list page.
    void OnInitDialog();
    // Reloads the list page when the last refresh is more than 90 seconds old.
    void RefreshIfDue();
    // Replaces the clock the refresh rule reads (tests).
    void SetTickSource(TickSource ticks);

    CExp1 *browser() const { return m_explorer; }

    quint32 m_dwLastRefresh = 0; // tick count of the last refresh

private:
    void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel);

    QPointer<RecomWindows> m_windows;
    CExp1 *m_explorer = nullptr;
    TickSource m_ticks;
};

} // namespace kestrova
