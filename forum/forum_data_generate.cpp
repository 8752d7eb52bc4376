// Builds the demo forum's content from a fixed seed.
//
// Generated titles of one board are distinct, and so are the generated
// comments of one article; the showcase articles of the free-debate board then
// carry what real posts carry: equal titles, a short title standing inside a
// longer one above it, titles with '&', quotes and angle brackets, comments of
// several lines and with character references, quotes of them in replies, an
// exchange block as an editor writes it. The first ten articles of the
// free-debate board are mostly named by its recommended-best list, a few are not.
#include <algorithm>
#include <set>

#include "content_generator.h"
#include "forum_data.h"
#include "text_pools.h"

namespace tolva {
namespace {

using content::BoardPlan;
using content::Generator;
using content::Rng;

std::vector<int> pickBest(Rng &rng, const Board &board, std::vector<int> fixed, int count, int lowestId, int highestId)
{
    std::set<int> chosen(fixed.begin(), fixed.end());
    std::set<int> featured;
    for (const Article &a : board.articles) {
        if (a.feature != ArticleFeature::None)
            featured.insert(a.id);
    }
    while (static_cast<int>(chosen.size()) < count) {
        const int id = rng.between(lowestId, highestId);
        if (!featured.count(id))
            chosen.insert(id);
    }
    return {chosen.rbegin(), chosen.rend()};
}

} // namespace

void ForumData::generate()
{
    Rng rng(0x7015A2024ull);
    Generator gen(rng);
    m_authors = gen.makeAuthors(48);
    const int authorCount = static_cast<int>(m_authors.size());

    using F = ArticleFeature;
    BoardPlan free{ids::kFreeBoard, "자유토론", ids::kFreeBoardFirstId, ids::kFreeBoardArticles,
                   ids::kFreeBoardBestCount, 0, {}};
    free.specials = {
        {ids::kDenyListArticle, {"Kestrova 차단 리스트 공유합니다", F::DenyList}},
        {ids::kDuplicateTitleFirst, {"오늘의 토론 주제를 제안합니다", F::None}},
        {ids::kBroadcastArticle, {"Kestrova 방송보기: 오늘 밤 공개 토론 생중계", F::Broadcast}},
        {ids::kLessThanTitleArticle, {"<속보> 최저임금 결정 과정 공개", F::None}},
        {ids::kLongPreambleArticle, {"", F::LongPreamble}},
        {ids::kDenyListMessyArticle, {"[Kestrova 차단 리스트] 중복과 빈 줄이 섞인 목록", F::DenyListMessy}},
        {ids::kGreaterThanTitleArticle, {"찬성 > 반대라는 여론조사의 함정", F::None}},
        {ids::kDenyListReversedArticle, {"Kestrova 차단 리스트 형식 묻습니다", F::DenyListReversed}},
        {ids::kDuplicateTitleSecond, {"오늘의 토론 주제를 제안합니다", F::None}},
    };
    const BoardPlan news{ids::kNewsBoard, "시사토론", 200001, 60, 20, 20000, {}};
    const BoardPlan longId{ids::kLongIdBoard, "2024 대선토론", 300001, 30, 12, 90000, {}};

    m_boards.push_back(gen.makeBoard(free, authorCount));
    m_boards.push_back(gen.makeBoard(news, authorCount));
    m_boards.push_back(gen.makeBoard(longId, authorCount));

    // The free board's showcase articles.
    Board &d003 = m_boards[0];
    auto at = [&](int id) -> Article & {
        return d003.articles[static_cast<size_t>(d003.articles.front().id - id)];
    };
    {
        Article &a = at(ids::kQuoteReplyArticle);
        gen.fillComments(a, 5, authorCount);
        a.comments.resize(5); // drop a random quote so the fixed layout below holds
        gen.addComment(a, std::string(pools::kAngleComment), authorCount);
        gen.addQuoteReply(a, 1, authorCount);
        gen.addComment(a, std::string(pools::kGreaterComment), authorCount);
    }
    {
        Article &a = at(ids::kManyCommentsArticle);
        gen.fillComments(a, ids::kManyComments, authorCount);
        a.comments.resize(ids::kManyComments);
    }
    // The exchange blocks name authors of the first list page, so that taking
    // one over visibly greys titles there.
    std::vector<std::string> firstPageCodes;
    for (int id : {100299, 100292, 100286, 100283, 100300, 100287}) {
        const std::string &code = m_authors[static_cast<size_t>(at(id).author)].code;
        if (std::find(firstPageCodes.begin(), firstPageCodes.end(), code) == firstPageCodes.end())
            firstPageCodes.push_back(code);
    }
    if (firstPageCodes.size() > 4)
        firstPageCodes.resize(4);
    at(ids::kDenyListArticle).denyListLines = firstPageCodes;
    const std::string &x = m_authors[static_cast<size_t>(at(ids::kQuoteReplyArticle).author)].code;
    at(ids::kDenyListMessyArticle).denyListLines = {x, m_authors[30].code, x, "", "TooLongCode12345678",
                                                    m_authors[33].code};
    at(ids::kDenyListReversedArticle).denyListLines = {m_authors[40].code, m_authors[41].code};

    std::vector<int> firstTenInBest;
    for (int id = ids::kQuoteReplyArticle; id > ids::kQuoteReplyArticle - 10; --id) {
        if (std::find(std::begin(ids::kFirstTenNotInBest), std::end(ids::kFirstTenNotInBest), id)
            == std::end(ids::kFirstTenNotInBest))
            firstTenInBest.push_back(id);
    }
    d003.bestIds = pickBest(rng, d003, firstTenInBest, free.bestCount, free.firstId,
                            free.firstId + free.count - 1 - ForumData::kRowsPerPage);
    m_boards[1].bestIds = pickBest(rng, m_boards[1], {}, news.bestCount, news.firstId, news.firstId + news.count - 1);
    m_boards[2].bestIds =
        pickBest(rng, m_boards[2], {}, longId.bestCount, longId.firstId, longId.firstId + longId.count - 1);
    for (Board &b : m_boards) {
        for (int id : b.bestIds)
            b.articles[static_cast<size_t>(b.articles.front().id - id)].agrees = rng.between(50, 300);
    }
    addShowcase(d003);
    m_boards.push_back(makeArchive());
}

// Showcase content set after everything random is drawn, so that it changes
// nothing else of the forum.
void ForumData::addShowcase(Board &d003)
{
    auto at = [&](int id) -> Article & {
        return d003.articles[static_cast<size_t>(d003.articles.front().id - id)];
    };
    at(ids::kAmpersandTitleArticle).title = "R&D 예산 \"삭감\" 논란, 어떻게 보십니까?";
    at(ids::kForgedEventsArticle).feature = ArticleFeature::ForgedEvents;
    at(ids::kShortTitleArticle).title = "오늘의 토론";
    {
        Article &a = at(ids::kDenyListPostedArticle);
        a.feature = ArticleFeature::DenyListPosted;
        a.denyListLines = {" " + m_authors[25].code, m_authors[26].code + "  ", "아래는 제가 직접 확인한 아이디입니다",
                           m_authors[27].code};
    }
    {
        Article &a = at(ids::kMultiLineCommentsArticle);
        const int *who = ids::kMultiLineCommentAuthors;
        const std::string twoLines = "통계청 자료를 다시 찾아보니\n생각보다 격차가 크더군요.";
        const std::string threeLines = "세 가지만 짚겠습니다.\n첫째, 재원이 불분명합니다.\n둘째, 시행 시기가 너무 이릅니다.";
        const std::string entities = "R&D 예산은 \"줄이면 안 된다\"는 쪽입니다.\u00a0<단, 효율화는 필요>";
        const std::string quoteOfThree = "> 첫째, 재원이 불분명합니다.\n> 둘째, 시행 시기가 너무 이릅니다.\n재원은 지난주에 이미 발표됐습니다.";
        const std::string quoteOfEntities = "앞 댓글에서 " + entities + " 라고 하셨는데 저도 같은 생각입니다.";
        std::string time = a.comments.empty() ? a.time : a.comments.back().time;
        const int base = static_cast<int>(a.comments.size());
        const std::pair<std::string, int> added[] = {
            {twoLines, -1}, {threeLines, -1}, {entities, -1}, {quoteOfThree, -1}, {quoteOfEntities, base + 2}};
        int n = 0;
        for (const auto &[text, quotes] : added) {
            Comment c;
            c.author = who[n++];
            c.text = text;
            c.time = time; // the showcase comments are written in the same minute
            c.quotes = quotes;
            a.comments.push_back(std::move(c));
        }
    }
}

} // namespace tolva
