#pragma once
// The modal preview "차단 리스트 가져오기" shown before an import changes
// anything: the block's lines in groups (new codes, codes removed by hand
// lately, codes already denied, lines that are not codes), the first two with
// check boxes. OK takes the ticks into the plan; 취소 ends the import.
#include <QDialog>

#include <functional>

#include "denylist/import_plan.h"

class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

namespace kestrova {

class CDlgImportPreview : public QDialog {
    Q_OBJECT
public:
    CDlgImportPreview(const ImportPlan &plan, QWidget *parent = nullptr);
    ~CDlgImportPreview() override;

    // The plan with the reader's ticks.
    ImportPlan plan() const;
    QTreeWidget *tree() const { return m_wndTree; }
    // The group of lines of this kind, or null when the block has none.
    QTreeWidgetItem *group(ImportLineKind kind) const;

private:
    void UpdateSummary();

    ImportPlan m_plan;
    QTreeWidget *m_wndTree = nullptr;
    QLabel *m_wndSummary = nullptr;
};

// Shows the preview modally; true on OK with the plan's ticks as the reader
// left them. `owner` going while it is open counts as 취소.
bool ShowImportPreview(QWidget *owner, ImportPlan &plan);

// Replaces the dialog by a function (tests): it may change the ticks and
// returns true for OK. An empty function restores the dialog.
using ImportPreviewAnswerer = std::function<bool(ImportPlan &plan)>;
void SetImportPreviewAnswerer(ImportPreviewAnswerer answerer);

} // namespace kestrova
