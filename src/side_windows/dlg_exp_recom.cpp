#include "side_windows/dlg_exp_recom.h"

#include "platform/hosts.h"
#include "platform/ui/dialog_units.h"
#include "side_windows/recom_windows.h"
#include "side_windows/exp1.h"

namespace kestrova {

CDlgExpRecom::CDlgExpRecom(RecomWindows *windows)
    : BorderedPopup(windows->owner())
    , m_windows(windows)
    , m_ticks(SystemTickCount)
{
    setObjectName(QStringLiteral("CDlgExpRecom"));
    // Dropping under the tag must not take the focus from the page.
    setAttribute(Qt::WA_ShowWithoutActivating);
    const DialogBaseUnits units = BaseUnitsOf(DialogFont());
    SetWindowSize(MapDialogSize(units, 296, 343));
    m_explorer = new CExp1(client());
    PlaceControl(m_explorer, units, 0, 0, 295, 343);
    connect(m_explorer, &CExp1::beforeNavigate, this, &CDlgExpRecom::OnBeforeNavigate2, Qt::DirectConnection);
}

void CDlgExpRecom::OnInitDialog()
{
    m_explorer->Navigate2(RecomListUrl());
}

void CDlgExpRecom::RefreshIfDue()
{
    const quint32 now = m_ticks();
    if (!RecomRefreshDue(now, m_dwLastRefresh))
        return;
    m_dwLastRefresh = now;
    m_explorer->Refresh();
}

void CDlgExpRecom::SetTickSource(TickSource ticks)
{
    m_ticks = ticks ? std::move(ticks) : TickSource(SystemTickCount);
}

void CDlgExpRecom::OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel)
{
    // The list page itself (first load, paging, refresh) stays here, and so
    // do the page's embedded frames: only a top-level navigation is a link
    // the user followed out of the list.
    if (IsRecomListAddress(url) || !isTopLevel)
        return;
    *cancel = true;
    if (m_windows)
        m_windows->OpenFromList(url);
}

} // namespace kestrova
