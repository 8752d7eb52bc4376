#pragma once
// The three stores the main frame owns: the deny list (persistent, in
// "kestrova.ini" and "KestrovaProfile.dat"), the author cache and the board
// article lists. Plain data; the deny list is indexed by code and by expiry
// and its hand removals by code, so that its lookups do not grow with it
// (readers keep tens of thousands of codes). Everything runs on the
// user-interface thread. The lists are read through their accessors and
// changed only through the operations below.
#include "denylist/deny_list_index.h"
#include "denylist/deny_records.h"
#include "denylist/stores_notifier.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QObject;
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrova {

// A change of the deny list as a view that shows it row by row needs it.
struct DenyListChange {
    enum class Kind {
        Appended, // `count` entries at the end, from position `first`
        Removed,  // the entries at `removed` (their positions before, ascending)
        Changed,  // the `count` entries from `first` have new values
        Reset,    // anything else: read the list anew
    };
    Kind kind = Kind::Reset;
    qsizetype first = 0;
    qsizetype count = 0;
    std::vector<qsizetype> removed;
};

// Told before and after every change of the deny list's entries.
class DenyListObserver {
public:
    virtual void denyListAboutToChange(const DenyListChange &change) = 0;
    virtual void denyListChanged(const DenyListChange &change) = 0;

protected:
    ~DenyListObserver() = default;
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
    // Appends all of them, as AddDenied one by one, with one notification.
    void AddDeniedEntries(std::vector<DenyListEntry> entries);
    void RemoveDenied(const QString &code);
    // As RemoveDenied for each code in turn (a code given twice removes its
    // first two entries), in one pass and with one notification.
    void RemoveDeniedCodes(const QStringList &codes);
    void ClearDenyList();
    void UpdateDeniedProfile(const QString &code, const QString &name, qint64 time);
    void MergeDeniedProfile(const DenyListEntry &record);
    // The first entry with exactly this code, or null.
    const DenyListEntry *FindDenied(const QString &code) const;
    // Its position in the list, or -1.
    qsizetype FindDeniedPosition(const QString &code) const
    {
        settle();
        return m_index.firstPosition(code);
    }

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
    const DenyListExtras &extras() const
    {
        settle();
        return m_extras;
    }
    // The word filters. While the rest loads they answer as soon as the side
    // file is read: a list page's rewrite at start-up needs them and the codes.
    // The reference holds until the stores are next used.
    const WordFilterList &wordFilters() const;

    // Undo of the last import, kept in the side file. Undoing removes the
    // codes it added that still carry its source (a code a followed list
    // carries becomes that list's instead), puts back the entries it cleared
    // that are not denied again and were not removed by hand since, at their
    // old places, and the hand removals it lifted; everything else stays.
    // False when there is none to undo.
    void SetLastImport(ImportUndo undo);
    ImportUndoCounts PreviewUndoLastImport() const;
    bool UndoLastImport(ImportUndoCounts *done = nullptr);

    // Word filters (by phrase, as WordFilterList tells them apart) and
    // author tags (by code), kept in the side file: each change is one of
    // the extras. False when nothing changed.
    bool SetWordFilter(const WordFilter &filter);
    bool RemoveWordFilter(const QString &phrase);
    const WordFilter *FindWordFilter(const QString &phrase) const;
    // Drops the word filters whose time ran out by `now`; returns how many.
    int RemoveExpiredWordFilters(qint64 now);
    // The earliest expiry of a word filter, or 0.
    qint64 NextWordFilterExpiry() const;
    bool SetAuthorTag(const AuthorTag &tag);
    bool RemoveAuthorTag(const QString &code);
    const AuthorTag *FindAuthorTag(const QString &code) const;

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
    // set to the reason, when it fails; a file these stores wrote, untouched
    // since, whose part of the list has not changed, is not written again.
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
    // SaveFiles in three steps, so that the files can be written off the
    // stores' thread: what they are to hold is taken here (a copy of the list
    // that shares its strings: cheaper than the files' bytes), written on any
    // thread, and what was written is noted here again. Saves must not
    // overlap, and each is noted before the next is taken.
    struct SaveSnapshot;
    std::unique_ptr<SaveSnapshot> TakeSaveSnapshot();
    static void WriteSaveSnapshot(SaveSnapshot &snapshot);
    // The problems of the save, as SaveFiles returns them.
    std::vector<DataFileProblem> NoteSaved(const SaveSnapshot &snapshot);
    // The files that were there at loading but could not be read.
    const std::vector<DataFileProblem> &loadProblems() const { return m_loadProblems; }
    QString extrasPath() const;
    QString denyListPath() const;  // .../kestrova.ini
    QString profilesPath() const;  // .../KestrovaProfile.dat
    void setDataDirectory(const QString &dir);
    // Loads the three files, as LoadDenyList, LoadProfiles and LoadExtras
    // would into an empty list, on a thread of its own, and returns at once:
    // a list of a hundred thousand codes loads while the program starts. The
    // list is taken in at its first use, or on `context`'s thread when the
    // reading is done (the stores must outlive `context`); `loaded` runs
    // right after it was taken in. The change is not one to save.
    void LoadInBackground(QObject *context, std::function<void()> loaded);
    bool isLoading() const { return m_loading != nullptr; }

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

    // Announces every change of the deny list by the parts it touched
    // (stores_notifier.h): the owner saves soon after, the rest follow.
    StoresNotifier &notifier() { return m_notifier; }
    // Views of the list's rows; each removes itself before it goes.
    void addObserver(DenyListObserver *observer);
    void removeObserver(DenyListObserver *observer);

    const std::deque<DenyListEntry> &denyList() const
    {
        settle();
        return m_denyList;
    }
    const std::deque<AuthorCacheRecord> &authorCache() const { return m_authorCache; }
    const std::deque<BoardArticleList> &boardArticles() const { return m_boardArticles; }

private:
    struct BackgroundLoad;
    // A load under way in the background is waited for and taken in.
    void settle() const
    {
        if (m_loading)
            const_cast<KestrovaStores *>(this)->takeLoaded();
    }
    void takeLoaded();
    void announce(StoresParts parts) { m_notifier.announce(parts); }
    void aboutToChange(const DenyListChange &change);
    void changed(const DenyListChange &change);
    DenyListEntry *firstEntry(const QString &code);
    // True when adding the entry ended a hand removal of its code.
    bool appendEntry(DenyListEntry entry);
    void eraseEntry(qsizetype position);
    // Drops the entries at these positions (ascending) with one notification.
    void eraseEntries(std::vector<qsizetype> positions);
    // The entries from `first` have new values (a view redraws their rows);
    // `extrasOnly`: only what the side file holds, the profiles stay.
    void entriesChanged(qsizetype first, qsizetype count, bool extrasOnly = false);

    // Sets the field of the first entry with the code; notifies when it changed.
    template <typename T>
    void setFirstEntryField(const QString &code, T DenyListEntry::*field, const T &value);

    // Copies a profile record into the first entry with its code; the
    // entry's position when that changed it, otherwise -1. `next`, when
    // given, is where the entry is looked for first, and is set behind it.
    qsizetype mergeProfile(const DenyListEntry &record, qsizetype *next = nullptr);

    // Codes, first positions and expiries of the list, for IsDenied and every
    // lookup by code: the filters ask once per title and comment.
    void reindexCodes();
    // The hand removals' positions by code; after every change of them.
    void reindexHandRemovals();
    // True when there was one.
    bool forgetHandRemoval(const QString &code);

    // A file as the stores wrote it last, so that an unchanged list is not
    // written again (the files are saved after every change of any kind).
    struct WrittenFile {
        QString path;
        quint64 version = 0;
        qint64 size = -1;
        QDateTime modified;
        bool unchanged(const QString &atPath, quint64 now) const;
        void remember(const QString &atPath, quint64 now);
    };
    // "kestrova.ini" as the stores last read or wrote it, with the SHA-1 of
    // those bytes: the side file names it without reading the list again.
    // The digest of bytes read is taken when first asked for, away from the
    // start-up's path to IsDenied.
    struct SeenList {
        WrittenFile file;
        mutable QString digest;
        mutable QByteArray bytes; // read, not yet digested
        // The digest of the file now at `path`: the remembered one while the
        // file is still the one seen, otherwise read from the disk.
        QString digestOf(const QString &path) const;
        void remember(const QString &path, QByteArray seenBytes);
    };
    // A snapshot without the copies: the synchronous saves write the stores' own.
    std::unique_ptr<SaveSnapshot> takeSaveState();
    static void writeAll(SaveSnapshot &save, const std::deque<DenyListEntry> &list, const DenyListExtras &extras);
    static bool writeList(SaveSnapshot &save, const std::deque<DenyListEntry> &list, QString *error);
    static bool writeProfiles(SaveSnapshot &save, const std::deque<DenyListEntry> &list, QString *error);
    static bool writeExtras(SaveSnapshot &save, const std::deque<DenyListEntry> &list, const DenyListExtras &extras,
                            QString *error);

    // True, with `error` set, when a file that could not be read at loading
    // keeps the file at `path` from being written.
    bool writeBlocked(const QString &path, QString *error) const;

    std::deque<DenyListEntry> m_denyList;
    quint64 m_codesVersion = 1;    // counts changes of the codes or their order
    quint64 m_profilesVersion = 1; // counts changes of the entries' codes, order or profiles
    bool m_extrasOnlyChange = false; // while a change of notes, expiries or sources is told
    WrittenFile m_denyListWritten;
    WrittenFile m_profilesWritten;
    SeenList m_listSeen;
    DenyListIndex m_index;
    QHash<QString, QList<qsizetype>> m_handRemovalsByCode;
    std::vector<DenyListObserver *> m_observers;
    std::unique_ptr<BackgroundLoad> m_loading;
    std::deque<AuthorCacheRecord> m_authorCache;
    std::deque<BoardArticleList> m_boardArticles;
    DenyListExtras m_extras;
    DenyClock m_clock;
    QString m_dataDirectory;
    std::vector<DataFileProblem> m_loadProblems;
    StoresNotifier m_notifier;
};

struct KestrovaStores::SaveSnapshot {
    std::deque<DenyListEntry> list;
    DenyListExtras extras;
    quint64 codesVersion = 0;
    quint64 profilesVersion = 0;
    QString listPath, profilesPath, extrasPath;
    // Why a file is not to be written (unreadable at loading); none: it is.
    std::optional<QString> listBlocked, profilesBlocked, extrasBlocked;
    // As the stores knew them when it was taken; as written after it.
    WrittenFile listWritten, profilesWritten;
    SeenList listSeen;
    std::vector<DataFileProblem> problems; // what could not be written
};

} // namespace kestrova
