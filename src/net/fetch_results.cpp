/*
 * Receives the fetch thread's results in the frame and keeps the stores' author cache in step with
 * them. A best-list job's results arrive as a begin, entries and an end: the begin clears the
 * board's cached authors, the entries append to the cache, and the end fills authors from it and
 * then either posts an author job for the articles still unknown or marks denied titles. Author
 * results set each article's author, then mark titles.
 */
#include "fetch_results.h"

#include <algorithm>

#include "denylist/kestrova_stores.h"

namespace kestrova {

FetchJobs::FetchJobs(KestrovaStores &stores) : m_stores(stores) {}

void FetchJobs::PostBestListJob(const QString &boardId)
{
    // The board id is remembered even when no postJob is set.
    m_bestJobBoardId = boardId;
    if (!postJob)
        return;
    FetchJob job;
    job.kind = JOB_BEST_LIST;
    job.boardId = m_bestJobBoardId;
    postJob(job);
}

void FetchJobs::BuildAuthorJob(const QString &boardId)
{
    // The ids are reset first, so a job built for a board the stores don't have goes out with
    // count 0.
    m_authorJob.count = 0;
    std::fill(std::begin(m_authorJob.articleIds), std::end(m_authorJob.articleIds), 0);
    const BoardArticleList *board = m_stores.findBoard(boardId);
    if (!board)
        return; // the record's board id stays as it was
    SetField(m_authorJob.boardId, boardId);
    for (const BoardArticle &article : board->articles) {
        // At most 20 articles go into one job; further unknown authors wait for a later job.
        if (m_authorJob.count >= kAuthorJobCapacity)
            break;
        if (article.authorCode.isEmpty())
            m_authorJob.articleIds[m_authorJob.count++] = article.articleId;
    }
}

void FetchJobs::PostAuthorJob()
{
    if (!postJob)
        return;
    FetchJob job;
    job.kind = JOB_AUTHOR_CODES;
    job.authorJob = m_authorJob;
    postJob(job);
}

void FetchJobs::RemoveCachedAuthors(const QString &boardId)
{
    auto &cache = m_stores.m_authorCache;
    cache.erase(std::remove_if(cache.begin(), cache.end(),
                               [&](const AuthorCacheRecord &r) { return r.boardId == boardId; }),
                cache.end());
}

void FetchJobs::DropUnreachableAuthors(const QString &boardId)
{
    // Best entries carry the board id cut to their field: for a longer id the
    // records can match neither the board nor RemoveCachedAuthors, and would
    // pile up with every job (or stand in for a board named like the cut).
    BestEntryRecord probe;
    SetField(probe.boardId, boardId);
    const QString cut = FieldText(probe.boardId);
    if (cut == boardId)
        return;
    auto &cache = m_stores.m_authorCache;
    // Only records added since this job's begin are erased; the start is clamped in case the cache
    // has shrunk. Example: the board id "forum_talk" (10 units) is cut to "forum_t" in the 8-unit
    // field, so this job's entries under "forum_t" are removed.
    const auto from = cache.begin() + qsizetype(std::min(m_bestJobCacheStart, cache.size()));
    cache.erase(std::remove_if(from, cache.end(), [&](const AuthorCacheRecord &r) { return r.boardId == cut; }),
                cache.end());
}

int FetchJobs::OnFetchResult(int kind, const void *data)
{
    // A result without data is ignored; the return value is 1 in every case.
    if (!data)
        return 1;
    switch (kind) {
    case RESULT_BEST_ENTRY: {
        const auto &entry = *static_cast<const BestEntryRecord *>(data);
        m_stores.m_authorCache.push_back(
            AuthorCacheRecord{FieldText(entry.boardId), entry.articleId, FieldText(entry.authorCode)});
        break;
    }
    case RESULT_BEST_BEGIN:
        RemoveCachedAuthors(*static_cast<const QString *>(data));
        // Marks where this job's entries begin in the cache, for DropUnreachableAuthors.
        m_bestJobCacheStart = m_stores.m_authorCache.size();
        break;
    case RESULT_BEST_END: {
        const QString boardId = *static_cast<const QString *>(data);
        m_stores.FillAuthorsFromCache(boardId);
        DropUnreachableAuthors(boardId);
        // Authors still unknown after the cache fill are read from the article pages, and titles
        // are marked once that job reports done.
        if (m_stores.CountUnknownAuthors(boardId) != 0) {
            BuildAuthorJob(boardId);
            PostAuthorJob();
        } else if (markDeniedTitles) {
            markDeniedTitles(boardId);
        }
        break;
    }
    case RESULT_AUTHOR_CODE: {
        const auto &found = *static_cast<const AuthorCodeRecord *>(data);
        m_stores.SetArticleAuthor(FieldText(found.boardId), found.articleId, FieldText(found.authorCode));
        break;
    }
    case RESULT_AUTHORS_DONE:
        if (markDeniedTitles)
            markDeniedTitles(*static_cast<const QString *>(data));
        break;
    default:
        break;
    }
    return 1;
}

} // namespace kestrova
