// The archive board: sixty thousand older debates drawn from their numbers.
//
// Nothing of an archive article is stored. Its number seeds a random source;
// the same number always gives the same author, title, time and counts (the
// row of a list page), then the same paragraphs and comments (its page).
// Titles come from the same pools as the other boards', with a head now and
// then ("[펌] "), and repeat, as on any board this old.
#include <algorithm>

#include "content_generator.h"
#include "forum_data.h"
#include "text_pools.h"

namespace tolva {
namespace {

using content::Rng;

constexpr uint64_t kArchiveSeed = 0xA4C417E2016ull;
// The newest archive article is two days older than the free-debate board's
// first; each older one some 70 minutes before the next.
constexpr long kNewestMinute = -2 * 1440;
constexpr long kMinutesApart = 67;

Rng RngOf(int articleId)
{
    Rng mix(kArchiveSeed ^ static_cast<uint64_t>(articleId));
    return Rng(mix.next());
}

struct DrawnHead {
    ListedArticle row;
    std::string_view topic;
    long minute = 0;
};

// The row of an archive article, drawn from its random source in a fixed
// order: the author first (so that drawnAuthor reads only that), the title
// (all a search reads), then the rest.
DrawnHead DrawHead(Rng &rng, const Board &board, int articleId, int authorCount, bool titleOnly = false)
{
    DrawnHead head;
    ListedArticle &row = head.row;
    row.id = articleId;
    row.author = rng.below(authorCount);
    head.topic = rng.pick(pools::kTopics);
    const std::string_view form = rng.pick(pools::kTitleForms);
    row.title = std::string(rng.pick(pools::kArchiveTitleHeads)) + content::FillTopic(form, head.topic);
    if (titleOnly)
        return head;
    head.minute = kNewestMinute - static_cast<long>(board.drawnNewestId - articleId) * kMinutesApart - rng.below(60);
    row.time = content::FormatTime(head.minute);
    row.views = rng.between(20, 9999);
    const int plain = rng.between(0, 49);
    const int best = rng.between(50, 300);
    const bool isBest = std::find(board.bestIds.begin(), board.bestIds.end(), articleId) != board.bestIds.end();
    row.agrees = isBest ? best : plain;
    row.comments = rng.chance(15) ? 0 : static_cast<size_t>(rng.between(1, 8));
    return head;
}

} // namespace

Board ForumData::makeArchive() const
{
    Board archive;
    archive.id = ids::kArchiveBoard;
    archive.name = "지난 토론 모음";
    archive.drawnCount = ids::kArchiveArticles;
    archive.drawnNewestId = ids::kArchiveFirstId + ids::kArchiveArticles - 1;
    Rng rng(kArchiveSeed);
    std::vector<int> best;
    while (best.size() < 30) {
        const int id = rng.between(ids::kArchiveFirstId, archive.drawnNewestId);
        if (std::find(best.begin(), best.end(), id) == best.end())
            best.push_back(id);
    }
    std::sort(best.rbegin(), best.rend());
    archive.bestIds = best;
    return archive;
}

std::string ForumData::drawnTitle(const Board &board, int articleId) const
{
    Rng rng = RngOf(articleId);
    return DrawHead(rng, board, articleId, static_cast<int>(m_authors.size()), true).row.title;
}

int ForumData::drawnAuthor(int articleId) const
{
    Rng rng = RngOf(articleId);
    return rng.below(static_cast<int>(m_authors.size()));
}

ListedArticle ForumData::drawnRow(const Board &board, int articleId) const
{
    Rng rng = RngOf(articleId);
    return DrawHead(rng, board, articleId, static_cast<int>(m_authors.size())).row;
}

Article ForumData::drawnArticle(const Board &board, int articleId) const
{
    Rng rng = RngOf(articleId);
    const int authorCount = static_cast<int>(m_authors.size());
    const DrawnHead head = DrawHead(rng, board, articleId, authorCount);
    const ListedArticle &row = head.row;
    Article a;
    a.id = row.id;
    a.boardId = board.id;
    a.author = row.author;
    a.topic = std::string(head.topic);
    a.title = row.title;
    a.time = row.time;
    a.views = row.views;
    a.agrees = row.agrees;
    content::Generator gen(rng);
    a.paragraphs = gen.makeParagraphs(a.topic);
    gen.setPostedMinute(a.id, head.minute);
    gen.fillComments(a, static_cast<int>(row.comments), authorCount);
    a.comments.resize(row.comments); // the row counts them: no quoting reply on top
    return a;
}

} // namespace tolva
