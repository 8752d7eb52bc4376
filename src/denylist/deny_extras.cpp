#include "deny_extras.h"

#include "json_text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace kestrova {
namespace {

constexpr int kExtrasVersion = 1;
// The side file is small; anything far beyond is not ours.
constexpr qint64 kMaxExtrasBytes = 64 * 1024 * 1024;

struct KindName {
    DenySourceKind kind;
    const char *name;
};
constexpr KindName kKindNames[] = {
    {DenySourceKind::Typed, "typed"},         {DenySourceKind::Toggled, "toggled"},
    {DenySourceKind::Article, "article"},     {DenySourceKind::Subscription, "subscription"},
    {DenySourceKind::File, "file"},
};

// A member's name against a literal: the length first.
template <size_t N>
bool Is(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == qsizetype(N - 1) && std::memcmp(name.data(), literal, N - 1) == 0;
}

// JSON numbers are doubles: whole seconds fit exactly.
qint64 TimeOf(std::optional<double> value)
{
    if (!value)
        return 0;
    const double d = *value;
    if (!(d >= 0 && d < 9.0e15))
        return 0;
    return qint64(d);
}

// An entry's object; `withProfile` adds the profile an undo entry keeps.
void WriteEntryExtras(JsonWriter &out, const DenyListEntry &entry, bool withProfile = false)
{
    out.beginObject();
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
        out.value(DenySourceKindName(entry.source.kind));
    }
    if (!entry.source.origin.isEmpty()) {
        out.key(QLatin1StringView("origin"));
        out.value(entry.source.origin);
    }
    if (withProfile && !entry.profileName.isEmpty()) {
        out.key(QLatin1StringView("name"));
        out.value(entry.profileName);
    }
    if (withProfile && entry.profileCheckedAt != 0) {
        out.key(QLatin1StringView("checkedAt"));
        out.value(entry.profileCheckedAt);
    }
    out.endObject();
}

// One member of an entry's object into the entry; false for a member it does not know.
bool ReadEntryExtra(JsonReader &in, QByteArrayView name, DenyListEntry &entry)
{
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
                s.codes.clear();
                if (in.beginArray())
                    while (in.nextElement())
                        if (std::optional<QString> code = in.readString())
                            s.codes << *code;
            } else {
                in.skip();
            }
        }
        if (!s.url.isEmpty())
            subscriptions.push_back(std::move(s));
    }
    return subscriptions;
}

void WriteUndo(JsonWriter &out, const DenyListUndo &undo)
{
    out.beginObject();
    out.key(QLatin1StringView("at"));
    out.value(undo.takenAt);
    out.key(QLatin1StringView("entries"));
    out.beginArray(true);
    for (const DenyListEntry &entry : undo.before.entries)
        WriteEntryExtras(out, entry, true);
    out.endArray();
    out.key(QLatin1StringView("removedByHand"));
    WriteRemovals(out, undo.before.handRemovals);
    out.key(QLatin1StringView("subscriptions"));
    WriteSubscriptions(out, undo.before.subscriptions);
    out.endObject();
}

std::optional<DenyListUndo> ReadUndo(JsonReader &in)
{
    if (!in.beginObject())
        return std::nullopt;
    DenyListUndo undo;
    // Without its list an undo would empty the list: only a whole record counts.
    bool hasEntries = false;
    QByteArrayView name;
    while (in.nextMember(name)) {
        if (Is(name, "at")) {
            undo.takenAt = TimeOf(in.readNumber());
        } else if (Is(name, "entries")) {
            undo.before.entries.clear();
            hasEntries = in.beginArray();
            if (!hasEntries)
                continue;
            QByteArrayView member;
            while (in.nextElement()) {
                if (!in.beginObject())
                    continue;
                DenyListEntry entry;
                while (in.nextMember(member)) {
                    if (Is(member, "name"))
                        entry.profileName = in.readString().value_or(QString());
                    else if (Is(member, "checkedAt"))
                        entry.profileCheckedAt = TimeOf(in.readNumber());
                    else if (!ReadEntryExtra(in, member, entry))
                        in.skip();
                }
                if (!entry.code.isEmpty())
                    undo.before.entries.push_back(std::move(entry));
            }
        } else if (Is(name, "removedByHand")) {
            undo.before.handRemovals = ReadRemovals(in);
        } else if (Is(name, "subscriptions")) {
            undo.before.subscriptions = ReadSubscriptions(in);
        } else {
            in.skip();
        }
    }
    if (!hasEntries)
        return std::nullopt;
    return undo;
}

} // namespace

QString DenySourceKindName(DenySourceKind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return QString();
}

DenySourceKind DenySourceKindFromName(const QString &name)
{
    for (const KindName &k : kKindNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    return DenySourceKind::Unknown;
}

QByteArray SerialiseExtras(const std::deque<DenyListEntry> &entries, const DenyListExtras &extras)
{
    QByteArray bytes;
    JsonWriter out(bytes);
    out.beginObject();
    out.key(QLatin1StringView("version"));
    out.value(qint64(kExtrasVersion));
    out.key(QLatin1StringView("codes"));
    out.beginArray(true);
    for (const DenyListEntry &entry : entries) {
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
    if (extras.lastImport) {
        out.key(QLatin1StringView("lastImport"));
        WriteUndo(out, *extras.lastImport);
    }
    out.endObject();
    bytes += '\n';
    return bytes;
}

ParsedExtras ParseExtras(QByteArrayView bytes)
{
    ParsedExtras parsed;
    JsonReader in(bytes);
    if (!in.beginObject())
        return {};
    QByteArrayView name;
    while (in.nextMember(name)) {
        if (Is(name, "codes")) {
            parsed.codeRecords.clear();
            if (!in.beginArray())
                continue;
            QByteArrayView member;
            while (in.nextElement()) {
                if (!in.beginObject())
                    continue;
                DenyListEntry record;
                while (in.nextMember(member))
                    if (!ReadEntryExtra(in, member, record))
                        in.skip();
                if (!record.code.isEmpty())
                    parsed.codeRecords.push_back(std::move(record));
            }
        } else if (Is(name, "removedByHand")) {
            parsed.extras.handRemovals = ReadRemovals(in);
        } else if (Is(name, "subscriptions")) {
            parsed.extras.subscriptions = ReadSubscriptions(in);
        } else if (Is(name, "lastImport")) {
            parsed.extras.lastImport = ReadUndo(in);
        } else {
            in.skip();
        }
    }
    // Anything that is not JSON, cut or garbled, counts as no file at all.
    if (!in.atEnd())
        return {};
    return parsed;
}

ParsedExtras ReadExtrasFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxExtrasBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > 0) {
        if (const uchar *mapped = file.map(0, file.size()))
            return ParseExtras(QByteArrayView(mapped, file.size()));
    }
    return ParseExtras(file.readAll());
}

bool WriteExtrasFile(const QString &path, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = SerialiseExtras(entries, extras);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kestrova
