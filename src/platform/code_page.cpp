#include "code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <langinfo.h>

namespace kestrova {
namespace {

bool IsUtf8Name(const QByteArray &name)
{
    const QByteArray n = name.toUpper();
    return n == "UTF-8" || n == "UTF8";
}

// glibc reports the C/POSIX locale as "ANSI_X3.4-1968"; other spellings of ASCII too.
bool IsAsciiName(const QByteArray &name)
{
    const QByteArray n = name.toUpper();
    return n == "ANSI_X3.4-1968" || n == "ASCII" || n == "US-ASCII" || n == "646";
}

// The encoding to convert with: the name itself when Qt knows it, else UTF-8.
QByteArray UsableName(const QByteArray &encoding)
{
    if (encoding.isEmpty() || IsUtf8Name(encoding) || !QStringEncoder(encoding.constData()).isValid())
        return QByteArrayLiteral("UTF-8");
    return encoding;
}

} // namespace

QByteArray AnsiCodePageName()
{
    const char *codeset = nl_langinfo(CODESET);
    const QByteArray name = codeset ? QByteArray(codeset) : QByteArray();
    return IsAsciiName(name) ? QByteArrayLiteral("UTF-8") : UsableName(name);
}

QByteArray EncodeWithCodePage(const QString &text, const QByteArray &encoding)
{
    // Default flags: characters the encoding lacks become its substitution
    // character instead of stopping the conversion.
    QStringEncoder encoder(UsableName(encoding).constData());
    return encoder(text);
}

QString DecodeWithCodePage(const QByteArray &bytes, const QByteArray &encoding)
{
    // Invalid byte sequences decode to U+FFFD.
    QStringDecoder decoder(UsableName(encoding).constData());
    return decoder(bytes);
}

QByteArray ToAnsi(const QString &text)
{
    return EncodeWithCodePage(text, AnsiCodePageName());
}

QString FromAnsi(const QByteArray &bytes)
{
    return DecodeWithCodePage(bytes, AnsiCodePageName());
}

} // namespace kestrova
