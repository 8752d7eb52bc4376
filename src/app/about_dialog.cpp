/*
 * Builds the about dialog: a vertical layout holding a name-and-version label, a thanks label, and
 * a button box whose one default button accepts the dialog.
 */
#include "app/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kestrova_version.h"

namespace kestrova {

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Kestrova 정보"));
    auto *layout = new QVBoxLayout(this);
    // KESTROVA_VERSION is joined to the literal at compile time, so it has to expand to a string
    // literal.
    layout->addWidget(new QLabel(QStringLiteral("Kestrova, Version " KESTROVA_VERSION), this));
    layout->addWidget(new QLabel(QStringLiteral("Kestrova를 아끼고 후원해 주신 모든 분들께 감사드립니다."), this));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace kestrova
