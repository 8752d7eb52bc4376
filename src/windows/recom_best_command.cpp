// Command 32826 of a tab: opens this tab's recommended-best tag together with
// the frame's shared list window, or closes the tag and the list window.
#include "frame/child_frame.h"
#include "frame/main_frame.h"
#include "view/kestrova_view.h"
#include "windows/dlg_new_recom.h"

namespace kestrova {

namespace {
// The tab's frame window around the view (the view itself when it has none).
QWidget *tabFrameOf(QWidget *view)
{
    for (QWidget *w = view->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<CChildFrame *>(w))
            return w;
    }
    return view;
}
} // namespace

void CKestrovaView::OnRecomBest()
{
    CMainFrame *frame = mainFrame();
    if (m_pRecomTag) {
        delete m_pRecomTag.data();
        // The list goes with any tag; the other tabs' tags show none until
        // the command makes a new one.
        if (frame && frame->m_pRecomWnd) {
            delete frame->m_pRecomWnd.data();
            frame->m_bRecomShown = 0;
        }
        return;
    }
    if (!frame)
        return;
    QWidget *tabFrame = tabFrameOf(this);
    auto *tag = new CDlgNewRecom(frame);
    m_pRecomTag = tag;
    tag->move(tabFrame->mapToGlobal(QPoint(0, 0)) + QPoint(5, 5));
    tag->show();
    frame->EnsureRecomWnd();
}

} // namespace kestrova
