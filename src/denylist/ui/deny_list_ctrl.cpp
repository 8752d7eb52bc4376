#include "denylist/ui/deny_list_ctrl.h"

#include <QHeaderView>

namespace kestrova {

CDenyListCtrl::CDenyListCtrl(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("denyList"));
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

CDenyListCtrl::~CDenyListCtrl() = default;

void CDenyListCtrl::InsertColumn(int column, const QString &heading, int width)
{
    column = qBound(0, column, columnCount());
    insertColumn(column);
    auto *header = new QTableWidgetItem(heading);
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, header);
    setColumnWidth(column, width);
}

int CDenyListCtrl::InsertItem(int row, const QString &text)
{
    row = qBound(0, row, rowCount());
    insertRow(row);
    SetItemText(row, 0, text);
    return row;
}

void CDenyListCtrl::SetItemText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *cell = item(row, column)) {
        cell->setText(text);
        return;
    }
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setItem(row, column, cell);
}

QString CDenyListCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CDenyListCtrl::SetItemData(int row, int data)
{
    if (row < 0 || row >= rowCount())
        return;
    if (!item(row, 0))
        SetItemText(row, 0, QString());
    item(row, 0)->setData(Qt::UserRole, data);
}

int CDenyListCtrl::GetItemData(int row) const
{
    const QTableWidgetItem *cell = item(row, 0);
    return cell ? cell->data(Qt::UserRole).toInt() : 0;
}

bool CDenyListCtrl::DeleteItem(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    removeRow(row);
    return true;
}

int CDenyListCtrl::GetFirstSelectedItem() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    int first = -1;
    for (const QModelIndex &index : selection->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void CDenyListCtrl::SetFullRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

} // namespace kestrova
