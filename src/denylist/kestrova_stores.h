#pragma once
// The three stores the main frame owns: the deny list (persistent, in
// "kestrova.ini" and "KestrovaProfile.dat"), the author cache and the board
// article lists. Plain data and linear scans (the deny list's codes are also
// indexed, for IsDenied); everything runs on the user-interface thread. The lists are read through their accessors and
// changed only through the operations below.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace kestrova {

// Where a deny-list entry came from.
enum class DenySourceKind { Unknown, Typed, Toggled, Article, Subscription, File };

struct DenySource {
    DenySourceKind kind = DenySourceKind::Unknown;
    QString origin; // the article or subscription URL, or the file's path
    bool operator==(const DenySource &) const = default;
};

// The entry's code and profile are what "kestrova.ini" and
// "KestrovaProfile.dat" hold; the note, expiry and source live in the side
// file beside them (deny_extras.h), so the two old files keep their format.
struct DenyListEntry {
    DenyListEntry() = default;
    DenyListEntry(QString code_, QString profileName_, qint64 profileCheckedAt_)
        : code(std::move(code_)), profileName(std::move(profileName_)), profileCheckedAt(profileCheckedAt_)
    {
    }

    QString code;
    QString profileName;
    qint64 profileCheckedAt = 0; // seconds since 1970 UTC; 0 when never read
    QString note;
    qint64 expiresAt = 0; // seconds since 1970 UTC; 0: denied for good
    DenySource source;
};

// A code the reader took off the list by hand, and when.
struct HandRemoval {
    QString code;
    qint64 removedAt = 0;
    QString profileName; // as the entry had it
};

// A followed article carrying a deny list, and what its last read did.
struct DenySubscription {
    QString url;
    qint64 lastReadAt = 0;
    QString lastOutcome;
    QStringList codes; // the list's codes at its last read
};

// An entry the last import cleared when it replaced the list, with the
// place it had in the list then.
struct ClearedEntry {
    qsizetype position = 0;
    DenyListEntry entry;
};

// What the last import did, so that undoing it takes back that and nothing
// done since: the codes it added (with its source), the entries it cleared,
// the hand removals that its ticked codes ended.
struct ImportUndo {
    qint64 takenAt = 0;
    DenySource source;
    QStringList added;
    std::vector<ClearedEntry> cleared;
    std::vector<HandRemoval> liftedRemovals;
};

// What undoing the last import would do now.
struct ImportUndoCounts {
    int removing = 0;  // codes it added that leave
    int restoring = 0; // codes it cleared that come back
};

// A data file that could not be read or written, and why (the system's words).
struct DataFileProblem {
    QString path;
    QString reason;
};

// What the side file holds beside the entries' own extras.
struct DenyListExtras {
    std::vector<HandRemoval> handRemovals;
    std::vector<DenySubscription> subscriptions;
    std::optional<ImportUndo> lastImport;
};

// Seconds since 1970 UTC; the stores ask it for "now" (tests set their own).
using DenyClock = std::function<qint64()>;

struct AuthorCacheRecord {
    QString boardId;
    qint32 articleId = 0;
    QString authorCode;
};

struct BoardArticle {
    qint32 articleId = 0;
    QString authorCode; // empty while unknown
    QString title;
};

struct BoardArticleList {
    QString boardId;
    std::deque<BoardArticle> articles; // oldest first, at most kBoardArticleLimit
};

inline constexpr int kBoardArticleLimit = 20;

class KestrovaStores {
public:
    KestrovaStores();
    virtual ~KestrovaStores();

    // Deny list. Codes compare exactly (UTF-16, case-sensitive, no trimming);
    // the first match wins. An empty code is never denied.
    bool IsDenied(const QString &code) const;
    void AddDenied(const DenyListEntry &entry);
    void RemoveDenied(const QString &code);
    void ClearDenyList();
    void UpdateDeniedProfile(const QString &code, const QString &name, qint64 time);
    void MergeDeniedProfile(const DenyListEntry &record);

    // Removes the first entry with the code and remembers that the reader
    // did so, so imports and subscriptions do not bring it back unasked.
    void RemoveDeniedByHand(const QString &code);
    // The first entry with the code; nothing when there is none.
    void SetDeniedNote(const QString &code, const QString &note);
    void SetDeniedExpiry(const QString &code, qint64 expiresAt);
    // Drops the entries whose time ran out by `now`; returns how many.
    int RemoveExpired(qint64 now);
    // The earliest expiry of the list, or 0 when every entry is for good.
    qint64 NextExpiry() const;

    // Hand removals within the last 30 days (older ones are forgotten).
    const HandRemoval *FindHandRemoval(const QString &code, qint64 now) const;
    void SetDeniedSource(const QString &code, const DenySource &source);
    void SetSubscriptions(std::vector<DenySubscription> subscriptions);
    const DenyListExtras &extras() const { return m_extras; }

