#include "filter/query_encoding.h"

#include <QUrl>

namespace kestrova::filter {

QString EncodeQueryValue(const QString &value)
{
    // toPercentEncoding keeps exactly the unreserved characters by default.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace kestrova::filter
