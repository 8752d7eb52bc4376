/*
 * Builds the status-bar text from a page's counts, naming only the kinds above zero, in the order
 * titles, comments, words.
 */
#include "filter/deny_count.h"

#include <QStringList>

namespace kestrova::filter {

QString DenyCountText(const PageDenyCount &count)
{
    QStringList parts;
    if (count.titles() > 0)
        parts << QStringLiteral("글 %1").arg(count.titles());
    if (count.comments() > 0)
        parts << QStringLiteral("댓글 %1").arg(count.comments());
    if (count.words() > 0)
        parts << QStringLiteral("단어 %1").arg(count.words());
    // Example: titles 3, comments 0, words 2 give "차단: 글 3, 단어 2"; all zero give an empty text.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("차단: ") + parts.join(QStringLiteral(", "));
}

} // namespace kestrova::filter
