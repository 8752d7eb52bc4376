#pragma once
// The stores' announcements as Qt signals, so any number of listeners (the
// saver, the expiry, the followed lists, the deny count) can follow them.
// Entry-level changes for views of the rows go to DenyListObserver.
#include <QObject>
#include <QString>

namespace kestrova {

class StoresNotifier : public QObject {
    Q_OBJECT
signals:
    // After every change of what the deny list's files hold: entries added,
    // removed or cleared, profiles updated, the side file's records changed.
    void denyListChanged();
    // A profile page showed this author's name (a denied author's row shows it).
    void profileSeen(const QString &code, const QString &name, qint64 time);
};

} // namespace kestrova
