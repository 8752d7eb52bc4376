// Command 32826 of a tab: opens this tab's recommended-best tag together with
// the frame's shared list window, or closes the tag and the list window.
#include "view/kestrova_view.h"

#include "view/view_host.h"
#include "side_windows/dlg_new_recom.h"
#include "side_windows/recom_windows.h"

namespace kestrova {

void CKestrovaView::OnRecomBest()
{
    if (m_pRecomTag) {
        delete m_pRecomTag.data();
        // The list goes with any tag; the other tabs' tags show none until
        // the command makes a new one.
        if (m_host)
            m_host->recomWindows().DestroyList();
        return;
    }
    if (!m_host)
        return;
    // The tab's frame window around the view.
    QWidget *tabFrame = parentWidget() ? parentWidget() : this;
    CDlgNewRecom *tag = m_host->recomWindows().MakeTag();
    m_pRecomTag = tag;
    tag->move(tabFrame->mapToGlobal(QPoint(0, 0)) + QPoint(5, 5));
    tag->show();
    m_host->recomWindows().EnsureList();
}

} // namespace kestrova
