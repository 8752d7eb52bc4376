#pragma once
// The jobs the main frame gives the fetch thread and the results the thread
// hands back. Records that cross the threads carry fixed-size, zero-terminated
// UTF-16 fields: longer texts are cut to the field's length.
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <variant>

namespace kestrova {

inline constexpr int kAuthorJobCapacity = 20;
// A recommended-best page gives at most this many entries per job.
inline constexpr int kBestEntryLimit = 50;

// Writes `text` into a zero-filled field, cut to N - 1 code units.
template <std::size_t N>
void SetField(char16_t (&field)[N], const QString &text)
{
    std::fill(std::begin(field), std::end(field), u'\0');
    const std::size_t n = std::min<std::size_t>(N - 1, std::size_t(text.size()));
    std::memcpy(field, text.utf16(), n * sizeof(char16_t));
}

// The text of a field, up to its first zero.
template <std::size_t N>
QString FieldText(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return QString::fromUtf16(field, qsizetype(n));
}

// Which articles of a board need their author read from the article page.
struct AuthorJob {
    qint32 count = 0;                      // article ids in use, 0..20
    char16_t boardId[20] = {};             // at most 19 characters
    qint32 articleIds[kAuthorJobCapacity] = {};
};

// One entry of a recommended-best page.
struct BestEntryRecord {
    qint32 articleId = 0;
    char16_t authorCode[32] = {}; // at most 31 characters
    char16_t boardId[8] = {};     // at most 7: the job's board id
};

// The author named by one article page.
struct AuthorCodeRecord {
    qint32 articleId = 0;
    char16_t boardId[20] = {};    // at most 19, from the AuthorJob
    char16_t authorCode[20] = {}; // at most 19
};

// The lines of a deny-list exchange block in a page's text; no value when the
// page carries no block. Runs on the fetch thread: it must keep no state.
using BlockLinesReader = std::function<std::optional<QStringList>(const QString &page)>;

// A followed deny list read again: the article page that carries it, read
// from the board server (whatever host the address names), and the reader of
// its block.
struct SubscriptionJob {
    QString articleUrl;
    BlockLinesReader readBlock;
};

// How a followed list's read ended.
enum class SubscriptionOutcome {
    Read,        // the page carries a block; `lines` are its lines
    NoBlock,     // the page came, without a block
    Unreachable, // no connection, refused, or the page broke off
    TimedOut,    // the fetch deadline (or the no-progress time-out) passed
    ServerError, // the server answered with an error status
    TooLarge,    // the page ran past kFollowedListByteCap
};

// A followed list's page is read this far and no further: a list of
// thousands of codes with the forum's page around it is far smaller, and the
// read (held in memory, then split) stays cheap whatever a server sends.
inline constexpr qint64 kFollowedListByteCap = 4 * 1024 * 1024;

struct FollowedListRead {
    QString articleUrl;
    QStringList lines; // as the block reader gave them; empty unless Read
    SubscriptionOutcome outcome = SubscriptionOutcome::Unreachable;
};

// A job as posted to the fetch thread: a board's recommended-best list (its
// board id), single article pages (an AuthorJob), or a followed deny list.
// The job carries its own copy of its data, so the frame may rewrite its
// records while the job waits or runs.
using FetchJob = std::variant<QString, AuthorJob, SubscriptionJob>;

// What a job hands back, in the order a job sends it: a best-list job sends
// BestBegin, BestEntry for each entry, BestEnd; an author job sends
// AuthorCode for each author found, then AuthorsDone.
enum class FetchResultKind { BestEntry, BestBegin, BestEnd, AuthorCode, AuthorsDone };

struct FetchResult {
    FetchResultKind kind = FetchResultKind::BestBegin;
    // BestEntryRecord, AuthorCodeRecord, or the board id of the other kinds.
    std::variant<QString, BestEntryRecord, AuthorCodeRecord> record;
};

} // namespace kestrova

Q_DECLARE_METATYPE(kestrova::FollowedListRead)
