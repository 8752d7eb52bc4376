#include "deny_list_block.h"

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

namespace {

// ASCII white space, as a regular expression's \s takes it.
bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// The length of the line break that starts at `pos`: "<br>" in any case,
// with blanks and a slash before its ">", CR LF, CR or LF; 0 for none.
qsizetype BreakLengthAt(QStringView text, qsizetype pos)
{
    const QChar c = text[pos];
    if (c == u'\n')
        return 1;
    if (c == u'\r')
        return pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
    if (c != u'<' || text.size() - pos < 4 || text.mid(pos + 1, 2).compare(u"br", Qt::CaseInsensitive) != 0)
        return 0;
    qsizetype i = pos + 3;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'/')
        ++i;
    return i < text.size() && text[i] == u'>' ? i + 1 - pos : 0;
}

} // namespace

QStringList DenyListBlockLines(const QString &html, int lineLimit)
{
    if (!HasDenyListBlock(html))
        return {};
    const qsizetype start = html.indexOf(kDenyListStartMarker) + kDenyListStartMarker.size();
    const QStringView block = QStringView(html).mid(start, html.indexOf(kDenyListEndMarker) - start);
    // One pass from break to break that stops at the limit: a block of a
    // million lines costs no more than its first lineLimit. The rest of the
    // start marker's line (before the first break) and what stands right
    // before the end marker (after the last) are not lines.
    QStringList lines;
    qsizetype lineStart = -1; // behind the last break seen; -1 before the first
    for (qsizetype pos = 0; pos < block.size();) {
        const qsizetype length = BreakLengthAt(block, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        if (lineStart >= 0) {
            QString piece = block.mid(lineStart, pos - lineStart).toString();
            piece.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
            piece = piece.trimmed();
            if (!piece.isEmpty()) {
                lines.append(piece);
                if (lines.size() == lineLimit)
                    break;
            }
        }
        pos += length;
        lineStart = pos;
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
