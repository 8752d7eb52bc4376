/*
 * Reads the Favorites folder tree into CFavorit nodes and builds menus and icons from it.
 * LoadFavoritesFrom records the folder's icon, then ReadFolder walks the tree depth first. The
 * manager's entry count, next command id and icon caches are shared across the whole walk. Folders
 * become child nodes. ".url" files become shortcut nodes that carry a URL, an icon index and a
 * fresh command id. BuildMenu turns nodes into nested menus with the ids in the actions' data,
 * FindURL maps a chosen id back to its URL, and MenuItemIcon picks an action's picture from the
 * recorded icons.
 */
#include "frame/favorites_manager.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

#include "platform/private_profile.h"
#include "platform/ui/shell_folders.h"
#include "platform/ui/system_icons.h"

namespace kestrova {

namespace {

bool isRoutedFavorite(int id)
{
    // Only ids inside the routed favorite range count; folders carry 0 and sub-menu actions -1,
    // both outside it.
    return id >= res::FIRST_FAVORITE_ID && id <= res::LAST_FAVORITE_ID;
}

// The folder's entries in the order a Windows file system lists them: by name,
// ignoring case.
QFileInfoList listFolder(const QString &path, bool *ok)
{
    QDir dir(path);
    *ok = dir.exists() && dir.isReadable();
    // A missing or unreadable folder gives no entries and sets ok to false.
    if (!*ok)
        return {};
    QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                              QDir::Unsorted);
    // Names that differ only in case fall back to a case-sensitive compare, so the order is total:
    // "a.url" and "A.url" always sort the same way.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int folded = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.fileName() < b.fileName();
    });
    return entries;
}

bool holdsRoutedFavorite(const QMenu *menu)
{
    for (const QAction *action : menu->actions()) {
        // Sub-menus are searched recursively; a plain action counts when its data holds a routed
        // id.
        if (action->menu() ? holdsRoutedFavorite(action->menu()) : isRoutedFavorite(action->data().toInt()))
            return true;
    }
    return false;
}

} // namespace

// --- CFavorit ------------------------------------------------------------------

bool CFavorit::ReadFolder(const QString &path, CFavoritesManager &manager)
{
    QStringList openFolders;
    return readFolder(path, manager, 0, openFolders);
}

bool CFavorit::readFolder(const QString &path, CFavoritesManager &manager, int depth, QStringList &openFolders)
{
    QString folder = path;
    // The trailing slash lets entry names be appended directly to build child paths.
    if (folder.isEmpty() || !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    bool ok = false;
    const QFileInfoList entries = listFolder(folder, &ok);
    if (!ok)
        return false;
    // A folder already open further up (a link pointing back up) is not read again.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A looping folder is left empty but counts as read.
    if (openFolders.contains(canonical))
        return true;
    openFolders.append(canonical);

    for (const QFileInfo &entry : entries) {
        // The cap counts every entry looked at, skipped files included, across the whole walk,
        // since the counter lives in the manager.
        if (manager.m_entriesRead >= CFavoritesManager::kMaxEntries)
            break;
        ++manager.m_entriesRead;
        const QString fileName = entry.fileName();
        if (entry.isDir()) {
            auto node = std::make_unique<CFavorit>();
            node->name = fileName;
            node->iconIndex = manager.m_folderIcon;
            // At the depth limit the folder node is still added, but left empty.
            if (depth + 1 < CFavoritesManager::kMaxDepth)
                node->readFolder(folder + fileName, manager, depth + 1, openFolders);
            // Folders stay together: directly after the last folder, or at the
            // end while there is none.
            auto lastFolder = std::find_if(children.rbegin(), children.rend(),
                                           [](const std::unique_ptr<CFavorit> &c) { return !c->isShortcut(); });
            // The reverse search finds the last folder, and base() points just past it. E.g. [F1,
            // S1, S2] plus a new folder F2 gives [F1, F2, S1, S2]. With only [S1], F1 goes last,
            // giving [S1, F1].
            if (lastFolder == children.rend())
                children.push_back(std::move(node));
            else
                children.insert(lastFolder.base(), std::move(node));
            continue;
        }
        // Only regular files are read: a pipe or device named ".url" is not a shortcut.
        if (!entry.isFile() || fileName.size() < 4
            || fileName.right(4).compare(QLatin1String(".url"), Qt::CaseInsensitive) != 0)
            continue;
        const QString filePath = folder + fileName;
        auto node = std::make_unique<CFavorit>();
        // The name drops the 4-character ".url" ending.
        node->name = fileName.left(fileName.size() - 4);
        // The URL is read from the InternetShortcut section, cut to kUrlBufferChars, and is empty
        // when the key is missing.
        node->url = GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                            CFavoritesManager::kUrlBufferChars, filePath);
        node->iconIndex = manager.shortcutIcon(filePath, node->url);
        // Ids rise in walk order across the whole tree. The id-to-icon map lets MenuItemIcon find
        // a picture without walking the tree.
        node->commandId = manager.m_nextId++;
        manager.m_idIcons.insert(node->commandId, node->iconIndex);
        children.push_back(std::move(node));
    }
    // Only folders on the current path are blocked: one folder reached through two sibling links
    // is read both times.
    openFolders.removeLast();
    return true;
}

