#pragma once
// Takes expired entries and word filters off the deny list: once when
// started (the start-up) and then whenever the earliest expiry of either
// comes, on the owner's thread. It follows the stores' changes of the list
// and the extras itself; the owner hears how many left.
#include <QObject>
#include <QString>
#include <QTimer>

namespace kestrova {

class KestrovaStores;

class DenyListExpiry : public QObject {
    Q_OBJECT
public:
    explicit DenyListExpiry(KestrovaStores &stores, QObject *parent = nullptr);

    // Removes what has run out by now, then watches the next expiry.
    void Start();
    // Watches the earliest expiry as the list now stands.
    void Reschedule();
    // Nothing more is removed (the owner is closing).
    void Stop();
    bool isWatching() const { return m_timer.isActive(); }

signals:
    // How many entries left, when any did.
    void removed(int count);
    // How many entries and word filters left, when any did.
    void removedWithWords(int codes, int words);

private:
    void RemoveExpiredNow();

    KestrovaStores &m_stores;
    QTimer m_timer;
    bool m_started = false;
};

// The status bar's word for what expiry took off the list.
QString ExpiredStatusText(int codes, int words);

} // namespace kestrova
