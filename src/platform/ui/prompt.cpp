/*
 * Routes every message box through one function. A test can install an answerer that receives the
 * request and returns the result; otherwise a modal Qt message box is built and run.
 */
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestrova {
namespace {
PromptAnswerer &answerer()
{
    // A function-local static, so the answerer exists on first use; while it is an empty function,
    // real dialogs are shown.
    static PromptAnswerer a;
    return a;
}
} // namespace

void SetPromptAnswerer(PromptAnswerer a)
{
    answerer() = std::move(a);
}

PromptResult MessageBox(QWidget *parent, const QString &text, const QString &caption,
                        PromptButtons buttons)
{
    // An empty caption is replaced by the application name before the request is handed to either
    // path, so an answerer sees the same caption a dialog would show.
    const PromptRequest request{text, caption.isEmpty() ? QApplication::applicationName() : caption,
                                buttons};
    if (answerer())
        return answerer()(request);

    QMessageBox box(buttons == PromptButtons::YesNo ? QMessageBox::Question : QMessageBox::Information,
                    request.caption, request.text, QMessageBox::NoButton, parent);
    if (buttons == PromptButtons::YesNo) {
        box.addButton(QStringLiteral("예(&Y)"), QMessageBox::YesRole);
        QAbstractButton *no = box.addButton(QStringLiteral("아니요(&N)"), QMessageBox::NoRole);
        // Escape or closing the box clicks the No-role button, so those also yield No; only a
        // click on the Yes-role button gives Yes.
        box.setEscapeButton(no);
        box.exec();
        return box.buttonRole(box.clickedButton()) == QMessageBox::YesRole ? PromptResult::Yes
                                                                            : PromptResult::No;
    }
    box.addButton(QStringLiteral("확인"), QMessageBox::AcceptRole);
    box.exec();
    return PromptResult::Ok;
}

} // namespace kestrova
