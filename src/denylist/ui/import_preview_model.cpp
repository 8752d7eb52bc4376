/*
 * A two-level item model over an import plan. The top-level rows are groups, one for each line
 * kind that has lines, in kGroupKinds order, and each group's children are its lines. An index's
 * internalId gives its level: 0 for a group row, and for a line the group's row plus one, so
 * parent() and groupOf() find the group with no pointers. Each group keeps the plan indices of its
 * lines and a count of ticked ones, which setLineChecked keeps in step, so checkedCount and the
 * group's tri-state box are read without walking the lines. setData writes ticks into the model's
 * own copy of the plan.
 */
#include "denylist/ui/import_preview_model.h"

namespace kestrova {
namespace {

struct GroupKind {
    ImportLineKind kind;
    const char16_t *heading;
};
// In the order they are shown.
const GroupKind kGroupKinds[] = {
    {ImportLineKind::New, u"새로 추가할 코드"},
    {ImportLineKind::RemovedByHand, u"최근 30일 안에 직접 삭제한 코드 (체크하면 다시 추가)"},
    {ImportLineKind::AlreadyDenied, u"이미 차단된 코드"},
    {ImportLineKind::NotACode, u"아이디가 아닌 줄 (추가하지 않음)"},
};

// Column headings, indexed by column number.
const char16_t *const kHeadings[ImportPreviewModel::ColumnCount] = {u"아이디 고유값", u"최근 프로필명", u"메모"};

} // namespace

ImportPreviewModel::ImportPreviewModel(ImportPlan plan, QObject *parent)
    : QAbstractItemModel(parent)
    , m_plan(std::move(plan))
{
    for (const GroupKind &g : kGroupKinds) {
        // A new group starts with its heading, no lines and zero ticks.
        Group group{g.kind, QString::fromUtf16(g.heading), {}, 0};
        for (size_t i = 0; i < m_plan.lines.size(); ++i) {
            ImportLine &line = m_plan.lines[i];
            if (line.kind != g.kind)
                continue;
            // A tick on a line of a kind with no box is cleared, so the plan and the counts match
            // what is shown.
            line.checked = line.checked && isCheckable(g.kind);
            group.lines.push_back(i);
            group.checked += line.checked ? 1 : 0;
        }
        // Kinds with no lines get no row, so a row number can differ from a kGroupKinds position:
        // with no RemovedByHand lines, AlreadyDenied is row 1.
        if (!group.lines.empty())
            m_groups.push_back(std::move(group));
    }
}

bool ImportPreviewModel::isCheckable(ImportLineKind kind)
{
    return kind == ImportLineKind::New || kind == ImportLineKind::RemovedByHand;
}

int ImportPreviewModel::checkedCount() const
{
    int count = 0;
    for (const Group &group : m_groups)
        count += group.checked;
    return count;
}

QModelIndex ImportPreviewModel::groupIndex(ImportLineKind kind) const
{
    for (size_t g = 0; g < m_groups.size(); ++g)
        if (m_groups[g].kind == kind)
            return createIndex(int(g), 0, quintptr(0));
    return QModelIndex();
}

ImportLineKind ImportPreviewModel::groupKind(const QModelIndex &group) const
{
    const Group *g = groupOf(group);
    // An index that belongs to no group reads as NotACode, a kind with no box, so the dialog
    // leaves such a row closed.
    return g ? g->kind : ImportLineKind::NotACode;
}

const ImportPreviewModel::Group *ImportPreviewModel::groupOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    // Example: a line in group 2 has internalId 3 and maps to m_groups[2]; group row 2 has
    // internalId 0 and maps by its row. An out-of-range group gives null.
    const size_t g = index.internalId() == 0 ? size_t(index.row()) : size_t(index.internalId() - 1);
    return g < m_groups.size() ? &m_groups[g] : nullptr;
}

