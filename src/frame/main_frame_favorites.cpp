// The main frame's side of the favorites: the menu built from the tree, the
// favorites commands and the pictures of the menu's items.
#include <QMenu>

#include "frame/favorites_manager.h"
#include "frame/main_frame.h"

namespace kestrova {

void CMainFrame::BuildFavoritesMenu()
{
    m_favoritesMenu = new QMenu(this);
    m_favoritesMenu->setObjectName(QStringLiteral("favoritesMenu"));
    if (m_favorites)
        m_favorites->root().BuildMenu(m_favoritesMenu);
}

void CMainFrame::OnFavorite(int id)
{
    // The favorite opens in the current tab, whatever UseNewTab says.
    activateWindow();
    setFocus();
    NavigateActiveTab(FavoriteUrl(id));
}

QString CMainFrame::FavoriteUrl(int id) const
{
    return m_favorites ? m_favorites->FindURL(id) : QString();
}

QIcon CMainFrame::OnDrawMenuImage(const QAction *action) const
{
    return m_favorites ? m_favorites->MenuItemIcon(action) : QIcon();
}

} // namespace kestrova
