/*
 * Builds the fixed-size "차단 리스트 추가" dialog, laid out in dialog units, and fills the duration combo
 * from kDenyDurations with each item's day count as its data. On OK, the typed text and the
 * selected day count are copied into m_code and m_days before the dialog is accepted. Cancel
 * rejects and leaves both at their defaults: an empty code and 0 days.
 */
#include "denylist/ui/dlg_deny_list_add.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "denylist/ui/deny_list_commands.h"
#include "platform/ui/dialog_units.h"

namespace kestrova {

CDlgDenyListAdd::CDlgDenyListAdd(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("차단 리스트 추가"));
    setFont(DialogFont());
    const DialogBaseUnits units = BaseUnitsOf(font());
    setFixedSize(MapDialogSize(units, 220, 65));

    auto *prompt = new QLabel(QStringLiteral("차단하고자 하는 코드값을 입력하세요 (예: Qw7RtPz3LmKa)"), this);
    PlaceControl(prompt, units, 10, 10, 203, 8);
    m_wndCode = new QLineEdit(this);
    m_wndCode->setObjectName(QStringLiteral("codeEdit"));
    PlaceControl(m_wndCode, units, 121, 23, 91, 14);
    auto *durationLabel = new QLabel(QStringLiteral("차단 기간"), this);
    PlaceControl(durationLabel, units, 10, 25, 40, 8);
    m_duration = new QComboBox(this);
    m_duration->setObjectName(QStringLiteral("durationCombo"));
    for (const DenyDuration &duration : kDenyDurations)
        m_duration->addItem(QString::fromUtf16(duration.text), duration.days);
    // The last entry of kDenyDurations is taken as the default, so "for good" has to stay last in
    // that table.
    m_duration->setCurrentIndex(m_duration->count() - 1); // for good
    PlaceControl(m_duration, units, 52, 23, 60, 14);
    auto *okButton = new QPushButton(QStringLiteral("확인"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    PlaceControl(okButton, units, 110, 43, 50, 14);
    auto *cancelButton = new QPushButton(QStringLiteral("취소"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    PlaceControl(cancelButton, units, 162, 43, 50, 14);

    connect(okButton, &QPushButton::clicked, this, &CDlgDenyListAdd::OnOK);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_wndCode->setFocus();
}

CDlgDenyListAdd::~CDlgDenyListAdd() = default;

void CDlgDenyListAdd::OnOK()
{
    m_code = m_wndCode->text();
    // The day count comes from the data stored by addItem, not from the shown text; the code is
    // kept as typed, without trimming.
    m_days = m_duration->currentData().toInt();
    accept();
}

} // namespace kestrova
