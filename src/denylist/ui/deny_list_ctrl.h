#pragma once
// The deny-list dialog's list: a report-style view of a DenyListModel, with
// the operations the dialog uses (column texts and item data of a shown row,
// the first selected row, the search). Rows are drawn as they scroll into
// sight, so the list's length costs nothing at opening. It keeps the
// widget's default colours; a click on a heading sorts by it.
#include <QTableView>

namespace kestrova {

class DenyListModel;

class CDenyListCtrl : public QTableView {
    Q_OBJECT
public:
    explicit CDenyListCtrl(QWidget *parent = nullptr);
    ~CDenyListCtrl() override;

    // Shows the model's rows in list order; the control does not own it.
    void SetDenyListModel(DenyListModel *model);

    // Rows as shown (sorted and searched).
    int GetItemCount() const;
    QString GetItemText(int row, int column) const;
    // The row's number less one.
    int GetItemData(int row) const;
    // The topmost selected row, or -1.
    int GetFirstSelectedItem() const;
    // Only what the search lets through: the rows holding the text (any case).
    void SetSearchText(const QString &text);

    // Extended styles: the whole row is selected and shown; lines between the cells.
    void SetFullRowSelect(bool on);
    void SetGridLines(bool on) { setShowGrid(on); }

private:
    DenyListModel *m_model = nullptr;
};

} // namespace kestrova
