/*
 * Turns the deny list's side data into JSON and parses it back through JsonWriter and JsonReader.
 * SerialiseExtras writes one object: the list digest, extras for each code, hand removals,
 * subscriptions, an optional undo record for the last import, and the word-tag sections.
 * ParseExtras walks the top-level members by name, hands each to its reader and skips the rest.
 * The code records share one backing string whose views are made only once parsing of that array
 * ends. A version-1 undo record comes back as a LegacyImportSnapshot, which UndoFromLegacySnapshot
 * turns into an ImportUndo against the current list.
 */
#include "deny_extras.h"

#include "data_file_io.h"
#include "json_text.h"
#include "word_tag_extras.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstring>

namespace kestrova {
namespace {

// Written into every file, but ParseExtras has no branch for it; the two forms are told apart by
// the shape of "lastImport".
constexpr int kExtrasVersion = 2;

struct KindName {
    DenySourceKind kind;
    const char *name;
};
// The one table both directions use. A kind missing here is written as an empty name and reads
// back as Unknown.
constexpr KindName kKindNames[] = {
    {DenySourceKind::Typed, "typed"},         {DenySourceKind::Toggled, "toggled"},
    {DenySourceKind::Article, "article"},     {DenySourceKind::Subscription, "subscription"},
    {DenySourceKind::File, "file"},
};

// The kind's name as the file spells it; empty for Unknown.
QLatin1StringView KindSpelling(DenySourceKind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return QLatin1StringView(k.name);
    return QLatin1StringView();
}

// A member's name against a literal: the length first.
template <size_t N>
bool Is(QByteArrayView name, const char (&literal)[N])
{
    // N counts the literal's terminating NUL, so "code" (N = 5) matches only a 4-byte name;
    // testing the length first keeps memcmp inside the view.
    return name.size() == qsizetype(N - 1) && std::memcmp(name.data(), literal, N - 1) == 0;
}

// JSON numbers are doubles: whole seconds fit exactly.
qint64 TimeOf(std::optional<double> value)
{
    if (!value)
        return 0;
    const double d = *value;
    // The negated test also rejects NaN. The bound stays below 2^53, where every whole double is
    // exact, so 1.7e9 gives 1700000000 while -5 or 1e20 gives 0; fractions are truncated.
    if (!(d >= 0 && d < 9.0e15))
        return 0;
    return qint64(d);
}

// An entry's members; `withProfile` adds the profile an undo entry keeps.
void WriteEntryMembers(JsonWriter &out, const DenyListEntry &entry, bool withProfile = false)
{
    // "code" is always written and the rest only when set (non-empty, non-zero or a known kind); a
    // reader leaves a missing member at its default.
    out.key(QLatin1StringView("code"));
    out.value(entry.code);
    if (!entry.note.isEmpty()) {
        out.key(QLatin1StringView("note"));
        out.value(entry.note);
    }
    if (entry.expiresAt != 0) {
        out.key(QLatin1StringView("expiresAt"));
        out.value(entry.expiresAt);
    }
    if (entry.source.kind != DenySourceKind::Unknown) {
        out.key(QLatin1StringView("source"));
        out.value(KindSpelling(entry.source.kind));
    }
    if (!entry.source.origin.isEmpty()) {
        out.key(QLatin1StringView("origin"));
        out.value(entry.source.origin);
    }
    // Only undo entries carry profile members. ReadEntryExtra does not know "name" or "checkedAt";
    // ReadWholeEntryMember does.
    if (withProfile && !entry.profileName.isEmpty()) {
        out.key(QLatin1StringView("name"));
        out.value(entry.profileName);
    }
    if (withProfile && entry.profileCheckedAt != 0) {
        out.key(QLatin1StringView("checkedAt"));
        out.value(entry.profileCheckedAt);
    }
}

void WriteEntryExtras(JsonWriter &out, const DenyListEntry &entry)
{
    out.beginObject();
    WriteEntryMembers(out, entry);
    out.endObject();
}

// One member of an entry's object into the entry; false for a member it does not know.
bool ReadEntryExtra(JsonReader &in, QByteArrayView name, DenyListEntry &entry)
{
    // A value of the wrong type leaves an empty string or 0 through value_or and TimeOf. The
    // caller skips the value only when this returns false.
    if (Is(name, "code"))
        entry.code = in.readString().value_or(QString());
    else if (Is(name, "note"))
        entry.note = in.readString().value_or(QString());
    else if (Is(name, "expiresAt"))
        entry.expiresAt = TimeOf(in.readNumber());
    else if (Is(name, "source"))
        entry.source.kind = DenySourceKindFromName(in.readInterned().value_or(QString()));
    else if (Is(name, "origin"))
        entry.source.origin = in.readInterned().value_or(QString());
    else
        return false;
    return true;
}

void WriteRemovals(JsonWriter &out, const std::vector<HandRemoval> &removals)
{
    // true puts each element on a line of its own, the layout the header gives for the long
    // arrays.
    out.beginArray(true);
    for (const HandRemoval &r : removals) {
        out.beginObject();
        out.key(QLatin1StringView("code"));
        out.value(r.code);
        out.key(QLatin1StringView("at"));
        out.value(r.removedAt);
        if (!r.profileName.isEmpty()) {
            out.key(QLatin1StringView("name"));
            out.value(r.profileName);
        }
        out.endObject();
    }
    out.endArray();
}

std::vector<HandRemoval> ReadRemovals(JsonReader &in)
{
    std::vector<HandRemoval> removals;
    // A value that is not an array gives no removals.
    if (!in.beginArray())
        return removals;
    QByteArrayView name;
    while (in.nextElement()) {
        if (!in.beginObject())
            continue;
        HandRemoval r;
        while (in.nextMember(name)) {
            if (Is(name, "code"))
                r.code = in.readString().value_or(QString());
            else if (Is(name, "at"))
                r.removedAt = TimeOf(in.readNumber());
            else if (Is(name, "name"))
                r.profileName = in.readString().value_or(QString());
            else
                in.skip();
        }
        // A removal without a code is dropped; duplicate codes are kept as written.
        if (!r.code.isEmpty())
            removals.push_back(std::move(r));
    }
    return removals;
}

void WriteSubscriptions(JsonWriter &out, const std::vector<DenySubscription> &subscriptions)
{
    out.beginArray(true);
    for (const DenySubscription &s : subscriptions) {
        out.beginObject();
        out.key(QLatin1StringView("url"));
        out.value(s.url);
        out.key(QLatin1StringView("lastReadAt"));
        out.value(s.lastReadAt);
        out.key(QLatin1StringView("lastOutcome"));
        out.value(s.lastOutcome);
        out.key(QLatin1StringView("codes"));
        out.beginArray();
        for (const QString &code : s.codes)
            out.value(code);
        out.endArray();
        out.endObject();
    }
    out.endArray();
}

std::vector<DenySubscription> ReadSubscriptions(JsonReader &in)
{
    std::vector<DenySubscription> subscriptions;
    if (!in.beginArray())
        return subscriptions;
    QByteArrayView name;
    while (in.nextElement()) {
        if (!in.beginObject())
            continue;
        DenySubscription s;
        while (in.nextMember(name)) {
            if (Is(name, "url")) {
                s.url = in.readString().value_or(QString());
            } else if (Is(name, "lastReadAt")) {
                s.lastReadAt = TimeOf(in.readNumber());
            } else if (Is(name, "lastOutcome")) {
                s.lastOutcome = in.readString().value_or(QString());
            } else if (Is(name, "codes")) {
                // A repeated "codes" member replaces the earlier list instead of adding to it, and
                // only string elements are kept.
                s.codes.clear();
                if (in.beginArray())
                    while (in.nextElement())
                        if (std::optional<QString> code = in.readString())
                            s.codes << *code;
            } else {
                in.skip();
            }
        }
        // A subscription without a url is dropped.
        if (!s.url.isEmpty())
            subscriptions.push_back(std::move(s));
    }
    return subscriptions;
}

// One member of an entry kept whole (its extras and its profile).
bool ReadWholeEntryMember(JsonReader &in, QByteArrayView name, DenyListEntry &entry)
{
    // Falls through to ReadEntryExtra, so a whole entry reads every extra member plus the two
    // profile members; false means neither function knows the name.
    if (Is(name, "name"))
        entry.profileName = in.readString().value_or(QString());
    else if (Is(name, "checkedAt"))
        entry.profileCheckedAt = TimeOf(in.readNumber());
    else
        return ReadEntryExtra(in, name, entry);
    return true;
}

// An array of entry objects, each member read by `readMember`; an entry
// without a code is dropped. False when the value is not an array.
bool ReadEntryArray(JsonReader &in, bool (*readMember)(JsonReader &, QByteArrayView, DenyListEntry &),
                    std::vector<DenyListEntry> &into)
{
    // Cleared even when the value is not an array, so a malformed "entries" leaves nothing stale
    // behind the false result.
    into.clear();
    if (!in.beginArray())
        return false;
    QByteArrayView member;
    while (in.nextElement()) {
        if (!in.beginObject())
            continue;
        DenyListEntry entry;
        while (in.nextMember(member))
            if (!readMember(in, member, entry))
                in.skip();
        if (!entry.code.isEmpty())
            into.push_back(std::move(entry));
    }
    return true;
}

// The "codes" array: its records, their codes in one text (ParsedExtras).
// An entry without a code is dropped.
void ReadCodeRecords(JsonReader &in, ParsedExtras &parsed)
{
    parsed.codeRecords.clear();
    parsed.codeText.clear();
    if (!in.beginArray())
        return;
    std::vector<std::pair<qsizetype, qsizetype>> spans; // each record's code in the text
    QByteArrayView member;
    while (in.nextElement()) {
        if (!in.beginObject())
            continue;
        DenyListEntry entry;
        std::pair<qsizetype, qsizetype> span{0, 0};
        while (in.nextMember(member)) {
            if (Is(member, "code")) {
                // The code is appended straight onto codeText and its span records offset and
                // length. For example, codes "ab" then "xyz" give (0,2) and (2,3); a failed read
                // gives (0,0).
                const qsizetype from = parsed.codeText.size();
                span = in.appendString(parsed.codeText) ? std::pair(from, parsed.codeText.size() - from)
                                                        : std::pair<qsizetype, qsizetype>(0, 0);
            } else if (!ReadEntryExtra(in, member, entry)) {
                in.skip();
            }
        }
        // A record with a missing or empty code is dropped from both vectors at once, which keeps
        // spans and codeRecords in step index by index.
        if (span.second > 0) {
            spans.push_back(span);
            parsed.codeRecords.push_back(std::move(entry));
        }
    }
    // The text is whole now: it moves no more.
    for (size_t i = 0; i < spans.size(); ++i)
        parsed.codeRecords[i].code = QString::fromRawData(parsed.codeText.constData() + spans[i].first, spans[i].second);
}

void WriteUndo(JsonWriter &out, const ImportUndo &undo)
{
    // Only the version-2 form is written. "added" is present even when it is empty, and that alone
    // marks the record as version 2 for ReadLastImport.
    out.beginObject();
    out.key(QLatin1StringView("at"));
    out.value(undo.takenAt);
    if (undo.source.kind != DenySourceKind::Unknown) {
        out.key(QLatin1StringView("source"));
        out.value(KindSpelling(undo.source.kind));
    }
    if (!undo.source.origin.isEmpty()) {
        out.key(QLatin1StringView("origin"));
        out.value(undo.source.origin);
    }
    out.key(QLatin1StringView("added"));
    out.beginArray(true);
    for (const QString &code : undo.added)
        out.value(code);
    out.endArray();
    out.key(QLatin1StringView("cleared"));
    out.beginArray(true);
    for (const ClearedEntry &c : undo.cleared) {
        out.beginObject();
        out.key(QLatin1StringView("position"));
        // Stored as a whole number; ReadLastImport accepts only values from 0 up to below 1e9.
        out.value(qint64(c.position));
        WriteEntryMembers(out, c.entry, true);
        out.endObject();
    }
    out.endArray();
    out.key(QLatin1StringView("liftedRemovals"));
    WriteRemovals(out, undo.liftedRemovals);
    out.endObject();
}

// The "lastImport" object in either form: a version-2 record has "added",
// a version-1 one "entries". A record of neither shape is no record:
// undoing half of one would take back what the import did not do.
void ReadLastImport(JsonReader &in, ParsedExtras &parsed)
{
    if (!in.beginObject())
        return;
    ImportUndo undo;
    LegacyImportSnapshot legacy;
    bool hasAdded = false;
    bool hasEntries = false;
    QByteArrayView name;
    QByteArrayView member;
    while (in.nextMember(name)) {
        if (Is(name, "at")) {
            // Both forms share "at", so it goes into both candidates until the shape is known.
            undo.takenAt = legacy.takenAt = TimeOf(in.readNumber());
        } else if (Is(name, "source")) {
            undo.source.kind = DenySourceKindFromName(in.readString().value_or(QString()));
        } else if (Is(name, "origin")) {
            undo.source.origin = in.readString().value_or(QString());
        } else if (Is(name, "added")) {
            undo.added.clear();
            // hasAdded depends only on "added" being an array, even an empty one; empty or
            // non-string elements are left out.
            hasAdded = in.beginArray();
            if (hasAdded)
                while (in.nextElement())
                    if (std::optional<QString> code = in.readString(); code && !code->isEmpty())
                        undo.added << *code;
        } else if (Is(name, "cleared")) {
            undo.cleared.clear();
            if (!in.beginArray())
                continue;
            while (in.nextElement()) {
                if (!in.beginObject())
                    continue;
                double position = -1;
                DenyListEntry entry;
                while (in.nextMember(member)) {
                    if (Is(member, "position"))
                        position = in.readNumber().value_or(-1);
                    else if (!ReadWholeEntryMember(in, member, entry))
                        in.skip();
                }
                // position starts at -1. A cleared entry whose position is absent, not a number,
                // negative, NaN or at least 1e9 is dropped, and so is one without a code.
                if (position >= 0 && position < 1e9 && !entry.code.isEmpty())
                    undo.cleared.push_back({qsizetype(position), std::move(entry)});
            }
        } else if (Is(name, "liftedRemovals")) {
            undo.liftedRemovals = ReadRemovals(in);
        } else if (Is(name, "entries")) {
            hasEntries = ReadEntryArray(in, ReadWholeEntryMember, legacy.entries);
        } else if (Is(name, "removedByHand")) {
            legacy.handRemovals = ReadRemovals(in);
        } else {
            in.skip();
        }
    }
    // "added" wins when both shapes appear. With neither, lastImport and legacyImport stay as
    // ParseExtras reset them.
    if (hasAdded)
        parsed.extras.lastImport = std::move(undo);
    else if (hasEntries)
        parsed.legacyImport = std::move(legacy);
}

} // namespace

QString DenySourceKindName(DenySourceKind kind)
{
    // Empty for Unknown and for any kind not in the table.
    return KindSpelling(kind).toString();
}

DenySourceKind DenySourceKindFromName(const QString &name)
{
    // An exact, case-sensitive match; any other name gives Unknown.
    for (const KindName &k : kKindNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    return DenySourceKind::Unknown;
}

namespace {

// The side file's object, appended to `bytes`.
void AppendExtrasObject(QByteArray &bytes, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                        const QString &listDigest)
{
    JsonWriter out(bytes);
    out.beginObject();
    out.key(QLatin1StringView("version"));
    out.value(qint64(kExtrasVersion));
    out.key(QLatin1StringView("listDigest"));
    out.value(listDigest);
    out.key(QLatin1StringView("codes"));
    out.beginArray(true);
    for (const DenyListEntry &entry : entries) {
        // An entry whose note, expiry, source kind and origin are all at their defaults adds
        // nothing and is skipped. Profile members are never written here, because WriteEntryExtras
        // passes withProfile as false.
        if (entry.note.isEmpty() && entry.expiresAt == 0 && entry.source.kind == DenySourceKind::Unknown
            && entry.source.origin.isEmpty())
            continue;
        WriteEntryExtras(out, entry);
    }
    out.endArray();
    out.key(QLatin1StringView("removedByHand"));
    WriteRemovals(out, extras.handRemovals);
    out.key(QLatin1StringView("subscriptions"));
    WriteSubscriptions(out, extras.subscriptions);
    // Written only when set, so its absence reads back as no undo record.
    if (extras.lastImport) {
        out.key(QLatin1StringView("lastImport"));
        WriteUndo(out, *extras.lastImport);
    }
    WriteWordTagSections(out, extras);
    out.endObject();
}

} // namespace

QByteArray SerialiseExtras(const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                           const QString &listDigest)
{
    QByteArray bytes;
    // About a code's object with a URL for its source; grown when needed.
    bytes.reserve(qsizetype(entries.size()) * 160 + 4096);
    AppendExtrasObject(bytes, entries, extras, listDigest);
    bytes += '\n';
    return bytes;
}

ParsedExtras ParseExtras(QByteArrayView bytes)
{
    ParsedExtras parsed;
    JsonReader in(bytes);
    // Anything but an object at the top level gives an empty ParsedExtras.
    if (!in.beginObject())
        return {};
    QByteArrayView name;
    while (in.nextMember(name)) {
        // Members may come in any order; a repeated member replaces what the earlier one gave.
        if (Is(name, "codes")) {
            ReadCodeRecords(in, parsed);
        } else if (Is(name, "listDigest")) {
            parsed.listDigest = in.readString().value_or(QString());
        } else if (Is(name, "removedByHand")) {
            parsed.extras.handRemovals = ReadRemovals(in);
        } else if (Is(name, "subscriptions")) {
            parsed.extras.subscriptions = ReadSubscriptions(in);
        } else if (Is(name, "lastImport")) {
            // Both are reset so that a repeated "lastImport" leaves only the last one's outcome,
            // never one of each form.
            parsed.extras.lastImport.reset();
            parsed.legacyImport.reset();
            ReadLastImport(in, parsed);
        } else if (ReadWordTagSection(in, name, parsed.extras)) {
        } else {
            // Members unknown both here and to the word-tag sections are skipped whole.
            in.skip();
        }
    }
    // Anything that is not JSON, cut or garbled, counts as no file at all.
    if (!in.atEnd())
        return {};
    return parsed;
}
ImportUndo UndoFromLegacySnapshot(const LegacyImportSnapshot &snapshot, const std::deque<DenyListEntry> &list,
                                  const std::vector<HandRemoval> &handRemovals)
{
    ImportUndo undo;
    undo.takenAt = snapshot.takenAt;
    QSet<QString> before;
    for (const DenyListEntry &entry : snapshot.entries)
        before.insert(entry.code);
    QSet<QString> now;
    for (const DenyListEntry &entry : list) {
        now.insert(entry.code);
        // Only Article and File sources count as imported; typed, toggled and subscription codes
        // are never taken as added.
        const bool imported = entry.source.kind == DenySourceKind::Article || entry.source.kind == DenySourceKind::File;
        if (before.contains(entry.code) || !imported)
            continue;
        // One import gives all its codes one source.
        if (undo.added.isEmpty())
            undo.source = entry.source;
        // The first new imported code fixes the source, and later codes with another source are
        // left out. For example, new codes A (file x), B (article y) and C (file x) give added =
        // A, C with source file x.
        if (entry.source == undo.source)
            undo.added << entry.code;
    }
    // A code gone from the list counts as cleared unless a hand removal at or after takenAt
    // accounts for it. For example, with a snapshot at 100 holding X and Y, neither now in the
    // list, and X removed by hand at 150, only Y is cleared.
    QSet<QString> removedSince;
    for (const HandRemoval &r : handRemovals)
        if (r.removedAt >= snapshot.takenAt)
            removedSince.insert(r.code);
    for (size_t i = 0; i < snapshot.entries.size(); ++i) {
        const DenyListEntry &entry = snapshot.entries[i];
        if (!now.contains(entry.code) && !removedSince.contains(entry.code))
            undo.cleared.push_back({qsizetype(i), entry});
    }
    const QSet<QString> added(undo.added.cbegin(), undo.added.cend());
    // The snapshot's hand removals of codes the import added again are carried over as lifted
    // removals.
    for (const HandRemoval &r : snapshot.handRemovals)
        if (added.contains(r.code))
            undo.liftedRemovals.push_back(r);
    return undo;
}

ParsedExtras ReadExtrasFile(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not a file, or a file over kMaxDenyExtrasBytes (64 MiB), gives an empty
    // result without being opened.
    if (!info.isFile() || info.size() > kMaxDenyExtrasBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The mapping ends when file is destroyed after ParseExtras returns, so what parsing keeps
    // must be copied out; the codes land in codeText. An empty file or a failed map falls back to
    // readAll.
    if (file.size() > 0) {
        if (const uchar *mapped = file.map(0, file.size()))
            return ParseExtras(QByteArrayView(mapped, file.size()));
    }
    return ParseExtras(file.readAll());
}

bool WriteExtrasFile(const QString &path, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                     const QString &listDigest, QString *error)
{
    // Serialises into memory first, then hands the bytes to WriteFileAtomically, so a failure
    // leaves the old file as it was.
    return WriteFileAtomically(path, SerialiseExtras(entries, extras, listDigest), error);
}

} // namespace kestrova
