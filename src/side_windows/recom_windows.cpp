/*
 * Keeps the one list window that a frame's tags share, and whether it is shown. EnsureList must
 * run before any tag can show the list. ShowListUnder and FollowTag place it under a tag;
 * HideList, DestroyList and OpenFromList put it away.
 */
#include "side_windows/recom_windows.h"

#include "side_windows/dlg_exp_recom.h"
#include "side_windows/dlg_new_recom.h"
#include "side_windows/recom_rules.h"

namespace kestrova {

RecomWindows::RecomWindows(QWidget *owner, std::function<void(const QString &)> openInActiveTab)
    : QObject(owner)
    , m_owner(owner)
    , m_openInActiveTab(std::move(openInActiveTab))
{
}

RecomWindows::~RecomWindows() = default;

CDlgExpRecom *RecomWindows::list() const
{
    return m_pRecomWnd.data();
}

void RecomWindows::EnsureList()
{
    if (m_pRecomWnd)
        return;
    auto *list = new CDlgExpRecom(this);
    list->OnInitDialog();
    list->hide();
    m_pRecomWnd = list;
}

CDlgNewRecom *RecomWindows::MakeTag()
{
    return new CDlgNewRecom(this);
}

void RecomWindows::ShowListUnder(const QRect &tagGeometry)
{
    // Every mouse move over a tag calls this; the shown flag keeps an open list from being
    // refreshed and raised again.
    if (m_bRecomShown == 1 || !m_pRecomWnd)
        return;
    m_pRecomWnd->RefreshIfDue();
    m_pRecomWnd->move(RecomListTopLeft(tagGeometry));
    m_pRecomWnd->show();
    m_pRecomWnd->raise();
    m_bRecomShown = 1;
}

void RecomWindows::FollowTag(const QRect &tagGeometry)
{
    if (m_bRecomShown != 1 || !m_pRecomWnd)
        return;
    m_pRecomWnd->move(RecomListTopLeft(tagGeometry));
    m_pRecomWnd->show();
}

void RecomWindows::HideList()
{
    if (m_bRecomShown != 1)
        return;
    if (m_pRecomWnd)
        m_pRecomWnd->hide();
    m_bRecomShown = 0;
}

void RecomWindows::DestroyList()
{
    if (!m_pRecomWnd)
        return;
    // The QPointer clears itself, so list() returns null and a later EnsureList makes a new
    // window.
    delete m_pRecomWnd.data();
    m_bRecomShown = 0;
}

void RecomWindows::OpenFromList(const QString &url)
{
    HideList();
    if (m_openInActiveTab)
        m_openInActiveTab(url);
}

} // namespace kestrova
