/*
 * Links the fetch thread's jobs and results to the stores. PostBestListJob posts a board's
 * best-list job. OnFetchResult clears that board's cached authors at BestBegin, caches each
 * BestEntry's author, and at BestEnd fills the articles' authors from the cache. Articles still
 * without an author get an author job built from the board's list. When none are left, or once
 * AuthorsDone arrives, markDeniedTitles runs for the board. m_bestJobCacheStart holds the cache
 * size at BestBegin, so DropUnreachableAuthors removes only what the running job added.
 */
#include "denylist/fetch_jobs.h"

#include <algorithm>

#include "denylist/kestrova_stores.h"

namespace kestrova {

FetchJobs::FetchJobs(KestrovaStores &stores) : m_stores(stores) {}

void FetchJobs::PostBestListJob(const QString &boardId)
{
    // The id is kept even when postJob is unset, so bestJobBoardId still reports the last request.
    m_bestJobBoardId = boardId;
    if (!postJob)
        return;
    postJob(FetchJob(m_bestJobBoardId));
}

void FetchJobs::BuildAuthorJob(const QString &boardId)
{
    // Count and ids are reset first, so an unknown board leaves an empty job rather than the
    // previous board's ids.
    m_authorJob.count = 0;
    std::fill(std::begin(m_authorJob.articleIds), std::end(m_authorJob.articleIds), 0);
    const BoardArticleList *board = m_stores.findBoard(boardId);
    if (!board)
        return; // the record's board id stays as it was
    SetField(m_authorJob.boardId, boardId);
    // Takes the articles with no author code, in board order, up to kAuthorJobCapacity. The rest
    // stay unknown for a later job.
    for (const BoardArticle &article : board->articles) {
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
    postJob(FetchJob(m_authorJob));
}

void FetchJobs::RemoveCachedAuthors(const QString &boardId)
{
    m_stores.RemoveCachedAuthors(boardId);
}

void FetchJobs::DropUnreachableAuthors(const QString &boardId)
{
    // Best entries carry the board id cut to their field: for a longer id the
    // records can match neither the board nor RemoveCachedAuthors, and would
    // pile up with every job (or stand in for a board named like the cut).
    BestEntryRecord probe;
    // Writing the id into the field and reading it back shows whether the field cut it. When it
    // did, only the records under the cut id from m_bestJobCacheStart onward are removed.
    SetField(probe.boardId, boardId);
    const QString cut = FieldText(probe.boardId);
    if (cut == boardId)
        return;
    m_stores.RemoveCachedAuthors(cut, m_bestJobCacheStart);
}

void FetchJobs::OnFetchResult(const FetchResult &result)
{
    switch (result.kind) {
    case FetchResultKind::BestEntry:
        if (const auto *entry = std::get_if<BestEntryRecord>(&result.record))
            m_stores.CacheAuthor(
                AuthorCacheRecord{FieldText(entry->boardId), entry->articleId, FieldText(entry->authorCode)});
        break;
    case FetchResultKind::BestBegin:
        if (const auto *boardId = std::get_if<QString>(&result.record)) {
            RemoveCachedAuthors(*boardId);
            // Measured after the board's old records are gone, so later sizes count only what this
            // job caches.
            m_bestJobCacheStart = m_stores.authorCache().size();
        }
        break;
    case FetchResultKind::BestEnd:
        if (const auto *boardId = std::get_if<QString>(&result.record)) {
            m_stores.FillAuthorsFromCache(*boardId);
            DropUnreachableAuthors(*boardId);
            // Runs after the cache fill and the drop, so only authors that are still missing start
            // an author job.
            if (m_stores.CountUnknownAuthors(*boardId) != 0) {
                BuildAuthorJob(*boardId);
                PostAuthorJob();
            } else if (markDeniedTitles) {
                markDeniedTitles(*boardId);
            }
        }
        break;
    case FetchResultKind::AuthorCode:
        if (const auto *found = std::get_if<AuthorCodeRecord>(&result.record))
            m_stores.SetArticleAuthor(FieldText(found->boardId), found->articleId, FieldText(found->authorCode));
        break;
    case FetchResultKind::AuthorsDone:
        if (const auto *boardId = std::get_if<QString>(&result.record); boardId && markDeniedTitles)
            markDeniedTitles(*boardId);
        break;
    }
}

} // namespace kestrova
