#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/code_page.h"

namespace kestrova {

bool SetClipboardAnsiText(const QByteArray &bytes)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto *data = new QMimeData;
    // The bytes as they are for programs that read plain text, and the same
    // text decoded for Qt's own readers.
    data->setData(QStringLiteral("text/plain"), bytes);
    data->setText(FromAnsi(bytes));
    clipboard->setMimeData(data, QClipboard::Clipboard);
    return true;
}

std::optional<QByteArray> GetClipboardAnsiText()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return ToAnsi(data->text());
}

} // namespace kestrova
