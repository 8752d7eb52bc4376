#include "deny_list_block.h"

#include <QRegularExpression>
#include <algorithm>

namespace kestrova {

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

bool IsPossibleAuthorCode(const QString &line)
{
    if (line.isEmpty() || line.size() >= kBlockCodeLengthLimit)
        return false;
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

QStringList DenyListBlockLines(const QString &html, int lineLimit)
{
    if (!HasDenyListBlock(html))
        return {};
    const qsizetype start = html.indexOf(kDenyListStartMarker) + kDenyListStartMarker.size();
    const qsizetype end = html.indexOf(kDenyListEndMarker);
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>|\\r\\n|\\r|\\n"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList pieces = html.mid(start, end - start).split(lineBreak);
    // The rest of the start marker's line, and what stands right before the end marker.
    pieces.removeFirst();
    if (!pieces.isEmpty())
        pieces.removeLast();
    QStringList lines;
    for (QString piece : std::as_const(pieces)) {
        piece.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        lines.append(piece);
        if (lines.size() == lineLimit)
            break;
    }
    return lines;
}

DenyListImport ImportDenyListBlock(KestrovaStores &stores, const QString &html, int lineLimit)
{
    DenyListImport result;
    for (const QString &line : DenyListBlockLines(html, lineLimit)) {
        if (!IsPossibleAuthorCode(line)) {
            ++result.skipped;
            continue;
        }
        if (stores.IsDenied(line))
            continue;
        DenyListEntry entry;
        entry.code = line;
        stores.AddDenied(entry);
        ++result.added;
    }
    return result;
}

} // namespace kestrova
