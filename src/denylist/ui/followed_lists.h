#pragma once
// Followed deny lists from the reader's side: following or leaving the list an
// article carries, and taking in what the fetch thread read of each list.
#include <QString>

#include "net/fetch_records.h"

class QWidget;

namespace kestrova {

class KestrovaStores;

// "이 리스트 구독": follows the article at `articleUrl` when its page (`pageHtml`)
// carries a deny list; for a list followed already, asks and then leaves it
// (its codes that came from no other list leave the deny list).
void ToggleFollowList(QWidget *owner, KestrovaStores &stores, const QString &articleUrl, const QString &pageHtml);

// Why a read brought nothing, as the followed list's outcome; empty for a read.
QString FollowedListFailureText(SubscriptionOutcome outcome);

struct FollowedListTaken {
    QString statusText;        // for the status bar; empty when nothing changed
    bool needsConfirmation = false;
    int wouldAdd = 0;          // new codes held back for the question
};

// Takes one read into the deny list at time `now` (no question is asked here:
// the read arrives while the fetch thread waits). `confirmed`: the reader has
// agreed to a read that adds very many codes.
FollowedListTaken TakeFollowedListRead(KestrovaStores &stores, const FollowedListRead &read, qint64 now,
                                       bool confirmed = false);

// Asks whether a followed list may add `wouldAdd` codes to a list of `listSize`.
bool ConfirmLargeFollowedList(QWidget *owner, const QString &url, int wouldAdd, int listSize);

} // namespace kestrova
