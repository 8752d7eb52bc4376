/*
 * Builds the fixtures the deny-list tests share: entries and code lists, profile files put
 * together byte by byte in little-endian order, and data directories seeded or read back through a
 * KestrovaStores of their own. Seeding saves the list and then the profiles, and LoadAsAtStart
 * loads them in that same order. RestartedStores sets the clock before it loads the list, the
 * profiles and the extras. ChangeCounter keeps its counts in a block shared with its three signal
 * lambdas and disconnects all three when it is destroyed.
 */
#include "deny_list_test_support.h"
#include "stores_setup.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace kestrova::test {
namespace {

template <typename T>
void AppendLittleEndian(QByteArray &out, T value)
{
    // qToLittleEndian swaps bytes only on a big-endian host, so the appended bytes are the same
    // everywhere; sizeof(T) fixes the width, e.g. a qint32 of 1 adds the four bytes 01 00 00 00.
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof(T));
}

void AppendUtf16(QByteArray &out, const QString &text)
{
    // Each QChar is one UTF-16 code unit, written as two bytes with the low byte first and with no
    // length prefix or terminator, so "ab" adds 4 bytes.
    for (QChar c : text)
        AppendLittleEndian<quint16>(out, c.unicode());
}

} // namespace

DenyListEntry Entry(const QString &code, const QString &profileName, qint64 time)
{
    DenyListEntry entry;
    entry.code = code;
    entry.profileName = profileName;
    entry.profileCheckedAt = time;
    return entry;
}

std::deque<DenyListEntry> Entries(const QStringList &codes)
{
    std::deque<DenyListEntry> entries;
    for (const QString &code : codes)
        entries.push_back(Entry(code));
    return entries;
}

QStringList CodesOf(const std::deque<DenyListEntry> &entries)
{
    QStringList codes;
    for (const DenyListEntry &entry : entries)
        codes << entry.code;
    return codes;
}

QByteArray RawProfileBytes(qint32 version, qint32 count, const std::vector<RawProfileRecord> &records,
                           const QByteArray &tail)
{
    QByteArray out;
    // The header is written exactly as given, so a count that disagrees with records.size(), or
    // any version number, can be built to exercise the reader.
    AppendLittleEndian<qint32>(out, version);
    AppendLittleEndian<qint32>(out, count);
    for (const RawProfileRecord &record : records) {
        AppendUtf16(out, record.codeLine);
        AppendUtf16(out, record.nameLine);
        AppendLittleEndian<qint64>(out, record.time);
    }
    // tail is appended after the last record with no separator.
    return out + tail;
}

RawProfileRecord RecordOf(const DenyListEntry &entry)
{
    // A line feed ends both lines, which gives the well-formed layout; the time comes from
    // profileCheckedAt.
    return {entry.code + QLatin1Char('\n'), entry.profileName + QLatin1Char('\n'), entry.profileCheckedAt};
}

bool SeedDataFiles(const QString &dir, const std::deque<DenyListEntry> &entries)
{
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    test::SetDenyList(stores, entries);
    // Both saves run even when the first one fails, and the result is true only if both succeeded.
    const bool list = stores.SaveDenyList();
    const bool profiles = stores.SaveProfiles();
    return list && profiles;
}

std::deque<DenyListEntry> LoadAsAtStart(const QString &dir)
{
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    stores.LoadDenyList();
    stores.LoadProfiles();
    // Extras are not loaded here, so any fields they carry keep their defaults in the returned
    // entries.
    return stores.denyList();
}

ChangeCounter::ChangeCounter(KestrovaStores &stores)
    : m_counts(std::make_shared<Counts>())
{
    // Each lambda captures its own copy of the shared pointer rather than this, so what it
    // increments does not depend on the counter's own storage.
    const std::shared_ptr<Counts> counts = m_counts;
    StoresNotifier *notifier = &stores.notifier();
    m_connections = {
        QObject::connect(notifier, &StoresNotifier::listChanged, [counts] { ++counts->list; }),
        QObject::connect(notifier, &StoresNotifier::profilesChanged, [counts] { ++counts->profiles; }),
        QObject::connect(notifier, &StoresNotifier::extrasChanged, [counts] { ++counts->extras; }),
    };
}

ChangeCounter::~ChangeCounter()
{
    // The stores may outlive the counter; disconnecting here ends the counting when the counter
    // goes out of scope.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
}

std::unique_ptr<KestrovaStores> RestartedStores(const QString &dir, DenyClock clock)
{
    // The clock is set before any load, so the store uses `clock` from its first load on.
    auto s = std::make_unique<KestrovaStores>();
    s->setDataDirectory(dir);
    s->setClock(std::move(clock));
    s->LoadDenyList();
    s->LoadProfiles();
    s->LoadExtras();
    return s;
}

} // namespace kestrova::test
