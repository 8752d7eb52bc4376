#pragma once
// The deny list's three files saved off the stores' thread, so that a list of
// a hundred thousand codes costs the window nothing when it changes: the
// stores give a snapshot on their thread (cheap: the copy shares the
// strings), a thread of its own writes it in the files' order, and what was
// written is noted back on the stores' thread. One save at a time, in the
// order asked: a save asked while one is being written follows it, with what
// the stores hold then.
#include "denylist/kestrova_stores.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace kestrova {

class DenyListSaver : public QObject {
    Q_OBJECT
public:
    explicit DenyListSaver(KestrovaStores &stores, QObject *parent = nullptr);
    // Waits for a save being written.
    ~DenyListSaver() override;

    // Saves what the stores hold now, in the background; `saved` tells how it went.
    void save();
    bool isSaving() const { return m_running != nullptr; }
    // At exit: waits for a save being written, then saves what is left here
    // and now. What could not be written; empty when everything was saved.
    std::vector<DataFileProblem> saveAndWait();

    // Runs on the writing thread before each background save writes its
    // files (tests hold a save there).
    std::function<void()> beforeWriting;

signals:
    // After each background save, on the stores' thread; empty: all written.
    void saved(const std::vector<DataFileProblem> &problems);

private:
    struct Job;
    void start();
    void finished(const std::shared_ptr<Job> &job);

    KestrovaStores &m_stores;
    std::shared_ptr<Job> m_running;
    bool m_again = false; // asked while one was being written
};

} // namespace kestrova
