#pragma once
// The "system ANSI code page" of the program's file formats and the clipboard:
// on this platform, the encoding of the user's locale. Conversions never fail;
// what the target encoding cannot represent is replaced.
#include <QByteArray>
#include <QString>

namespace kestrova {

QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);

} // namespace kestrova
