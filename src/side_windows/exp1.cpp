/*
 * Passes the rendering control's before-navigate callback on as a signal, so the window holding it
 * can cancel.
 */
#include "side_windows/exp1.h"

namespace kestrova {

CExp1::CExp1(QWidget *parent)
    : web::HtmlView(parent)
{
}

void CExp1::OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel)
{
    emit beforeNavigate(url, isTopLevel, cancel);
}

} // namespace kestrova
