#pragma once
// The clipboard's plain text, as bytes in the locale's encoding (the program's
// "ANSI" text). False when the clipboard is not available.
#include <QByteArray>
#include <optional>

namespace kestrova {

bool SetClipboardAnsiText(const QByteArray &bytes);
// The plain text on the clipboard, or nothing when it holds no text.
std::optional<QByteArray> GetClipboardAnsiText();

} // namespace kestrova
