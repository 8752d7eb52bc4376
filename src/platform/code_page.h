#pragma once
// The "system ANSI code page" of the program's file formats and the clipboard:
// on this platform, the encoding of the user's locale. Conversions never fail;
// what the target encoding cannot represent is replaced.
//
// The locale's codeset is used when it names an encoding other than UTF-8 that
// Qt can convert (for example "EUC-KR" or "CP949"). UTF-8 locales, the C/POSIX
// locale (which reports plain ASCII) and unknown codesets give UTF-8, as Qt
// itself does for local 8-bit text on Unix.
#include <QByteArray>
#include <QString>

namespace kestrova {

QByteArray ToAnsi(const QString &text);
QString FromAnsi(const QByteArray &bytes);

// The name of the encoding ToAnsi and FromAnsi use right now ("UTF-8" or the
// locale's codeset). It follows the process locale, which QCoreApplication sets
// from the environment.
QByteArray AnsiCodePageName();

// Conversions with a named encoding; an unknown name converts as UTF-8.
QByteArray EncodeWithCodePage(const QString &text, const QByteArray &encoding);
QString DecodeWithCodePage(const QByteArray &bytes, const QByteArray &encoding);

} // namespace kestrova
