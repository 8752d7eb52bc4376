/*
 * Keeps one process-wide list of icons in which indexFor hands out an index once per key, so files
 * of the same MIME type share one entry. FileIconIndex builds the key and chooses the icon; icon()
 * reads an entry back by its index. Nothing shown removes entries, so an index keeps naming the
 * same icon.
 */
#include "platform/ui/system_icons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace kestrova {

SystemImageList &SystemImageList::instance()
{
    static SystemImageList list;
    return list;
}

int SystemImageList::indexFor(const QString &key, const QIcon &icon)
{
    const auto found = m_indexByKey.constFind(key);
    if (found != m_indexByKey.constEnd())
        return *found;
    // New entries are appended, so an index equals the icon's position in m_icons.
    const int index = int(m_icons.size());
    m_icons.append(icon);
    m_indexByKey.insert(key, index);
    return index;
}

int SystemImageList::FileIconIndex(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    QFileIconProvider provider;
    if (info.isDir()) {
        const QIcon icon = QIcon::fromTheme(QStringLiteral("folder"), provider.icon(QFileIconProvider::Folder));
        return indexFor(QStringLiteral("folder"), icon);
    }
    // One icon per file type, as the desktop shows it; the name alone decides the
    // type, so no file is opened here.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QString key = QStringLiteral("type:") + type.name();
    // A type already in the list returns here, before any theme lookup is made.
    if (m_indexByKey.contains(key))
        return m_indexByKey.value(key);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = provider.icon(QFileIconProvider::File);
    return indexFor(key, icon);
}

QIcon SystemImageList::icon(int index) const
{
    if (index < 0 || index >= m_icons.size())
        return {};
    return m_icons.at(index);
}

} // namespace kestrova
