#include "platform/url_encoding.h"

#include <QUrl>

namespace kestrova {

QString EncodeQueryValue(const QString &value)
{
    // toPercentEncoding keeps exactly the unreserved characters and writes
    // upper-case hexadecimal digits.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString FormUrlEncode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ")).replace(QLatin1Char(' '), QLatin1Char('+'));
}

} // namespace kestrova
