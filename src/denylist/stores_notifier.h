#pragma once
// The stores' announcements as Qt signals, one for each part of what they
// keep, so that each listener follows only the parts it shows or acts on:
// the saver all three, the expiry the list and its extras, the followed
// lists and the tags only the extras. A change that touches several parts
// announces each of them, in the order list, profiles, extras.
// Entry-level changes for views of the rows go to DenyListObserver.
#include <QFlags>
#include <QObject>
#include <QString>

namespace kestrova {

enum class StoresPart { List = 0x1, Profiles = 0x2, Extras = 0x4 };
Q_DECLARE_FLAGS(StoresParts, StoresPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(StoresParts)

class StoresNotifier : public QObject {
    Q_OBJECT
public:
    // Emits the signal of each part in `parts`.
    void announce(StoresParts parts)
    {
        if (parts.testFlag(StoresPart::List))
            emit listChanged();
        if (parts.testFlag(StoresPart::Profiles))
            emit profilesChanged();
        if (parts.testFlag(StoresPart::Extras))
            emit extrasChanged();
    }

signals:
    // Entries came or went: added, removed, cleared, expired, or brought
    // back by an undo ("kestrova.ini"; the entries' profiles and extras come
    // and go with them).
    void listChanged();
    // Profile names or their read times of entries that stay
    // ("KestrovaProfile.dat").
    void profilesChanged();
    // What only the side file holds: an entry's note, expiry or source, the
    // hand removals, the followed lists, the last import's undo, the word
    // filters and the author tags.
    void extrasChanged();
    // A profile page showed this author's name (a denied author's row shows it).
    void profileSeen(const QString &code, const QString &name, qint64 time);
};

} // namespace kestrova
