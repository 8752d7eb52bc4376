#include "deny_list_block.h"

namespace kestrova {
namespace {
constexpr QStringView kLineTag = u"<BR>";
}

QString BuildDenyListBlock(const std::deque<DenyListEntry> &entries)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString block = kDenyListStartMarker.toString() + lineEnd;
    for (const DenyListEntry &entry : entries)
        block += entry.code + lineEnd;
    block += kDenyListEndMarker;
    return block;
}

bool HasDenyListBlock(const QString &html)
{
    const qsizetype start = html.indexOf(kDenyListStartMarker);
    const qsizetype end = html.indexOf(kDenyListEndMarker);
    return start >= 0 && end >= 0 && start < end;
}

int ImportDenyListBlock(KestrovaStores &stores, const QString &html, int lineLimit, int lengthLimit)
{
    if (!HasDenyListBlock(html))
        return 0;
    const qsizetype start = html.indexOf(kDenyListStartMarker);
    const qsizetype end = html.indexOf(kDenyListEndMarker);
    int added = 0;
    int lines = 0;
    qsizetype cursor = start;
    for (;;) {
        const qsizetype a = html.indexOf(kLineTag, cursor + 1);
        if (a < 0)
            break;
        const qsizetype b = html.indexOf(kLineTag, a + 1);
        if (b < 0 || b >= end)
            break;
        const QString code = html.mid(a + kLineTag.size(), b - a - kLineTag.size());
        // Two adjacent tags give an empty code: it would stand for every unknown author.
        if (!code.isEmpty() && !stores.IsDenied(code) && (lengthLimit <= 0 || code.size() < lengthLimit)) {
            DenyListEntry entry;
            entry.code = code;
            stores.AddDenied(entry);
            ++added;
        }
        cursor = a;
        if (++lines == lineLimit)
            break;
    }
    return added;
}

} // namespace kestrova
