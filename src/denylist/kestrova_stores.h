#pragma once
// The three stores the main frame owns: the deny list (persistent, in
// "kestrova.ini" and "KestrovaProfile.dat"), the author cache and the board
// article lists. Plain data and linear scans; everything runs on the
// user-interface thread. The lists are read through their accessors and
// changed only through the operations below.
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <functional>

namespace kestrova {

struct DenyListEntry {
    QString code;
    QString profileName;
    qint64 profileCheckedAt = 0; // seconds since 1970 UTC; 0 when never read
};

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

    // Files, in DataDirectory() unless setDataDirectory() chose another.
    // Loading appends (the deny list) or decorates (the profiles); a file that
    // is missing or unreadable adds nothing. Saving replaces the file
    // atomically and returns false, leaving the file as it was, when it fails.
    void LoadDenyList();
    bool SaveDenyList();
    void LoadProfiles();
    bool SaveProfiles();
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

    // Copies a profile record into the first entry with its code; true when
    // that changed the entry.
    bool mergeProfile(const DenyListEntry &record);

    std::deque<DenyListEntry> m_denyList;
    std::deque<AuthorCacheRecord> m_authorCache;
    std::deque<BoardArticleList> m_boardArticles;
    QString m_dataDirectory;
};

} // namespace kestrova
