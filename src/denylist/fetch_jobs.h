#pragma once
// The stores' side of the background fetching, kept free of widgets: posts
// the two job kinds, builds the author job from a board's article list, and
// applies every result to the stores. The main frame owns one beside its
// stores and wires the two hooks.
#include <QString>

#include <cstddef>
#include <functional>

#include "net/fetch_records.h"

namespace kestrova {

class KestrovaStores;

class FetchJobs {
public:
    explicit FetchJobs(KestrovaStores &stores);
    virtual ~FetchJobs() = default;

    // Hands a job to the fetch thread (CHttpThread::PostJob). Unset: jobs go nowhere.
    std::function<void(const FetchJob &job)> postJob;
    // MarkDeniedTitles(boardId) on the active tab's view; does nothing when no
    // tab is active. Unset: nothing is marked.
    std::function<void(const QString &boardId)> markDeniedTitles;

    void PostBestListJob(const QString &boardId);
    void BuildAuthorJob(const QString &boardId);
    void PostAuthorJob();
    void RemoveCachedAuthors(const QString &boardId);
    // Applies one result (see CHttpThread::ResultHandler).
    void OnFetchResult(const FetchResult &result);

    // The data of the last job of each kind posted; each job carries its own copy.
    const QString &bestJobBoardId() const { return m_bestJobBoardId; }
    const AuthorJob &authorJob() const { return m_authorJob; }

private:
    // After a best-list job of `boardId`: drops the records that job added
    // under a cut board id nothing can reach.
    void DropUnreachableAuthors(const QString &boardId);

    KestrovaStores &m_stores;
    QString m_bestJobBoardId;
    AuthorJob m_authorJob;
    // Size of the author cache when the running best-list job began.
    std::size_t m_bestJobCacheStart = 0;
};

} // namespace kestrova
