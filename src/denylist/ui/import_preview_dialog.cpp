/*
 * A modal import preview built on a QTreeView over an ImportPreviewModel that is made from a copy
 * of the plan, with an intro line, a summary line and OK/취소. Ticks go straight into the model,
 * which emits checkedCountChanged on every tick so the summary follows; plan() returns the model's
 * plan. ShowImportPreview runs the dialog, or the answerer set by SetImportPreviewAnswerer when
 * there is one, and copies the plan back only on OK.
 */
#include "denylist/ui/import_preview_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "denylist/ui/import_preview_model.h"
#include "platform/ui/dialog_units.h"

namespace kestrova {
namespace {

// A function-local static, made on first use; empty means the real dialog is shown.
ImportPreviewAnswerer &answerer()
{
    static ImportPreviewAnswerer a;
    return a;
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const ImportPlan &plan, QWidget *parent)
    : QDialog(parent)
    , m_model(new ImportPreviewModel(plan, this))
{
    setWindowTitle(QStringLiteral("차단 리스트 가져오기"));
    setFont(DialogFont());
    // 300 by 240 dialog units in pixels, taken from the base units of the font set just before.
    resize(MapDialogSize(BaseUnitsOf(font()), 300, 240));

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("가져올 차단 리스트를 확인하세요. 체크한 아이디만 추가됩니다."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("previewTree"));
    m_tree->setUniformRowHeights(true);
    m_tree->setModel(m_model);
    // The header takes its sections from the model, so the width is set after setModel.
    m_tree->header()->resizeSection(0, 180);
    layout->addWidget(m_tree, 1);
    // Each top-level row is a group; its heading spans every column.
    for (int g = 0; g < m_model->rowCount(); ++g) {
        const QModelIndex group = m_model->index(g, 0);
        m_tree->setFirstColumnSpanned(g, QModelIndex(), true);
        // The groups to decide on are open; the others can be looked into.
        m_tree->setExpanded(group, ImportPreviewModel::isCheckable(m_model->groupKind(group)));
    }

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    layout->addWidget(m_summary);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before the first updateSummary, which then shows the count the model starts with.
    connect(m_model, &ImportPreviewModel::checkedCountChanged, this, &ImportPreviewDialog::updateSummary);
    updateSummary();
}

ImportPreviewDialog::~ImportPreviewDialog() = default;

QModelIndex ImportPreviewDialog::group(ImportLineKind kind) const
{
    return m_model->groupIndex(kind);
}

ImportPlan ImportPreviewDialog::plan() const
{
    return m_model->plan();
}

void ImportPreviewDialog::updateSummary()
{
    // checkedCount sums the per-group counts the model keeps, so no line is walked.
    m_summary->setText(QStringLiteral("추가할 아이디: %1개").arg(m_model->checkedCount()));
}

bool ShowImportPreview(QWidget *owner, ImportPlan &plan)
{
    // A set answerer replaces the dialog entirely and changes the caller's plan in place.
    if (answerer())
        return answerer()(plan);
    // exec() runs a nested event loop in which owner, and the dialog with it, may be deleted; null
    // pointers afterwards count as 취소.
    QPointer<QWidget> guard(owner);
    QPointer<ImportPreviewDialog> dialog = new ImportPreviewDialog(plan, owner);
    const int result = dialog->exec();
    if (!guard || !dialog)
        return false;
    // The plan is copied out before the delete; on 취소 the caller's plan stays as it was passed.
    if (result == QDialog::Accepted)
        plan = dialog->plan();
    delete dialog;
    return result == QDialog::Accepted;
}

void SetImportPreviewAnswerer(ImportPreviewAnswerer a)
{
    // An empty function makes answerer() test false again, so the dialog comes back.
    answerer() = std::move(a);
}

} // namespace kestrova
