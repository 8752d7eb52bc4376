#include "deny_extras.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

QJsonObject UndoObject(const DenyListUndo &undo)
{
    QJsonArray entries;
    for (const DenyListEntry &entry : undo.before.entries) {
        QJsonObject o = EntryExtrasObject(entry);
        if (!entry.profileName.isEmpty())
            o.insert(QStringLiteral("name"), entry.profileName);
        if (entry.profileCheckedAt != 0)
            o.insert(QStringLiteral("checkedAt"), double(entry.profileCheckedAt));
        entries.append(o);
    }
    QJsonObject o;
    o.insert(QStringLiteral("at"), double(undo.takenAt));
    o.insert(QStringLiteral("entries"), entries);
    o.insert(QStringLiteral("removedByHand"), RemovalsArray(undo.before.handRemovals));
    o.insert(QStringLiteral("subscriptions"), SubscriptionsArray(undo.before.subscriptions));
    return o;
}

std::optional<DenyListUndo> ReadUndo(const QJsonValue &value)
{
    // Without its list an undo would empty the list: only a whole record counts.
    if (!value.isObject() || !value.toObject().value(QStringLiteral("entries")).isArray())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    DenyListUndo undo;
    undo.takenAt = TimeOf(o.value(QStringLiteral("at")));
    for (const QJsonValue &v : o.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        DenyListEntry entry;
        ReadEntryExtras(e, entry);
        entry.profileName = e.value(QStringLiteral("name")).toString();
        entry.profileCheckedAt = TimeOf(e.value(QStringLiteral("checkedAt")));
        if (!entry.code.isEmpty())
            undo.before.entries.push_back(std::move(entry));
    }
    undo.before.handRemovals = ReadRemovals(o.value(QStringLiteral("removedByHand")));
    undo.before.subscriptions = ReadSubscriptions(o.value(QStringLiteral("subscriptions")));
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
    QJsonArray codes;
    for (const DenyListEntry &entry : entries) {
        if (entry.note.isEmpty() && entry.expiresAt == 0 && entry.source.kind == DenySourceKind::Unknown
            && entry.source.origin.isEmpty())
            continue;
        codes.append(EntryExtrasObject(entry));
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), kExtrasVersion);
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
    parsed.extras.lastImport = ReadUndo(root.value(QStringLiteral("lastImport")));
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
