/*
 * Writes the word filters and author tags as text lines after the deny list block, and reads them
 * back. Each filter becomes one "#단어" line of four blank-separated fields and the escaped phrase;
 * each tag becomes one "#태그" line of code, colour and escaped label. Reading finds the section
 * behind the block's end marker and splits each line the same way. It then passes the result
 * through the lists' set, so the returned content is trimmed, cut and free of duplicate keys.
 */
#include "denylist/word_tag_text.h"

#include "denylist/deny_list_block.h"

#include <QStringList>

namespace kestrova {
namespace {

constexpr QStringView kWordLinePrefix = u"#단어 ";
constexpr QStringView kTagLinePrefix = u"#태그 ";

struct PlaceName {
    WordPlace place;
    QStringView name;
};
// Shorter names than the JSON side file's table; both tables carry the same four places.
constexpr PlaceName kPlaceNames[] = {
    {WordPlace::ListTitles, u"list"},
    {WordPlace::BestTitles, u"best"},
    {WordPlace::Comments, u"comments"},
    {WordPlace::ArticleBodies, u"bodies"},
};

// The rest of a line as one field: '%' and line breaks escaped.
QString Escape(QString text)
{
    // '%' must be replaced first. Done after the line breaks, the '%' of "%0A" would itself become
    // "%25".
    return text.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('\r'), QStringLiteral("%0D"))
        .replace(QLatin1Char('\n'), QStringLiteral("%0A"));
}

QString Unescape(const QString &text)
{
    // fromPercentEncoding decodes any %XX, not only the three written, so a line holding "%41"
    // reads it as "A".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString WordLine(const WordFilter &f)
{
    QStringList places;
    for (const PlaceName &p : kPlaceNames)
        if (f.places.testFlag(p.place))
            places << p.name.toString();
    // Example: phrase "50%" in lists and comments, whole word, fold, for good gives "#단어
    // list,comments word fold 0 50%25".
    return kWordLinePrefix.toString() + places.join(QLatin1Char(',')) + QLatin1Char(' ')
        + (f.wholeWord ? QStringLiteral("word ") : QStringLiteral("anywhere "))
        + (f.action == WordAction::Fold ? QStringLiteral("fold ") : QStringLiteral("grey "))
        + QString::number(f.expiresAt) + QLatin1Char(' ') + Escape(f.phrase);
}

// The first `count` blank-separated fields and the rest of the line.
bool SplitFields(QStringView line, int count, QStringList &fields, QString &rest)
{
    fields.clear();
    qsizetype at = 0;
    // Each field ends at the next single blank, so two blanks in a row give an empty field. The
    // rest keeps its blanks, which lets a phrase hold spaces. Example: "list word grey 0 a b" with
    // count 4 gives list, word, grey, 0 and rest "a b".
    for (int i = 0; i < count; ++i) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '), at);
        if (blank < 0)
            return false;
        fields << line.mid(at, blank - at).toString();
        at = blank + 1;
    }
    rest = line.mid(at).toString();
    return true;
}

std::optional<WordFilter> ReadWordLine(QStringView line)
{
    QStringList f;
    QString phrase;
    if (!SplitFields(line, 4, f, phrase))
        return std::nullopt;
    WordFilter filter;
    filter.places = {};
    for (const QString &name : f[0].split(QLatin1Char(',')))
        for (const PlaceName &p : kPlaceNames)
            if (name == p.name)
                filter.places |= p.place;
    // Unknown place names are dropped quietly, but an unknown match or action makes the whole line
    // unreadable.
    if ((f[1] != u"word" && f[1] != u"anywhere") || (f[2] != u"grey" && f[2] != u"fold"))
        return std::nullopt;
    filter.wholeWord = f[1] == u"word";
    filter.action = f[2] == u"fold" ? WordAction::Fold : WordAction::Grey;
    bool ok = false;
    // A negative or non-numeric expiry refuses the line; a time already past is not checked here.
    filter.expiresAt = f[3].toLongLong(&ok);
    if (!ok || filter.expiresAt < 0)
        return std::nullopt;
    filter.phrase = Unescape(phrase);
    return filter;
}

std::optional<AuthorTag> ReadTagLine(QStringView line)
{
    QStringList f;
    QString label;
    if (!SplitFields(line, 2, f, label))
        return std::nullopt;
    // The colour field is taken as written, with no check of its form.
    return AuthorTag{f[0], Unescape(label), f[1]};
}

} // namespace

QString BuildWordTagSection(const WordFilterList &filters, const AuthorTagList &tags)
{
    // With no filters and no tags nothing is written, not even the marker.
    if (filters.isEmpty() && tags.isEmpty())
        return {};
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = kWordTagSectionMarker.toString() + lineEnd;
    for (const WordFilter &f : filters.items())
        text += WordLine(f) + lineEnd;
    for (const AuthorTag &t : tags.items())
        text += kTagLinePrefix.toString() + t.code + QLatin1Char(' ') + t.colour + QLatin1Char(' ') + Escape(t.label)
            + lineEnd;
    return text;
}

WordTagContent ParseWordTagSection(const QString &text)
{
    WordTagContent content;
    const qsizetype start = text.indexOf(kDenyListStartMarker);
    // The end marker is searched only from the start marker on, and the section marker only from
    // that end marker. A marker line inside the block itself is therefore not taken for the
    // section.
    const qsizetype end = start < 0 ? -1 : text.indexOf(kDenyListEndMarker, start);
    const qsizetype marker = end < 0 ? -1 : text.indexOf(kWordTagSectionMarker, end);
    if (marker < 0)
        return content;
    WordFilterList filters;
    AuthorTagList tags;
    const QStringView section = QStringView(text).mid(marker);
    // The section runs to the end of the text. Lines with neither prefix, the marker among them,
    // are passed over.
    for (QStringView line : section.tokenize(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(kWordLinePrefix)) {
            if (std::optional<WordFilter> f = ReadWordLine(line.mid(kWordLinePrefix.size())))
                filters.set(std::move(*f));
        } else if (line.startsWith(kTagLinePrefix)) {
            if (std::optional<AuthorTag> t = ReadTagLine(line.mid(kTagLinePrefix.size())))
                tags.set(std::move(*t));
        }
    }
    // As the lists keep them: trimmed, cut, each phrase and code once.
    content.wordFilters = filters.items();
    content.authorTags = tags.items();
    return content;
}

} // namespace kestrova
