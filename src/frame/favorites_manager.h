#pragma once
// The user's Favorites: the tree of folders and Internet shortcut files
// (".url") under the Favorites folder, read once at start-up, turned into the
// favorites menu, and searched by command id when an entry is chosen. Each
// shortcut gets the next command id from 3584 on; the commands 3584..4095 are
// routed to the favorites, so later shortcuts show but open nothing.
#include <QHash>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "res/resource.h"

class QAction;
class QMenu;

namespace kestrova {

class CFavoritesManager;

// One node of the tree: the root, a folder or a shortcut.
class CFavorit {
public:
    QString name;      // folder name, or the shortcut file's name without ".url"
    QString url;       // the shortcut's target; empty for folders and the root
    int commandId = 0; // 3584 on for shortcuts; 0 for folders and the root
    int iconIndex = -1;
    std::vector<std::unique_ptr<CFavorit>> children; // in menu order

    bool isShortcut() const { return commandId != 0; }
    // Reads the folder's entries into this node: sub-folders (in listing order,
    // grouped where the first one went) and shortcuts (in listing order).
    // False when the folder cannot be listed.
    bool ReadFolder(const QString &path, CFavoritesManager &manager);
    // Fills the menu: a text item per shortcut (command id in the action's
    // data), a sub-menu per folder. False when there is no menu to fill.
    bool BuildMenu(QMenu *menu) const;
    void Clear() { children.clear(); }

private:
    bool readFolder(const QString &path, CFavoritesManager &manager, int depth, QStringList &openFolders);
};

class CFavoritesManager {
public:
    // A folder nested deeper than this is listed but not read.
    static constexpr int kMaxDepth = 32;
    // The walk reads at most this many entries in all, so a Favorites folder
    // set to a huge tree cannot stall the start-up.
    static constexpr int kMaxEntries = 20000;
    // Characters kept of a shortcut's URL (the file's value is cut there).
    static constexpr int kUrlBufferChars = 2048;

    CFavoritesManager();
    ~CFavoritesManager();

    // Locates the Favorites folder (shell_folders.h) and reads its tree. False
    // when no folder can be located; a folder that is missing gives an empty tree.
    bool LoadFavorites();
    // The same for a given folder.
    bool LoadFavoritesFrom(const QString &path);
    // The URL of the node with the id; empty for 0 or an unknown id.
    QString FindURL(int id) const;

    const CFavorit &root() const { return m_root; }
    QString folderPath() const { return m_folderPath; }
    int nextCommandId() const { return m_nextId; }

    // The icons: the list is there once the folder's own icon was found.
    bool hasImageList() const { return m_hasImageList; }
    QSize iconSize() const { return m_iconSize; }
    int folderIcon() const { return m_folderIcon; }
    // The icon index recorded for a shortcut's id; -1 when none.
    int IconForCommand(int id) const { return m_idIcons.value(id, -1); }
    // Number of URL extension parts with a cached icon.
    int cachedIconKeys() const { return int(m_iconCache.size()); }
    QIcon icon(int index) const;
    // The picture of a favorites menu item: a shortcut's icon, or the folder
    // icon for a sub-menu holding a shortcut somewhere below it. A null icon
    // leaves the item without a picture.
    QIcon MenuItemIcon(const QAction *action) const;

    // How the icon index of a file or folder is found (the desktop's icons by
    // default); tests wrap it to watch the lookups.
    using IconLookup = std::function<int(const QString &path)>;
    void SetIconLookup(IconLookup lookup) { m_iconLookup = std::move(lookup); }

    // The extension part of a URL: from the last '.' of its last component
    // (after the last '/' or '\'), at most 255 characters; empty without a '.'.
    static QString UrlExtensionPart(const QString &url);

private:
    friend class CFavorit;
    int shortcutIcon(const QString &filePath, const QString &url);

    CFavorit m_root;
    QString m_folderPath;
    bool m_hasImageList = false;
    QSize m_iconSize;
    int m_nextId = res::FIRST_FAVORITE_ID;
    int m_folderIcon = -1;
    int m_entriesRead = 0;
    QHash<QString, int> m_iconCache; // URL extension part -> icon index
    QHash<int, int> m_idIcons;       // command id -> icon index
    IconLookup m_iconLookup;
};

} // namespace kestrova
