#pragma once
// The deny-list dialog's rows as a model over the stores: one row per entry,
// read from the stores when drawn and told of every change, so a list of a
// hundred thousand codes opens at once and stays current. The rows are in
// list order until a column is sorted, and hold only the entries whose code,
// profile name or note contains the search text. Kept here besides: the
// order and the search, the row numbers ("#": the position when the dialog
// opened, kept when rows go; rows added later number on) and a profile shown
// by UpdateProfileRow.
#include <QAbstractTableModel>
#include <QHash>
#include <string>
#include <vector>

#include "denylist/kestrova_stores.h"

namespace kestrova {

class DenyListModel : public QAbstractTableModel, private DenyListObserver {
    Q_OBJECT
public:
    enum Column { NumberColumn, CodeColumn, NameColumn, TimeColumn, NoteColumn, ExpiryColumn, ColumnCount };
    // The row's number less one (the old list control's item data).
    static constexpr int kItemDataRole = Qt::UserRole;

    explicit DenyListModel(KestrovaStores &stores, QObject *parent = nullptr);
    ~DenyListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The note: edited in place, kept trimmed in the stores.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // By the column's values (entries for good after dated ones, equal ones
    // in list order); -1: list order. Rows added later join the order; rows
    // whose values change stay where they are until the next sort.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Only the entries whose code, profile name or note holds the text (any
    // case); empty: all. Rows added later are let through the same way.
    void setSearchText(const QString &text);
    QString searchText() const { return m_search; }

    // A profile just read for the first entry of `code`, shown whatever its
    // year until the stores change that entry again.
    void showProfile(const QString &code, const QString &name, qint64 time);

private:
    struct ShownProfile {
        QString name;
        qint64 time = 0;
    };
    const DenyListEntry &entryAt(qsizetype position) const { return m_stores.denyList()[size_t(position)]; }
    QString text(qsizetype position, int column) const;
    bool matches(qsizetype position) const;
    // The rows anew from the list: the search, then the order.
    void arrangeRows();
    void sortRows();
    void denyListAboutToChange(const DenyListChange &change) override;
    void denyListChanged(const DenyListChange &change) override;
    void numberAll();

    KestrovaStores &m_stores;
    std::vector<int> m_numbers; // per list position
    int m_nextNumber = 1;
    std::vector<qsizetype> m_rows;  // the list positions shown, in row order
    std::vector<int> m_rowOf;       // per list position: its row, or -1 when not shown
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_search;
    std::u16string m_foldedSearch;
    QHash<QString, ShownProfile> m_shownProfiles; // by code
    int m_removingRow = -1;                       // between the two halves of a removal
    bool m_resetting = false;
};

} // namespace kestrova
