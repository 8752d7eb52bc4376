/*
 * Writes and reads the word-filter and author-tag sections of the side file's JSON through
 * JsonWriter and JsonReader. Writing walks each list in its own order and emits one object per
 * item. Reading collects raw elements into vectors and hands them to the list's assign, which
 * trims, cuts, refuses filters without phrase or place and lets a later duplicate replace an
 * earlier one. Place flags go through one name table in both directions, so a place missing from
 * it is neither written nor read.
 */
#include "denylist/word_tag_extras.h"

#include "denylist/json_text.h"
#include "denylist/kestrova_stores.h"

namespace kestrova {
namespace {

struct PlaceName {
    WordPlace place;
    QLatin1StringView name;
};
// The one table of JSON place names. Writing follows its order, so "places" lists list, best,
// comments, bodies in that order whatever order the file had.
constexpr PlaceName kPlaceNames[] = {
    {WordPlace::ListTitles, QLatin1StringView("listTitles")},
    {WordPlace::BestTitles, QLatin1StringView("bestTitles")},
    {WordPlace::Comments, QLatin1StringView("comments")},
    {WordPlace::ArticleBodies, QLatin1StringView("articleBodies")},
};

// Compares the member name's bytes with the Latin-1 literal. Every literal here is ASCII, so byte
// equality is exact.
bool Is(QByteArrayView name, QLatin1StringView literal)
{
    return name == QByteArrayView(literal.data(), literal.size());
}

// Whole seconds; anything else (negative, fractional garbage, huge) is 0.
qint64 TimeOf(std::optional<double> value)
{
    // Example: 1700000000.7 gives 1700000000, since the cast truncates. -5, NaN (every comparison
    // false) and 1e16 give 0, which reads as "for good". The upper bound keeps the cast inside
    // qint64.
    return value && *value >= 0 && *value < 9.0e15 ? qint64(*value) : 0;
}

void WriteWordFilter(JsonWriter &out, const WordFilter &filter)
{
    out.beginObject();
    out.key(QLatin1StringView("phrase"));
    out.value(filter.phrase);
    out.key(QLatin1StringView("places"));
    out.beginArray();
    for (const PlaceName &p : kPlaceNames)
        if (filter.places.testFlag(p.place))
            out.value(p.name);
    out.endArray();
    out.key(QLatin1StringView("match"));
    out.value(filter.wholeWord ? QLatin1StringView("word") : QLatin1StringView("anywhere"));
    // A filter for good (0) writes no "expiresAt", and a missing member reads back as 0.
    if (filter.expiresAt != 0) {
        out.key(QLatin1StringView("expiresAt"));
        out.value(filter.expiresAt);
    }
    out.key(QLatin1StringView("action"));
    out.value(filter.action == WordAction::Fold ? QLatin1StringView("fold") : QLatin1StringView("grey"));
    out.endObject();
}

WordPlaces ReadPlaces(JsonReader &in)
{
    WordPlaces places;
    // Anything but an array gives no places, and the list refuses a filter without a place.
    if (!in.beginArray())
        return places;
    while (in.nextElement()) {
        // A non-string element reads as empty and matches no name; unknown names are passed over.
        const QString name = in.readString().value_or(QString());
        for (const PlaceName &p : kPlaceNames)
            if (name == p.name)
                places |= p.place;
    }
    return places;
}

std::vector<WordFilter> ReadWordFilters(JsonReader &in)
{
    std::vector<WordFilter> filters;
    if (!in.beginArray())
        return filters;
    QByteArrayView name;
    while (in.nextElement()) {
        // An element that is not an object is passed over and adds no filter.
        if (!in.beginObject())
            continue;
        WordFilter f;
        // Starts with no place rather than kAllWordPlaces. An object without "places" therefore
        // ends with none and is refused, instead of applying everywhere.
        f.places = {};
        while (in.nextMember(name)) {
            if (Is(name, QLatin1StringView("phrase")))
                f.phrase = in.readString().value_or(QString());
            else if (Is(name, QLatin1StringView("places")))
                f.places = ReadPlaces(in);
            else if (Is(name, QLatin1StringView("match")))
                f.wholeWord = in.readString().value_or(QString()) == QLatin1StringView("word");
            else if (Is(name, QLatin1StringView("expiresAt")))
                f.expiresAt = TimeOf(in.readNumber());
            else if (Is(name, QLatin1StringView("action")))
                f.action = in.readString().value_or(QString()) == QLatin1StringView("fold") ? WordAction::Fold
                                                                                           : WordAction::Grey;
            else
                in.skip();
        }
        filters.push_back(std::move(f)); // the list refuses what is not a filter
    }
    return filters;
}

void WriteAuthorTag(JsonWriter &out, const AuthorTag &tag)
{
    out.beginObject();
    out.key(QLatin1StringView("code"));
    out.value(tag.code);
    out.key(QLatin1StringView("label"));
    out.value(tag.label);
    out.key(QLatin1StringView("colour"));
    out.value(tag.colour);
    out.endObject();
}

std::vector<AuthorTag> ReadAuthorTags(JsonReader &in)
{
    std::vector<AuthorTag> tags;
    if (!in.beginArray())
        return tags;
    QByteArrayView name;
    while (in.nextElement()) {
        if (!in.beginObject())
            continue;
        AuthorTag t;
        while (in.nextMember(name)) {
            if (Is(name, QLatin1StringView("code")))
                t.code = in.readString().value_or(QString());
            else if (Is(name, QLatin1StringView("label")))
                t.label = in.readString().value_or(QString());
            else if (Is(name, QLatin1StringView("colour")))
                t.colour = in.readString().value_or(QString());
            else
                in.skip();
        }
        tags.push_back(std::move(t));
    }
    return tags;
}

} // namespace

void WriteWordTagSections(JsonWriter &out, const DenyListExtras &extras)
{
    // An empty list writes no member, so the file holds a section only when it has something in
    // it.
    if (!extras.wordFilters.isEmpty()) {
        out.key(QLatin1StringView("wordFilters"));
        out.beginArray(true);
        for (const WordFilter &f : extras.wordFilters.items())
            WriteWordFilter(out, f);
        out.endArray();
    }
    if (!extras.authorTags.isEmpty()) {
        out.key(QLatin1StringView("authorTags"));
        out.beginArray(true);
        for (const AuthorTag &t : extras.authorTags.items())
            WriteAuthorTag(out, t);
        out.endArray();
    }
}

bool ReadWordTagSection(JsonReader &in, QByteArrayView name, DenyListExtras &extras)
{
    // assign replaces the whole list, so a second "wordFilters" member in one object replaces the
    // first one's filters.
    if (Is(name, QLatin1StringView("wordFilters")))
        extras.wordFilters.assign(ReadWordFilters(in));
    else if (Is(name, QLatin1StringView("authorTags")))
        extras.authorTags.assign(ReadAuthorTags(in));
    else
        return false;
    // True tells the caller that this member's value was consumed here.
    return true;
}

} // namespace kestrova
