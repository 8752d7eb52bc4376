// The deny-list commands of the tab view.
#include "view/kestrova_view.h"

namespace kestrova {

bool CKestrovaView::OnDenyListCommand(int)
{
    return false;
}

} // namespace kestrova
