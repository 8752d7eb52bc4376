#pragma once
// The desktop's small file icons, standing in for the shell's system image
// list: one process-wide list in which each distinct icon has an index, so an
// entry can keep the index and draw the icon later. Icons come from the icon
// theme by file type (MIME type), with Qt's own file and folder pictures when
// the theme has none.
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace kestrova {

class SystemImageList {
public:
    static SystemImageList &instance();

    // The index of the small icon shown for the file or folder at the path;
    // -1 when the path does not exist.
    int FileIconIndex(const QString &path);
    // The icon at the index; a null icon for an index not in the list.
    QIcon icon(int index) const;
    // The size of one small icon.
    QSize iconSize() const { return QSize(16, 16); }
    int count() const { return int(m_icons.size()); }

private:
    int indexFor(const QString &key, const QIcon &icon);

    QList<QIcon> m_icons;
    QHash<QString, int> m_indexByKey;
};

} // namespace kestrova
