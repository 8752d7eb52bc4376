#pragma once
// Helpers for tests around the deny list, shared with the tests of the code
// that drives the stores (main frame, import command): entries, raw profile
// files, forum-style exchange blocks, seeded data directories and the check
// that an import brought the old profiles back.
#include "denylist/kestrova_stores.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace kestrova::test {

DenyListEntry Entry(const QString &code, const QString &profileName = QString(), qint64 time = 0);
std::deque<DenyListEntry> Entries(const QStringList &codes);
QStringList CodesOf(const std::deque<DenyListEntry> &entries);

// One record of a raw profile file; lines are written as given (add the line
// feed yourself, or leave it out to make a broken file).
struct RawProfileRecord {
    QString codeLine;
    QString nameLine;
    qint64 time = 0;
};
// A profile file built byte by byte: version, count, the records, then `tail`.
QByteArray RawProfileBytes(qint32 version, qint32 count, const std::vector<RawProfileRecord> &records,
                           const QByteArray &tail = QByteArray());
// The well-formed record of an entry (code and name each ended by U+000A).
RawProfileRecord RecordOf(const DenyListEntry &entry);

// Writes "kestrova.ini" and "KestrovaProfile.dat" for these entries into dir
// through a store of their own. False if either could not be written.
bool SeedDataFiles(const QString &dir, const std::deque<DenyListEntry> &entries);
// What a fresh start would see: LoadDenyList then LoadProfiles from dir.
std::deque<DenyListEntry> LoadAsAtStart(const QString &dir);

// A restart: a new store with `clock` loading the three files from dir as
// the frame does.
std::unique_ptr<KestrovaStores> RestartedStores(const QString &dir, DenyClock clock);

// Counts the stores' change announcements while it lives, in all and by part.
class ChangeCounter {
public:
    explicit ChangeCounter(KestrovaStores &stores);
    ~ChangeCounter();
    int count() const { return list() + profiles() + extras(); }
    int list() const { return m_counts->list; }
    int profiles() const { return m_counts->profiles; }
    int extras() const { return m_counts->extras; }

private:
    struct Counts {
        int list = 0, profiles = 0, extras = 0;
    };
    std::shared_ptr<Counts> m_counts;
    std::vector<QMetaObject::Connection> m_connections;
};

} // namespace kestrova::test
