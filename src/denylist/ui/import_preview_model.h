#pragma once
// The import preview's rows as a model over the plan: the kinds of lines as
// groups (those the block has, in the order below), each with its lines as
// children; new codes and codes removed by hand lately carry check boxes, and
// their group box ticks or clears all of them. The ticks are the plan's own.
#include <QAbstractItemModel>
#include <vector>

#include "denylist/import_plan.h"

namespace kestrova {

class ImportPreviewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { CodeColumn, NameColumn, NoteColumn, ColumnCount };

    explicit ImportPreviewModel(ImportPlan plan, QObject *parent = nullptr);

    const ImportPlan &plan() const { return m_plan; }
    int checkedCount() const;
    // The group of this kind's lines, or an invalid index when there is none.
    QModelIndex groupIndex(ImportLineKind kind) const;
    ImportLineKind groupKind(const QModelIndex &group) const;
    static bool isCheckable(ImportLineKind kind);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void checkedCountChanged(int count);

private:
    struct Group {
        ImportLineKind kind;
        QString heading;
        std::vector<size_t> lines; // into the plan, in block order
        int checked = 0;
    };
    // A child's internal id is its group's row + 1; a group's is 0.
    const Group *groupOf(const QModelIndex &index) const;
    Qt::CheckState groupState(const Group &group) const;
    void setLineChecked(Group &group, size_t line, bool checked);

    ImportPlan m_plan;
    std::vector<Group> m_groups;
};

} // namespace kestrova