bool CFavorit::BuildMenu(QMenu *menu) const
{
    if (!menu)
        return false;
    menu->clear();
    for (const auto &child : children) {
        if (child->isShortcut()) {
            QAction *action = menu->addAction(child->name);
            action->setData(child->commandId);
            continue;
        }
        // Each folder gets a sub-menu, even an empty one, owned by the parent menu.
        auto *sub = new QMenu(child->name, menu);
        if (child->BuildMenu(sub)) {
            // The -1 keeps sub-menu actions out of the routed id range.
            sub->menuAction()->setData(-1);
            menu->addMenu(sub);
        } else {
            delete sub;
        }
    }
    return true;
}

// --- CFavoritesManager -------------------------------------------------------------

CFavoritesManager::CFavoritesManager()
    : m_iconLookup([](const QString &path) { return SystemImageList::instance().FileIconIndex(path); })
{
}

CFavoritesManager::~CFavoritesManager() = default;

bool CFavoritesManager::LoadFavorites()
{
    const std::optional<QString> folder = UserShellFolder(QStringLiteral("Favorites"));
    if (!folder)
        return false;
    return LoadFavoritesFrom(*folder);
}

bool CFavoritesManager::LoadFavoritesFrom(const QString &path)
{
    m_folderPath = path;
    const int folderIcon = m_iconLookup(path);
    // A negative index means no icon was found; m_hasImageList then stays false and MenuItemIcon
    // gives every item a null icon.
    if (folderIcon >= 0) {
        m_hasImageList = true;
        m_iconSize = SystemImageList::instance().iconSize();
        m_folderIcon = folderIcon;
    }
    // The walk's result is not passed on: a folder that cannot be listed still gives true and an
    // empty tree.
    m_root.ReadFolder(path, *this);
    return true;
}

QString CFavoritesManager::UrlExtensionPart(const QString &url)
{
    const qsizetype slash = std::max(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    const QString component = url.mid(slash + 1);
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return component.mid(dot).left(255);
}

int CFavoritesManager::shortcutIcon(const QString &filePath, const QString &url)
{
    // The desktop is asked once per extension part; later shortcuts share its answer.
    const QString key = UrlExtensionPart(url);
    // URLs whose last component has no '.' all share the empty key and so one icon.
    const auto cached = m_iconCache.constFind(key);
    if (cached != m_iconCache.constEnd())
        return *cached;
    const int index = m_iconLookup(filePath);
    // A failed lookup gives 0 and is not cached, so the next shortcut with the same key asks
    // again.
    if (index < 0)
        return 0;
    m_iconCache.insert(key, index);
    return index;
}

QString CFavoritesManager::FindURL(int id) const
{
    // Id 0 marks folders and the root, so it is refused before the search could match one of them.
    if (id == 0)
        return {};
    // std::function lets the lambda call itself for a depth-first search that stops at the first
    // match.
    std::function<const CFavorit *(const CFavorit &)> find = [&](const CFavorit &node) -> const CFavorit * {
        if (node.commandId == id)
            return &node;
        for (const auto &child : node.children)
            if (const CFavorit *hit = find(*child))
                return hit;
        return nullptr;
    };
    const CFavorit *hit = find(m_root);
    return hit ? hit->url : QString();
}

QIcon CFavoritesManager::icon(int index) const
{
    return SystemImageList::instance().icon(index);
}

QIcon CFavoritesManager::MenuItemIcon(const QAction *action) const
{
    if (!m_hasImageList || !action)
        return {};
    int index = -1;
    // Sub-menu actions take -1, so their data is never read as a command id.
    const int id = action->menu() ? -1 : action->data().toInt();
    // A routed shortcut shows its own icon. A folder shows the folder icon only when a routed
    // shortcut lies somewhere below it.
    if (isRoutedFavorite(id))
        index = IconForCommand(id);
    else if (action->menu() && holdsRoutedFavorite(action->menu()))
        index = m_folderIcon;
    else
        return {};
    // IconForCommand gives -1 for an id with no recorded icon, and that yields a null icon.
    return index < 0 ? QIcon() : icon(index);
}

} // namespace kestrova
