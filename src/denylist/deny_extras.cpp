#include "deny_extras.h"

#include "data_file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace kestrova {
namespace {

constexpr int kExtrasVersion = 2;

struct KindName {
    DenySourceKind kind;
    const char *name;
};
constexpr KindName kKindNames[] = {
    {DenySourceKind::Typed, "typed"},         {DenySourceKind::Toggled, "toggled"},
    {DenySourceKind::Article, "article"},     {DenySourceKind::Subscription, "subscription"},
    {DenySourceKind::File, "file"},
};

qint64 TimeOf(const QJsonValue &value)
{
    // JSON numbers are doubles: whole seconds fit exactly.
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!(d >= 0 && d < 9.0e15))
        return 0;
    return qint64(d);
}

QJsonObject EntryExtrasObject(const DenyListEntry &entry)
{
    QJsonObject o;
    o.insert(QStringLiteral("code"), entry.code);
    if (!entry.note.isEmpty())
        o.insert(QStringLiteral("note"), entry.note);
    if (entry.expiresAt != 0)
        o.insert(QStringLiteral("expiresAt"), double(entry.expiresAt));
    if (entry.source.kind != DenySourceKind::Unknown)
        o.insert(QStringLiteral("source"), DenySourceKindName(entry.source.kind));
    if (!entry.source.origin.isEmpty())
        o.insert(QStringLiteral("origin"), entry.source.origin);
    return o;
}

void ReadEntryExtras(const QJsonObject &o, DenyListEntry &entry)
{
    entry.code = o.value(QStringLiteral("code")).toString();
    entry.note = o.value(QStringLiteral("note")).toString();
    entry.expiresAt = TimeOf(o.value(QStringLiteral("expiresAt")));
    entry.source.kind = DenySourceKindFromName(o.value(QStringLiteral("source")).toString());
    entry.source.origin = o.value(QStringLiteral("origin")).toString();
}

QJsonArray RemovalsArray(const std::vector<HandRemoval> &removals)
{
    QJsonArray a;
    for (const HandRemoval &r : removals) {
        QJsonObject o;
        o.insert(QStringLiteral("code"), r.code);
        o.insert(QStringLiteral("at"), double(r.removedAt));
        if (!r.profileName.isEmpty())
            o.insert(QStringLiteral("name"), r.profileName);
        a.append(o);
    }
    return a;
}

std::vector<HandRemoval> ReadRemovals(const QJsonValue &value)
{
    std::vector<HandRemoval> removals;
    for (const QJsonValue &v : value.toArray()) {
        const QJsonObject o = v.toObject();
        HandRemoval r;
        r.code = o.value(QStringLiteral("code")).toString();
        r.removedAt = TimeOf(o.value(QStringLiteral("at")));
        r.profileName = o.value(QStringLiteral("name")).toString();
        if (!r.code.isEmpty())
            removals.push_back(std::move(r));
    }
    return removals;
}

QJsonArray SubscriptionsArray(const std::vector<DenySubscription> &subscriptions)
{
    QJsonArray a;
    for (const DenySubscription &s : subscriptions) {
        QJsonObject o;
        o.insert(QStringLiteral("url"), s.url);
        o.insert(QStringLiteral("lastReadAt"), double(s.lastReadAt));
        o.insert(QStringLiteral("lastOutcome"), s.lastOutcome);
        o.insert(QStringLiteral("codes"), QJsonArray::fromStringList(s.codes));
        a.append(o);
    }
    return a;
}

std::vector<DenySubscription> ReadSubscriptions(const QJsonValue &value)
{
    std::vector<DenySubscription> subscriptions;
    for (const QJsonValue &v : value.toArray()) {
        const QJsonObject o = v.toObject();
        DenySubscription s;
        s.url = o.value(QStringLiteral("url")).toString();
        s.lastReadAt = TimeOf(o.value(QStringLiteral("lastReadAt")));
        s.lastOutcome = o.value(QStringLiteral("lastOutcome")).toString();
        for (const QJsonValue &code : o.value(QStringLiteral("codes")).toArray())
            if (code.isString())
                s.codes << code.toString();
        if (!s.url.isEmpty())
            subscriptions.push_back(std::move(s));
    }
    return subscriptions;
}

// An entry whole: its extras and its profile.
QJsonObject WholeEntryObject(const DenyListEntry &entry)
{
    QJsonObject o = EntryExtrasObject(entry);
    if (!entry.profileName.isEmpty())
        o.insert(QStringLiteral("name"), entry.profileName);
    if (entry.profileCheckedAt != 0)
        o.insert(QStringLiteral("checkedAt"), double(entry.profileCheckedAt));
    return o;
}

DenyListEntry ReadWholeEntry(const QJsonObject &o)
{
    DenyListEntry entry;
    ReadEntryExtras(o, entry);
    entry.profileName = o.value(QStringLiteral("name")).toString();
    entry.profileCheckedAt = TimeOf(o.value(QStringLiteral("checkedAt")));
    return entry;
}

