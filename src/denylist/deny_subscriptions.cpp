/*
 * Keeps the followed deny lists in the stores' extras and moves codes into and out of the deny
 * list as lists are followed, dropped and read. Each function copies the subscriptions vector out
 * of stores.extras(), edits the copy and hands the whole vector back with SetSubscriptions. An
 * entry belongs to a list through a DenySource of kind Subscription whose origin is the list's
 * URL. Unfollow hands codes that another list still carries over to that list, and
 * ApplySubscriptionRead checks a read's lines against the deny list and the hand removals.
 */
#include "deny_subscriptions.h"

#include "deny_list_block.h"
#include "import_plan.h"

#include <QSet>
#include <algorithm>

namespace kestrova {
namespace {

// Unfollow finds a list's entries with DenySource's operator==, so both the kind and the URL must
// match.
DenySource SubscriptionSource(const QString &url)
{
    return {DenySourceKind::Subscription, url};
}

} // namespace

const DenySubscription *FindSubscription(const KestrovaStores &stores, const QString &url)
{
    for (const DenySubscription &s : stores.extras().subscriptions)
        if (s.url == url)
            return &s;
    return nullptr;
}

bool Follow(KestrovaStores &stores, const QString &url)
{
    // An empty URL, or one already followed, changes nothing. A new subscription starts with no
    // read time, outcome or codes.
    if (url.isEmpty() || FindSubscription(stores, url))
        return false;
    std::vector<DenySubscription> subscriptions = stores.extras().subscriptions;
    DenySubscription s;
    s.url = url;
    subscriptions.push_back(std::move(s));
    stores.SetSubscriptions(std::move(subscriptions));
    return true;
}

int Unfollow(KestrovaStores &stores, const QString &url)
{
    if (!FindSubscription(stores, url))
        return -1;
    std::vector<DenySubscription> others = stores.extras().subscriptions;
    std::erase_if(others, [&](const DenySubscription &s) { return s.url == url; });

    // Each code of the other lists with the first list that carries it.
    QHash<QString, QString> carriedBy;
    // Walks the lists in order, so the earliest list carrying a code claims it. If lists B and C
    // both carry "x", "x" becomes B's.
    for (const DenySubscription &s : others)
        for (const QString &code : s.codes)
            if (!carriedBy.contains(code))
                carriedBy.insert(code, s.url);
    QStringList ours;
    for (const DenyListEntry &entry : stores.denyList())
        if (entry.source == SubscriptionSource(url))
            ours << entry.code;
    // This uses the other lists' codes from their last read. For example, with 5 entries of ours,
    // 2 of them carried elsewhere: those 2 get a new source, 3 leave, and the call returns 3.
    QStringList leaving;
    for (const QString &code : std::as_const(ours)) {
        const auto other = carriedBy.constFind(code);
        if (other != carriedBy.cend())
            stores.SetDeniedSource(code, SubscriptionSource(*other));
        else
            leaving << code;
    }
    stores.RemoveDeniedCodes(leaving);
    stores.SetSubscriptions(std::move(others));
    return int(leaving.size());
}

SubscriptionRead ApplySubscriptionRead(KestrovaStores &stores, const QString &url, const QStringList &lines,
                                       qint64 now, const QString &failure, bool confirmed)
{
    SubscriptionRead read;
    if (!FindSubscription(stores, url))
        return read;
    std::vector<DenySubscription> subscriptions = stores.extras().subscriptions;
    // Only the followed URL's subscription is updated. A null `codes` keeps the codes of the
    // previous read, so a failed or held-back read does not change what Unfollow of another list
    // sees.
    const auto record = [&](const QString &outcome, const QStringList *codes) {
        for (DenySubscription &s : subscriptions) {
            if (s.url != url)
                continue;
            s.lastReadAt = now;
            s.lastOutcome = outcome;
            if (codes)
                s.codes = *codes;
        }
        stores.SetSubscriptions(subscriptions);
    };
    if (!failure.isEmpty()) {
        record(failure, nullptr);
        return read;
    }

    QStringList codes;
    QStringList toAdd;
    QSet<QString> seen;
    // A non-code line counts as skipped each time it appears, while a repeated valid code is
    // dropped silently. Every valid code goes into `codes`, even one that is already denied or
    // held back.
    for (const QString &line : lines) {
        if (!IsPossibleAuthorCode(line)) {
            ++read.skipped;
            continue;
        }
        if (seen.contains(line))
            continue;
        seen.insert(line);
        codes << line;
        if (stores.IsDenied(line))
            continue;
        if (stores.FindHandRemoval(line, now)) {
            ++read.heldBack;
            continue;
        }
        toAdd << line;
    }
    const int before = int(stores.denyList().size());
    read.wouldAdd = int(toAdd.size());
    // This is the rule IsLargeImport applies, measured against the list's current size. With 100
    // entries and 150 new codes, the read is held back. With an empty list, 400 new codes go in,
    // and 501 are held back at any size. `wouldAdd` is set first so the caller can show the count.
    if (!confirmed && (toAdd.size() > kLargeImportCodes || (before > 0 && toAdd.size() > before))) {
        read.needsConfirmation = true;
        // The outcome is the confirmation text, the number of new codes and the list's size. A
        // null `codes` leaves the recorded codes as they were.
        record(QStringLiteral("%1: 새 코드 %2개 (지금 %3개)")
                   .arg(QString::fromUtf8(kSubscriptionNeedsConfirmation))
                   .arg(toAdd.size())
                   .arg(before),
               nullptr);
        return read;
    }
    std::vector<DenyListEntry> adding;
    adding.reserve(size_t(toAdd.size()));
    for (const QString &code : std::as_const(toAdd)) {
        DenyListEntry entry;
        entry.code = code;
        entry.source = SubscriptionSource(url);
        adding.push_back(std::move(entry));
    }
    read.added = int(adding.size());
    stores.AddDeniedEntries(std::move(adding));
    QString outcome = read.added > 0 ? QStringLiteral("새 코드 %1개 추가").arg(read.added) : QStringLiteral("변경 없음");
    if (read.heldBack > 0)
        outcome += QStringLiteral(", 직접 뺀 코드 %1개 제외").arg(read.heldBack);
    // Only a read that was applied records its deduplicated valid codes.
    record(outcome, &codes);
    return read;
}

} // namespace kestrova
