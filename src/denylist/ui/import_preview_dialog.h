#pragma once
// The modal preview "차단 리스트 가져오기" shown before an import changes
// anything: the block's lines in groups (new codes, codes removed by hand
// lately, codes already denied, lines that are not codes), the first two with
// check boxes. OK takes the ticks into the plan; 취소 ends the import. The
// rows are a model over the plan, drawn as they come into sight, so a block
// of thousands of lines opens at once.
#include <QDialog>
#include <QModelIndex>

#include <functional>

#include "denylist/import_plan.h"

class QTreeView;
class QLabel;

namespace kestrova {

class ImportPreviewModel;

class ImportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(const ImportPlan &plan, QWidget *parent = nullptr);
    ~ImportPreviewDialog() override;

    // The plan with the reader's ticks.
    ImportPlan plan() const;
    QTreeView *tree() const { return m_tree; }
    ImportPreviewModel *model() const { return m_model; }
    // The group of lines of this kind, or an invalid index when the block has none.
    QModelIndex group(ImportLineKind kind) const;

private:
    void updateSummary();

    ImportPreviewModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QLabel *m_summary = nullptr;
};

// Shows the preview modally; true on OK with the plan's ticks as the reader
// left them. `owner` going while it is open counts as 취소.
bool ShowImportPreview(QWidget *owner, ImportPlan &plan);

// Replaces the dialog by a function (tests): it may change the ticks and
// returns true for OK. An empty function restores the dialog.
using ImportPreviewAnswerer = std::function<bool(ImportPlan &plan)>;
void SetImportPreviewAnswerer(ImportPreviewAnswerer answerer);

} // namespace kestrova