QJsonObject UndoObject(const ImportUndo &undo)
{
    QJsonArray cleared;
    for (const ClearedEntry &c : undo.cleared) {
        QJsonObject o = WholeEntryObject(c.entry);
        o.insert(QStringLiteral("position"), double(c.position));
        cleared.append(o);
    }
    QJsonObject o;
    o.insert(QStringLiteral("at"), double(undo.takenAt));
    if (undo.source.kind != DenySourceKind::Unknown)
        o.insert(QStringLiteral("source"), DenySourceKindName(undo.source.kind));
    if (!undo.source.origin.isEmpty())
        o.insert(QStringLiteral("origin"), undo.source.origin);
    o.insert(QStringLiteral("added"), QJsonArray::fromStringList(undo.added));
    o.insert(QStringLiteral("cleared"), cleared);
    o.insert(QStringLiteral("liftedRemovals"), RemovalsArray(undo.liftedRemovals));
    return o;
}

ImportUndo ReadUndo(const QJsonObject &o)
{
    ImportUndo undo;
    undo.takenAt = TimeOf(o.value(QStringLiteral("at")));
    undo.source.kind = DenySourceKindFromName(o.value(QStringLiteral("source")).toString());
    undo.source.origin = o.value(QStringLiteral("origin")).toString();
    for (const QJsonValue &v : o.value(QStringLiteral("added")).toArray())
        if (v.isString() && !v.toString().isEmpty())
            undo.added << v.toString();
    for (const QJsonValue &v : o.value(QStringLiteral("cleared")).toArray()) {
        const QJsonObject e = v.toObject();
        const double position = e.value(QStringLiteral("position")).toDouble(-1);
        ClearedEntry cleared{qsizetype(position), ReadWholeEntry(e)};
        if (position >= 0 && position < 1e9 && !cleared.entry.code.isEmpty())
            undo.cleared.push_back(std::move(cleared));
    }
    undo.liftedRemovals = ReadRemovals(o.value(QStringLiteral("liftedRemovals")));
    return undo;
}

LegacyImportSnapshot ReadLegacyUndo(const QJsonObject &o)
{
    LegacyImportSnapshot snapshot;
    snapshot.takenAt = TimeOf(o.value(QStringLiteral("at")));
    for (const QJsonValue &v : o.value(QStringLiteral("entries")).toArray()) {
        DenyListEntry entry = ReadWholeEntry(v.toObject());
        if (!entry.code.isEmpty())
            snapshot.entries.push_back(std::move(entry));
    }
    snapshot.handRemovals = ReadRemovals(o.value(QStringLiteral("removedByHand")));
    return snapshot;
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

QByteArray SerialiseExtras(const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                           const QString &listDigest)
{
    QJsonArray codes;
    for (const DenyListEntry &entry : entries) {
        if (entry.note.isEmpty() && entry.expiresAt == 0 && entry.source.kind == DenySourceKind::Unknown
            && entry.source.origin.isEmpty())
            continue;
        codes.append(EntryExtrasObject(entry));
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), kExtrasVersion);
    root.insert(QStringLiteral("listDigest"), listDigest);
    root.insert(QStringLiteral("codes"), codes);
    root.insert(QStringLiteral("removedByHand"), RemovalsArray(extras.handRemovals));
    root.insert(QStringLiteral("subscriptions"), SubscriptionsArray(extras.subscriptions));
    if (extras.lastImport)
        root.insert(QStringLiteral("lastImport"), UndoObject(*extras.lastImport));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ParsedExtras ParseExtras(QByteArrayView bytes)
{
    ParsedExtras parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray());
    if (!doc.isObject())
        return parsed;
    const QJsonObject root = doc.object();
    for (const QJsonValue &v : root.value(QStringLiteral("codes")).toArray()) {
        DenyListEntry record;
        ReadEntryExtras(v.toObject(), record);
        if (!record.code.isEmpty())
            parsed.codeRecords.push_back(std::move(record));
    }
    parsed.extras.handRemovals = ReadRemovals(root.value(QStringLiteral("removedByHand")));
    parsed.extras.subscriptions = ReadSubscriptions(root.value(QStringLiteral("subscriptions")));
    const QJsonValue digest = root.value(QStringLiteral("listDigest"));
    if (!digest.isUndefined())
        parsed.listDigest = digest.toString();
    // A record of the wrong shape is no record: undoing half of one would
    // take back what the import did not do.
    const QJsonObject undo = root.value(QStringLiteral("lastImport")).toObject();
    if (undo.value(QStringLiteral("added")).isArray())
        parsed.extras.lastImport = ReadUndo(undo);
    else if (undo.value(QStringLiteral("entries")).isArray())
        parsed.legacyImport = ReadLegacyUndo(undo);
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
        const bool imported = entry.source.kind == DenySourceKind::Article || entry.source.kind == DenySourceKind::File;
        if (before.contains(entry.code) || !imported)
            continue;
        // One import gives all its codes one source.
        if (undo.added.isEmpty())
            undo.source = entry.source;
        if (entry.source == undo.source)
            undo.added << entry.code;
    }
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
    for (const HandRemoval &r : snapshot.handRemovals)
        if (added.contains(r.code))
            undo.liftedRemovals.push_back(r);
    return undo;
}

ParsedExtras ReadExtrasFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxDenyExtrasBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseExtras(file.readAll());
}

bool WriteExtrasFile(const QString &path, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                     const QString &listDigest, QString *error)
{
    return WriteFileAtomically(path, SerialiseExtras(entries, extras, listDigest), error);
}

} // namespace kestrova
