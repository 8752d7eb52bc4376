#pragma once
// The deny-list dialog's list: a report-style list of rows and columns with
// the operations the dialog uses (rows with a number as item data, column
// texts, the first selected row). It keeps the widget's default colours; the
// columns are not sortable.
#include <QTableWidget>

namespace kestrova {

class CDenyListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CDenyListCtrl(QWidget *parent = nullptr);
    ~CDenyListCtrl() override;

    // A left-aligned column of this heading and width (pixels), at `column`.
    void InsertColumn(int column, const QString &heading, int width);
    // A row with `text` in its first column, at `row`; returns its index.
    int InsertItem(int row, const QString &text);
    void SetItemText(int row, int column, const QString &text);
    QString GetItemText(int row, int column) const;
    void SetItemData(int row, int data);
    int GetItemData(int row) const;
    bool DeleteItem(int row);
    int GetItemCount() const { return rowCount(); }
    // The topmost selected row, or -1.
    int GetFirstSelectedItem() const;

    // Extended styles: the whole row is selected and shown; lines between the cells.
    void SetFullRowSelect(bool on);
    void SetGridLines(bool on) { setShowGrid(on); }
};

} // namespace kestrova
