#pragma once
// Followed deny lists: articles carrying an exchange block that the program
// reads again now and then. Each read adds the list's new codes with the
// subscription as their source, never a code the reader removed by hand
// within 30 days, and holds back a read that would add a great many codes
// until the reader confirms it. Pure logic over the stores; the reading
// itself (on the fetch thread) is the caller's.
#include "denylist/kestrova_stores.h"

#include <QString>
#include <QStringList>

namespace kestrova {

// The outcome recorded for a read held back for the reader to confirm.
inline constexpr char kSubscriptionNeedsConfirmation[] = "확인 필요";

const DenySubscription *FindSubscription(const KestrovaStores &stores, const QString &url);

// Starts following the article; false when it is followed already.
bool Follow(KestrovaStores &stores, const QString &url);

// Stops following. The codes whose source is this list leave the deny list,
// unless another followed list carries them (they are then that list's); the
// codes typed, toggled or imported otherwise stay. Returns how many left;
// -1 when the article was not followed.
int Unfollow(KestrovaStores &stores, const QString &url);

struct SubscriptionRead {
    int added = 0;              // codes added to the deny list
    int heldBack = 0;           // new codes left out: removed by hand within 30 days
    int skipped = 0;            // lines that cannot be codes
    bool needsConfirmation = false; // nothing added: too many (see IsLargeImport)
    int wouldAdd = 0;               // the new codes the read offered
};

// Applies one read of the followed article at `url` at time `now`.
// `lines`: the block's lines (DenyListBlockLines) as read. `failure`: empty
// when the article was read; otherwise a short text saying why not, which is
// recorded as the outcome with nothing else changed. A read that would add
// more than 500 codes, or more than double a non-empty list, adds nothing
// and records "확인 필요 ..." unless `confirmed`. The subscription's last read
// time, outcome and codes are recorded; an article not followed is ignored.
SubscriptionRead ApplySubscriptionRead(KestrovaStores &stores, const QString &url, const QStringList &lines,
                                       qint64 now, const QString &failure = QString(), bool confirmed = false);

} // namespace kestrova
