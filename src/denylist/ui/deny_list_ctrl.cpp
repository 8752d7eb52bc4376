#include "denylist/ui/deny_list_ctrl.h"

#include <QHeaderView>

#include "denylist/ui/deny_list_model.h"

namespace kestrova {

CDenyListCtrl::CDenyListCtrl(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("denyList"));
    verticalHeader()->hide();
    // Every row as high as the font: nothing is measured row by row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
}

CDenyListCtrl::~CDenyListCtrl() = default;

void CDenyListCtrl::SetDenyListModel(DenyListModel *model)
{
    m_model = model;
    setModel(model);
    // Opens in list order: no column sorted until a heading is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
}

int CDenyListCtrl::GetItemCount() const
{
    return model() ? model()->rowCount() : 0;
}

QString CDenyListCtrl::GetItemText(int row, int column) const
{
    return model() ? model()->index(row, column).data().toString() : QString();
}

int CDenyListCtrl::GetItemData(int row) const
{
    return model() ? model()->index(row, DenyListModel::NumberColumn).data(DenyListModel::kItemDataRole).toInt() : 0;
}

int CDenyListCtrl::GetFirstSelectedItem() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return -1;
    // By ranges: a selection of every row is one range, not a hundred thousand indexes.
    int first = -1;
    for (const QItemSelectionRange &range : selection->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

void CDenyListCtrl::SetSearchText(const QString &text)
{
    if (m_model)
        m_model->setSearchText(text);
}

void CDenyListCtrl::SetFullRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

} // namespace kestrova
