/*
 * Builds deny lists of any chosen size for the benchmarks. ScaleCode makes the codes, and
 * FillStores turns them into entries with hand removals and an optional import undo record.
 * SeedDataFiles writes such a store's three files. It reads a file-wide flag, so
 * SetSeedWithoutUndo must be called before it.
 */
#include "scale_lists.h"

#include <QDateTime>
#include <algorithm>

namespace kestrova::bench {
namespace {

// Now: the expiries a year away and the hand removals of a day ago hold
// while the bench runs.
const qint64 kNow = QDateTime::currentSecsSinceEpoch();
constexpr int kHandRemovals = 500;
constexpr int kLastImport = 6000;

} // namespace

QString ScaleCode(int i, QChar lead)
{
    // Writes i in base 62 into the last ten characters, with the least significant digit last, and
    // overwrites every 'a' of the fill; i = 63 gives "Qw0000000011".
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString code(12, QLatin1Char('a'));
    code[0] = lead;
    code[1] = QLatin1Char('w');
    for (int p = 11; p >= 2; --p) {
        code[p] = QLatin1Char(digits[i % 62]);
        i /= 62;
    }
    return code;
}

void FillStores(KestrovaStores &stores, int count, const QStringList &last, bool lastImport)
{
    // Own codes fill whatever the real authors leave: count 10000 with two last codes gives 9998
    // own ones, then the two at indexes 9998 and 9999.
    const int own = std::max(0, count - int(last.size()));
    std::vector<DenyListEntry> entries;
    entries.reserve(size_t(count + kHandRemovals));
    const auto entryOf = [](const QString &code, int i) {
        DenyListEntry entry(code, QStringLiteral("토론자%1").arg(i), kNow - 86400 - i);
        if (i % 10 == 0)
            entry.note = QStringLiteral("도배 계정 %1").arg(i);
        if (i % 20 == 0)
            entry.expiresAt = kNow + 365LL * 86400 + i;
        // Codes come in imports and followed lists of up to 6000, each from its article.
        const int batch = i / 6000;
        // Batch 0 (i below 6000) and every third batch after it are Subscription, the rest
        // Article; each batch has its own article id.
        entry.source = {batch % 3 ? DenySourceKind::Article : DenySourceKind::Subscription,
                        QStringLiteral("http://bbs.tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=%1").arg(100000 + batch)};
        return entry;
    };
    for (int i = 0; i < own; ++i)
        entries.push_back(entryOf(ScaleCode(i), i));
    for (int i = 0; i < int(last.size()); ++i)
        entries.push_back(entryOf(last[i], own + i));
    // Codes taken off by hand lately: added, then removed.
    const int removals = std::min(kHandRemovals, count);
    for (int i = 0; i < removals; ++i)
        entries.push_back(entryOf(ScaleCode(i, QLatin1Char('R')), i));
    // The clock is pinned to kNow while adding and removing, then released.
    stores.setClock([] { return kNow; });
    stores.AddDeniedEntries(std::move(entries));
    QStringList removed;
    for (int i = 0; i < removals; ++i)
        removed << ScaleCode(i, QLatin1Char('R'));
    for (const QString &code : std::as_const(removed))
        stores.RemoveDeniedByHand(code);
    stores.setClock({});
    if (!lastImport)
        return;
    // The last import added the list's last codes.
    ImportUndo undo;
    undo.takenAt = kNow - 3600;
    // The undo record covers at most half the list: count 1000 gives before = 500 and count 100000
    // gives 94000, and codes from that index of denyList() to its end become undo.added.
    const int before = std::max(0, count - std::min(kLastImport, count / 2));
    const std::deque<DenyListEntry> &list = stores.denyList();
    if (size_t(before) < list.size())
        undo.source = list[size_t(before)].source;
    for (size_t i = size_t(before); i < list.size(); ++i)
        undo.added << list[i].code;
    stores.SetLastImport(std::move(undo));
}

namespace {
bool g_withoutUndo = false;
}

void SetSeedWithoutUndo(bool without)
{
    g_withoutUndo = without;
}

bool SeedDataFiles(const QString &dir, int count, const QStringList &last)
{
    KestrovaStores stores;
    stores.setDataDirectory(dir);
    FillStores(stores, count, last, !g_withoutUndo);
    const bool list = stores.SaveDenyList();
    const bool profiles = stores.SaveProfiles();
    const bool extras = stores.SaveExtras();
    return list && profiles && extras;
}

QStringList NewCodes(int count, QChar lead)
{
    QStringList codes;
    codes.reserve(count);
    for (int i = 0; i < count; ++i)
        codes << ScaleCode(i, lead);
    return codes;
}

} // namespace kestrova::bench
