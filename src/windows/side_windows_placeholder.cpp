// The side windows: the recommended-best tag and list, the broadcast pop-up.
#include "frame/main_frame.h"
#include "view/forum_hooks.h"
#include "view/kestrova_view.h"

namespace kestrova {

void CKestrovaView::OnRecomBest()
{
}

void CMainFrame::EnsureRecomWnd()
{
}

void OfferBroadcast(CKestrovaView *, const QString &)
{
}

} // namespace kestrova