    // Undo of the last import, kept in the side file. Undoing removes the
    // codes it added that still carry its source (a code a followed list
    // carries becomes that list's instead), puts back the entries it cleared
    // that are not denied again and were not removed by hand since, at their
    // old places, and the hand removals it lifted; everything else stays.
    // False when there is none to undo.
    void SetLastImport(ImportUndo undo);
    ImportUndoCounts PreviewUndoLastImport() const;
    bool UndoLastImport(ImportUndoCounts *done = nullptr);

    // "Now" for the extras; the system's clock unless a test sets one.
    qint64 now() const;
    void setClock(DenyClock clock);

    // Files, in DataDirectory() unless setDataDirectory() chose another.
    // Loading appends (the deny list) or decorates (the profiles); a file that
    // is missing adds nothing. A file that is there but cannot be read adds
    // nothing either, is named in loadProblems() and is never written in
    // this run (nor are the other two when it is "kestrova.ini": the list in
    // memory is then not the reader's list). Saving replaces the file
    // atomically and returns false, leaving the file as it was and `error`
    // set to the reason, when it fails.
    void LoadDenyList();
    bool SaveDenyList(QString *error = nullptr);
    void LoadProfiles();
    bool SaveProfiles(QString *error = nullptr);
    // The side file "KestrovaDenyExtras.json": the entries' notes, expiries
    // and sources, hand removals, subscriptions, the last import's undo, and
    // the digest of the "kestrova.ini" it was written with. Loading
    // decorates the list as it stands (missing or broken: nothing). When the
    // list on disk is not the one the side file was written with (a crash
    // between the writes), every code stays, one the side file does not
    // describe keeps an unknown source (counted as typed: leaving a followed
    // list never removes it), the codes the side file knew that are gone are
    // held back like hand removals, and the undo record is dropped.
    void LoadExtras();
    bool SaveExtras(QString *error = nullptr);
    // The three files in the order a crash between them cannot hurt: the
    // list, its profiles, then the side file naming the list it belongs to;
    // nothing after a list that could not be written. What could not be
    // written; empty when everything was saved.
    std::vector<DataFileProblem> SaveFiles();
    // The files that were there at loading but could not be read.
    const std::vector<DataFileProblem> &loadProblems() const { return m_loadProblems; }
    QString extrasPath() const;
    QString denyListPath() const;  // .../kestrova.ini
    QString profilesPath() const;  // .../KestrovaProfile.dat
    void setDataDirectory(const QString &dir);

    // Author cache and board article lists.
    void CacheAuthor(const AuthorCacheRecord &record);
    // Drops the cache records of the board id (compared exactly), only those
    // from position `first` on when given.
    void RemoveCachedAuthors(const QString &boardId, std::size_t first = 0);
    void ClearAuthorCache();
    void ClearBoardArticles();
    QString FindCachedAuthor(const QString &boardId, qint32 articleId) const;
    void RememberBoardArticle(const QString &boardId, const BoardArticle &article);
    int CountUnknownAuthors(const QString &boardId) const;
    void FillAuthorsFromCache(const QString &boardId);
    void SetArticleAuthor(const QString &boardId, qint32 articleId, const QString &code);
    // The board's list, or null.
    BoardArticleList *findBoard(const QString &boardId);
    const BoardArticleList *findBoard(const QString &boardId) const;

    // Called after every change of the deny list (entries added, removed,
    // cleared, profiles updated), so the owner can save soon after.
    std::function<void()> onDenyListChanged;

    const std::deque<DenyListEntry> &denyList() const { return m_denyList; }
    const std::deque<AuthorCacheRecord> &authorCache() const { return m_authorCache; }
    const std::deque<BoardArticleList> &boardArticles() const { return m_boardArticles; }

private:
    void denyListChanged();

    // Sets the field of the first entry with the code; notifies when it changed.
    template <typename T>
    void setFirstEntryField(const QString &code, T DenyListEntry::*field, const T &value);

    // Copies a profile record into the first entry with its code; true when
    // that changed the entry.
    bool mergeProfile(const DenyListEntry &record);

    // The list's codes with how often each stands in it, for IsDenied: the
    // filters ask once per title and comment, against thousands of codes.
    void indexCode(const QString &code);
    void unindexCode(const QString &code);
    void reindexCodes();

    // True, with `error` set, when a file that could not be read at loading
    // keeps the file at `path` from being written.
    bool writeBlocked(const QString &path, QString *error) const;

    std::deque<DenyListEntry> m_denyList;
    QHash<QString, int> m_deniedCodes;
    std::deque<AuthorCacheRecord> m_authorCache;
    std::deque<BoardArticleList> m_boardArticles;
    DenyListExtras m_extras;
    DenyClock m_clock;
    QString m_dataDirectory;
    std::vector<DataFileProblem> m_loadProblems;
};

} // namespace kestrova