QModelIndex ImportPreviewModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    if (!parent.isValid())
        return size_t(row) < m_groups.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only a group row can have children; an index with a nonzero internalId is a line and has
    // none.
    if (parent.internalId() != 0 || size_t(parent.row()) >= m_groups.size()
        || size_t(row) >= m_groups[size_t(parent.row())].lines.size())
        return QModelIndex();
    // The child stores its group's row plus one, which keeps 0 free to mark group rows.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex ImportPreviewModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // A line's parent is its group row at column 0.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Only column 0 of a group has children, the same column parent() returns; lines have none.
    if (parent.internalId() != 0 || parent.column() != 0)
        return 0;
    const Group *group = groupOf(parent);
    return group ? int(group->lines.size()) : 0;
}

int ImportPreviewModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

Qt::CheckState ImportPreviewModel::groupState(const Group &group) const
{
    if (group.checked == 0)
        return Qt::Unchecked;
    // Example: 2 of 5 ticked gives PartiallyChecked, 5 of 5 gives Checked, 0 gives Unchecked.
    return size_t(group.checked) == group.lines.size() ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    const Group *group = groupOf(index);
    if (!group)
        return QVariant();
    const bool isGroup = index.internalId() == 0;
    if (isGroup) {
        if (role == Qt::DisplayRole && index.column() == CodeColumn)
            return QStringLiteral("%1 (%2)").arg(group->heading).arg(group->lines.size());
        if (role == Qt::CheckStateRole && index.column() == CodeColumn && isCheckable(group->kind))
            return groupState(*group);
        return QVariant();
    }
    // A line row maps through its group's index list to the line in the plan.
    const ImportLine &line = m_plan.lines[group->lines[size_t(index.row())]];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case CodeColumn: return line.text;
        case NameColumn: return line.profileName;
        case NoteColumn: return line.note;
        }
    }
    // Only column 0 of lines in checkable groups returns a check state, so only there is a box
    // drawn.
    if (role == Qt::CheckStateRole && index.column() == CodeColumn && isCheckable(group->kind))
        return line.checked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf16(kHeadings[section]);
    return QVariant();
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    const Group *group = groupOf(index);
    if (!group)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Lines say they never have children, so the view does not ask rowCount for them.
    if (index.internalId() != 0)
        flags |= Qt::ItemNeverHasChildren;
    if (index.column() == CodeColumn && isCheckable(group->kind))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ImportPreviewModel::setLineChecked(Group &group, size_t line, bool checked)
{
    ImportLine &l = m_plan.lines[line];
    // A set that changes nothing leaves the count alone, so repeated or group-wide sets never
    // count a line twice.
    if (l.checked == checked)
        return;
    l.checked = checked;
    group.checked += checked ? 1 : -1;
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Group *found = groupOf(index);
    if (role != Qt::CheckStateRole || index.column() != CodeColumn || !found || !isCheckable(found->kind))
        return false;
    // groupOf gives a const pointer; its offset into m_groups finds the same group again as
    // writable.
    Group &group = m_groups[size_t(found - m_groups.data())];
    // Any state other than Unchecked, PartiallyChecked included, counts as a tick.
    const bool checked = Qt::CheckState(value.toInt()) != Qt::Unchecked;
    const QModelIndex groupAt = createIndex(int(found - m_groups.data()), 0, quintptr(0));
    if (index.internalId() == 0) {
        // The group's box ticks or clears every line of it.
        for (const size_t line : group.lines)
            setLineChecked(group, line, checked);
        // A group without lines has no child range to report.
        if (!group.lines.empty())
            emit dataChanged(this->index(0, CodeColumn, groupAt), this->index(int(group.lines.size()) - 1, CodeColumn, groupAt),
                             {Qt::CheckStateRole});
    } else {
        setLineChecked(group, group.lines[size_t(index.row())], checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    // The group's box is refreshed on both paths, since its tri-state depends on every line in it.
    emit dataChanged(groupAt, groupAt, {Qt::CheckStateRole});
    // The dialog's summary listens to this signal, and it is sent even when no tick changed.
    emit checkedCountChanged(checkedCount());
    return true;
}

} // namespace kestrova
