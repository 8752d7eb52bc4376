#pragma once
// The deny list's machinery behind the main frame: the three stores, the
// fetch jobs and the fetch thread they go to, the expiry, the scheduler that
// reads the followed lists, and the saver with its timer, wired to each
// other here. It asks the reader nothing and shows nothing: what the window
// should tell comes out as signals.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

#include "denylist/deny_list_expiry.h"
#include "denylist/deny_list_saver.h"
#include "denylist/fetch_jobs.h"
#include "denylist/kestrova_stores.h"

namespace kestrova {

class CHttpThread;
class SubscriptionScheduler;
struct FollowedListRead;

class DenyListServices : public QObject {
    Q_OBJECT
public:
    explicit DenyListServices(QObject *parent = nullptr);
    // Stops the fetch thread if shutDown did not; a save being written is
    // waited for (the saver's own rule).
    ~DenyListServices() override;

    KestrovaStores &stores() { return m_stores; }
    FetchJobs &fetchJobs() { return m_fetchJobs; }
    DenyListSaver &saver() { return m_saver; }
    CHttpThread *fetchThread() const { return m_fetchThread; }

    // Starts loading the three files on a thread of their own (whatever uses
    // the list first waits for them); every change from now on is saved, and
    // the followed lists are kept in step with the stores' (the expiry follows
    // the stores by itself). Once loaded, expired
    // entries leave and the followed lists are read (when the fetch thread runs).
    void load();
    bool isLoaded() const { return m_loaded; }
    // Starts the fetch thread; each page it reads takes at most `deadline`.
    void startFetchThread(std::chrono::seconds deadline);
    // Takes a followed list's read the reader agreed to (largeFollowedListRead).
    void takeConfirmedFollowedListRead(const FollowedListRead &read);

    // The files hold the list as it stands (false while a save fails or a
    // file could not be read at start).
    bool isSaved() const { return m_saved; }

    // At exit: nothing more expires or is saved later; a save being written
    // is waited for and what changed since is written now (exitSaveFailed
    // when it could not be); then the fetch thread stops.
    void shutDown();

signals:
    // After every save (after a change, at exit): whether all files were written.
    void saved(bool ok);
    // A save failed and the reader has not been told since the last one
    // that went through (nor of files unreadable at start).
    void saveFailed(const std::vector<kestrova::DataFileProblem> &problems);
    // The save at exit failed.
    void exitSaveFailed(const std::vector<kestrova::DataFileProblem> &problems);
    // Files that could not be read at start; they are not written this run.
    void loadFailed(const std::vector<kestrova::DataFileProblem> &problems);
    // How many entries expiry took off the list, when any.
    void entriesExpired(int count);
    // A board's authors are known: its denied titles can be marked.
    void boardAuthorsKnown(const QString &boardId);
    // What a followed list's read did, for the status bar.
    void statusMessage(const QString &text);
    // A followed list's read would add `wouldAdd` codes, too many to take
    // unasked; sent after the fetch thread has been let go.
    void largeFollowedListRead(const kestrova::FollowedListRead &read, int wouldAdd);

private:
    void onLoaded();
    void startFollowedLists();
    void syncFollowedLists();
    void onFollowedListRead(const FollowedListRead &read);
    void scheduleSave();
    void onSaved(const std::vector<DataFileProblem> &problems);
    void noteSaveResult(const std::vector<DataFileProblem> &problems);
    void stopFetchThread();

    KestrovaStores m_stores;
    DenyListSaver m_saver{m_stores};
    FetchJobs m_fetchJobs{m_stores};
    DenyListExpiry m_expiry{m_stores};
    QTimer m_saveTimer;
    CHttpThread *m_fetchThread = nullptr;
    SubscriptionScheduler *m_followedLists = nullptr;
    bool m_loaded = false;
    bool m_shutDown = false;
    bool m_saved = true;
    bool m_problemTold = false; // the reader knows the files are not written
};

} // namespace kestrova
