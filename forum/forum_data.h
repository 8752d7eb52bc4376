#pragma once
// The demo forum's content: authors, boards, articles and comments.
//
// Everything is generated once from a fixed seed (forum_data_generate.cpp), so
// every run of the server and every test sees the same forum. Tests ask this
// API what a page must show: who wrote an article, which articles stand on a
// list page, which authors the recommended-best list names.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolva {

struct Author {
    std::string code;   // 12 letters and digits: the "key=" value of the profile link
    std::string name;   // Korean profile name
    std::string joined; // "2019.04.02"
};

struct Comment {
    int author = 0;   // index into ForumData::authors()
    std::string text; // plain text; may hold '&', '"', '<', '>' and U+00A0 (escaped when
                      // written) and '\n' between lines (written as a line break)
    std::string time; // "2024.05.20 14:03"
    int quotes = -1;  // index of the earlier comment whose whole text this one quotes, or -1
};

// Articles that carry something the program reacts to.
enum class ArticleFeature {
    None,
    DenyList,         // a well-formed deny-list exchange block
    DenyListMessy,    // a block with a repeated code, an empty line and an over-long line
    DenyListReversed, // "KestrovaDenyListEnd" before "KestrovaDenyListStart", and a broadcast link
    DenyListPosted,   // a block as an editor writes it: "<br />" and a line feed after each
                      // line, blanks around a code, a line of words among the codes
    Broadcast,        // a link to the live site's player pop-up
    LongPreamble,     // the author's link stands behind a long notice (beyond kFetchByteLimit)
    ForgedEvents,     // a hostile post: its script dispatches load and pageshow events of its
                      // own, at a sandboxed frame that shows another author's profile, beside
                      // text that reads like a profile name; then it reloads the agree frame
};

struct Article {
    int id = 0;
    std::string boardId;
    int author = 0;                      // index into ForumData::authors()
    std::string topic;                   // what the article is about (used by its texts)
    std::string title;                   // plain text; may hold '&', '"', '<' and '>'
    std::vector<std::string> paragraphs; // plain text
    std::string time;                    // "2024.05.20 14:03"
    int views = 0;
    int agrees = 0;
    std::vector<Comment> comments;
    ArticleFeature feature = ArticleFeature::None;
    // The lines of the exchange block between the markers, as posted (DenyList*).
    std::vector<std::string> denyListLines;
};

struct Board {
    std::string id;
    std::string name;
    std::vector<Article> articles; // newest first
    std::vector<int> bestIds;      // the recommended-best list, newest first
    // A board too big to hold (the archive): `articles` stays empty and its
    // articles, numbered from drawnNewestId down without gaps, are drawn from
    // their numbers whenever a page shows them.
    int drawnCount = 0;
    int drawnNewestId = 0;
};

// One row of a list page: what the row shows of its article.
struct ListedArticle {
    int id = 0;
    int author = 0; // index into ForumData::authors()
    std::string title;
    std::string time; // "2024.05.20 14:03"
    int views = 0;
    int agrees = 0;
    size_t comments = 0;
};

// Fixed facts of the generated forum that tests and other components rely on.
namespace ids {
inline constexpr std::string_view kFreeBoard = "D003"; // "자유토론"
inline constexpr std::string_view kNewsBoard = "D001"; // "시사토론"
// A board whose id is longer than the seven characters a best-list record keeps.
inline constexpr std::string_view kLongIdBoard = "DEBATE2024";
inline constexpr int kFreeBoardFirstId = 100001;
inline constexpr int kFreeBoardArticles = 300;
inline constexpr int kFreeBoardBestCount = 64;

// Page 1 of D003 lists 100300 (newest) down to 100281.
inline constexpr int kQuoteReplyArticle = 100300;       // comments: a reply quoting another, a "<b>" comment
inline constexpr int kDenyListArticle = 100297;         // well-formed exchange block
inline constexpr int kDuplicateTitleFirst = 100296;     // same title as kDuplicateTitleSecond
inline constexpr int kBroadcastArticle = 100295;        // broadcast link
inline constexpr int kLessThanTitleArticle = 100294;    // title holds '<' and '>'
inline constexpr int kLongPreambleArticle = 100293;     // author link beyond kFetchByteLimit
inline constexpr int kDenyListMessyArticle = 100290;    // block with repeats, empty and long lines
inline constexpr int kGreaterThanTitleArticle = 100289; // title holds '>'
inline constexpr int kDenyListReversedArticle = 100288; // end marker first, plus a broadcast link
inline constexpr int kDuplicateTitleSecond = 100284;
inline constexpr int kAmpersandTitleArticle = 100291;   // title holds '&' and '"'
inline constexpr int kShortTitleArticle = 100292;       // title stands inside kDuplicateTitleFirst's
inline constexpr int kDenyListPostedArticle = 100283;   // DenyListPosted block
inline constexpr int kMultiLineCommentsArticle = 100282; // multi-line and entity comments
inline constexpr int kForgedEventsArticle = 100270;      // ForgedEvents post (page 2)
inline constexpr int kForgedEventsTarget = 45;           // the author whose profile it frames
// The last five comments of kMultiLineCommentsArticle, in this order: two
// lines, three lines, one holding '&', '"', '<', '>' and a no-break space, a
// reply quoting the last two lines of the three-line one ("> " before each),
// and a reply quoting the '&' comment whole. Their authors are the authors
// with these indices.
inline constexpr int kMultiLineCommentAuthors[] = {20, 21, 22, 23, 24};
inline constexpr int kManyCommentsArticle = 100281;     // 200 comments
inline constexpr int kManyComments = 200;
// Articles among the first ten of page 1 that the best list does not name,
// so their authors must be fetched one by one.
inline constexpr int kFirstTenNotInBest[] = {100298, 100295, 100293};

// The archive: tens of thousands of older debates, enough for a list page of
// many megabytes (about 400 bytes a row: pageSize=13000 gives some 5 MiB,
// pageSize=50000 about 19 MiB). Its titles repeat, as on any board that old;
// its articles are drawn from their numbers.
inline constexpr std::string_view kArchiveBoard = "D009"; // "지난 토론 모음"
inline constexpr int kArchiveFirstId = 400001;
inline constexpr int kArchiveArticles = 60000;

// How many bytes of an article page the program's background fetch reads.
inline constexpr int kFetchByteLimit = 23552;
// The broadcast the articles link to.
inline constexpr int kPlayerWidth = 400;
inline constexpr int kPlayerHeight = 300;
} // namespace ids

