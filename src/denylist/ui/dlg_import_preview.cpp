/*
 * Builds the modal import preview as a tree of widget items: one top-level item for each line kind
 * the plan has lines of, each holding that kind's lines, with check boxes on the New and
 * RemovedByHand groups. Each child keeps its index into the plan's lines, so plan() can copy the
 * plan and write each row's tick back into the matching line. The summary label recounts the
 * ticked rows whenever an item changes. ShowImportPreview runs the dialog, or the answerer set by
 * SetImportPreviewAnswerer when there is one, and copies the ticks into the caller's plan only on
 * OK.
 */
#include "denylist/ui/dlg_import_preview.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/ui/dialog_units.h"

namespace kestrova {
namespace {

// A function-local static, made on first use and kept for the program's life; it starts empty, and
// empty means the real dialog is shown.
ImportPreviewAnswerer &answerer()
{
    static ImportPreviewAnswerer a;
    return a;
}

// Item roles: on a line row its index into m_plan.lines, on a group row its ImportLineKind as an
// int, which group() matches.
constexpr int kLineIndexRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// Pairs a line kind with the heading its group shows.
struct Group {
    ImportLineKind kind;
    const char16_t *heading;
};
// In the order they are shown.
const Group kGroups[] = {
    {ImportLineKind::New, u"새로 추가할 코드"},
    {ImportLineKind::RemovedByHand, u"최근 30일 안에 직접 삭제한 코드 (체크하면 다시 추가)"},
    {ImportLineKind::AlreadyDenied, u"이미 차단된 코드"},
    {ImportLineKind::NotACode, u"아이디가 아닌 줄 (추가하지 않음)"},
};

} // namespace

CDlgImportPreview::CDlgImportPreview(const ImportPlan &plan, QWidget *parent)
    : QDialog(parent)
    , m_plan(plan)
{
    setWindowTitle(QStringLiteral("차단 리스트 가져오기"));
    setFont(DialogFont());
    // 300 by 240 dialog units turned into pixels from the base units of the font set just before,
    // so the size follows that font.
    resize(MapDialogSize(BaseUnitsOf(font()), 300, 240));

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("가져올 차단 리스트를 확인하세요. 체크한 아이디만 추가됩니다."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_wndTree = new QTreeWidget(this);
    m_wndTree->setObjectName(QStringLiteral("previewTree"));
    m_wndTree->setColumnCount(3);
    m_wndTree->setHeaderLabels({QStringLiteral("아이디 고유값"), QStringLiteral("최근 프로필명"), QStringLiteral("메모")});
    m_wndTree->header()->resizeSection(0, 180);
    m_wndTree->setUniformRowHeights(true);
    layout->addWidget(m_wndTree, 1);

    for (const Group &g : kGroups) {
        // A kind with a count of zero gets no group row, so group() returns null for it and plan()
        // and UpdateSummary skip it.
        const int count = m_plan.count(g.kind);
        if (count == 0)
            continue;
        // The heading carries the count, e.g. three new codes show "새로 추가할 코드 (3)".
        auto *group = new QTreeWidgetItem(m_wndTree, {QStringLiteral("%1 (%2)").arg(QString::fromUtf16(g.heading)).arg(count)});
        group->setData(0, kKindRole, int(g.kind));
        group->setFirstColumnSpanned(true);
        const bool checkable = g.kind == ImportLineKind::New || g.kind == ImportLineKind::RemovedByHand;
        // With auto-tristate the group's box follows its children (all ticked shows checked, some
        // shows partial), and ticking the group ticks every child.
        if (checkable)
            group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (size_t i = 0; i < m_plan.lines.size(); ++i) {
            const ImportLine &line = m_plan.lines[i];
            if (line.kind != g.kind)
                continue;
            auto *item = new QTreeWidgetItem(group, {line.text, line.profileName, line.note});
            // Lets plan() find the line again from the row alone, whatever group order puts it
            // under.
            item->setData(0, kLineIndexRole, int(i));
            if (checkable) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Rows start from the plan's own tick; rows of other groups get no check box, so
                // their checkState(0) reads Unchecked.
                item->setCheckState(0, line.checked ? Qt::Checked : Qt::Unchecked);
            }
        }
        // The groups to decide on are open; the others can be looked into.
        group->setExpanded(checkable);
    }

    m_wndSummary = new QLabel(this);
    m_wndSummary->setObjectName(QStringLiteral("summary"));
    layout->addWidget(m_wndSummary);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the tree is filled, so the initial setCheckState calls do not recount;
    // the explicit call below shows the starting count.
    connect(m_wndTree, &QTreeWidget::itemChanged, this, &CDlgImportPreview::UpdateSummary);
    UpdateSummary();
}

CDlgImportPreview::~CDlgImportPreview() = default;

QTreeWidgetItem *CDlgImportPreview::group(ImportLineKind kind) const
{
    for (int i = 0; i < m_wndTree->topLevelItemCount(); ++i)
        if (m_wndTree->topLevelItem(i)->data(0, kKindRole).toInt() == int(kind))
            return m_wndTree->topLevelItem(i);
    return nullptr;
}

ImportPlan CDlgImportPreview::plan() const
{
    // Starts from the plan as given and rewrites only `checked`, and only for lines that have a
    // row.
    ImportPlan plan = m_plan;
    for (int g = 0; g < m_wndTree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = m_wndTree->topLevelItem(g);
        for (int c = 0; c < group->childCount(); ++c) {
            const QTreeWidgetItem *item = group->child(c);
            ImportLine &line = plan.lines[size_t(item->data(0, kLineIndexRole).toInt())];
            // A line ends up ticked only when line.checkable() is true and its box is ticked; rows
            // without a box read Unchecked and clear the flag.
            line.checked = line.checkable() && item->checkState(0) == Qt::Checked;
        }
    }
    return plan;
}

void CDlgImportPreview::UpdateSummary()
{
    // Counts ticked rows of the two checkable groups only; a missing group adds nothing. Example:
    // 5 new codes with 2 cleared plus 1 of 3 removed codes ticked gives "추가할 아이디: 4개".
    int checked = 0;
    for (const ImportLineKind kind : {ImportLineKind::New, ImportLineKind::RemovedByHand})
        if (const QTreeWidgetItem *g = group(kind))
            for (int c = 0; c < g->childCount(); ++c)
                checked += g->child(c)->checkState(0) == Qt::Checked ? 1 : 0;
    m_wndSummary->setText(QStringLiteral("추가할 아이디: %1개").arg(checked));
}

bool ShowImportPreview(QWidget *owner, ImportPlan &plan)
{
    // A set answerer replaces the dialog entirely and changes the caller's plan in place.
    if (answerer())
        return answerer()(plan);
    // exec() runs a nested event loop, during which owner may be deleted and takes the dialog, its
    // child, with it; the QPointers then read null and the import counts as cancelled without
    // touching the dialog.
    QPointer<QWidget> guard(owner);
    QPointer<CDlgImportPreview> dialog = new CDlgImportPreview(plan, owner);
    const int result = dialog->exec();
    if (!guard || !dialog)
        return false;
    // The ticks are copied out before the delete; on 취소 the caller's plan stays as it was passed.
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