class ForumData {
public:
    static constexpr int kRowsPerPage = 20;    // a list page's rows unless the request names a pageSize
    static constexpr int kMaxPageSize = 50000; // a larger pageSize is cut to this

    // The one generated forum (built on first use; thread-safe).
    static const ForumData &instance();

    const std::vector<Author> &authors() const { return m_authors; }
    const std::vector<Board> &boards() const { return m_boards; }

    const Board *board(std::string_view id) const;
    // The articles held in memory; nothing for the archive's (see findArticle).
    const Article *article(std::string_view boardId, int articleId) const;
    // Any article, held or drawn; nothing when there is no such article.
    std::shared_ptr<const Article> findArticle(std::string_view boardId, int articleId) const;
    const Author *authorByCode(std::string_view code) const;
    const Author &authorOf(const Article &article) const { return m_authors.at(article.author); }
    // "Who wrote article N": its author's code, or empty when there is no such article.
    std::string authorCodeOf(std::string_view boardId, int articleId) const;

    // The board's held articles whose title contains `subject` (ASCII letters
    // compared without case; empty matches all), newest first.
    std::vector<const Article *> matching(const Board &board, std::string_view subject = {}) const;
    // The numbers of all the board's matching articles, held or drawn, newest first.
    std::vector<int> matchingIds(const Board &board, std::string_view subject = {}) const;
    // Pages of `pageSize` rows count from 1; a page number outside
    // 1..pageCount is clamped into it.
    int pageCount(const Board &board, std::string_view subject = {}, int pageSize = kRowsPerPage) const;
    int clampPage(const Board &board, int pageNo, std::string_view subject = {}, int pageSize = kRowsPerPage) const;
    // A page of held articles (of kRowsPerPage rows).
    std::vector<const Article *> pageRows(const Board &board, int pageNo, std::string_view subject = {}) const;
    // One list page of any board, held or drawn: its rows, its number
    // (clamped), how many pages and matching articles there are.
    struct ListPage {
        std::vector<ListedArticle> rows;
        int pageNo = 1;
        int pageCount = 1;
        size_t total = 0;
    };
    ListPage listPage(const Board &board, int pageNo, int pageSize = kRowsPerPage, std::string_view subject = {}) const;
    // The unfiltered list page that shows the article (1 when it is not on the board).
    int pageOf(const Board &board, int articleId, int pageSize = kRowsPerPage) const;
    // The author codes of the rows of a list page, in row order.
    std::vector<std::string> authorCodesOnPage(std::string_view boardId, int pageNo) const;
    // The recommended-best articles, in page order (held boards).
    std::vector<const Article *> bestArticles(const Board &board) const;
    // The recommended-best rows of any board, in page order.
    std::vector<ListedArticle> bestRows(const Board &board) const;
    // How many articles the author wrote on all boards.
    int articleCountOf(int author) const;

private:
    ForumData();
    void generate();
    void addShowcase(Board &d003);
    Board makeArchive() const;
    ListedArticle drawnRow(const Board &board, int articleId) const;
    std::string drawnTitle(const Board &board, int articleId) const;
    int drawnAuthor(int articleId) const;
    Article drawnArticle(const Board &board, int articleId) const;
    static ListedArticle RowOf(const Article &article);

    std::vector<Author> m_authors;
    std::vector<Board> m_boards;
};

} // namespace tolva
