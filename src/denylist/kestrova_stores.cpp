#include "kestrova_stores.h"

#include "deny_extras.h"
#include "deny_list_file.h"
#include "platform/data_paths.h"
#include "profile_file.h"

#include <QDateTime>
#include <algorithm>

namespace kestrova {
namespace {

template <typename Container, typename Predicate>
auto FindFirst(Container &items, Predicate matches)
{
    return std::find_if(items.begin(), items.end(), matches);
}

// How long a code removed by hand is kept from coming back unasked.
constexpr qint64 kHandRemovalMemorySeconds = 30LL * 24 * 60 * 60;

} // namespace

KestrovaStores::KestrovaStores() = default;
KestrovaStores::~KestrovaStores() = default;

void KestrovaStores::denyListChanged()
{
    if (onDenyListChanged)
        onDenyListChanged();
}

// ---- deny list ----

bool KestrovaStores::IsDenied(const QString &code) const
{
    // An empty code stands for "author unknown": it must never deny, even if
    // an empty entry slipped into the list.
    return !code.isEmpty() && m_deniedCodes.contains(code);
}

void KestrovaStores::indexCode(const QString &code) { ++m_deniedCodes[code]; }

void KestrovaStores::unindexCode(const QString &code)
{
    const auto it = m_deniedCodes.find(code);
    if (it != m_deniedCodes.end() && --it.value() <= 0)
        m_deniedCodes.erase(it);
}

void KestrovaStores::reindexCodes()
{
    m_deniedCodes.clear();
    m_deniedCodes.reserve(qsizetype(m_denyList.size()));
    for (const DenyListEntry &entry : m_denyList)
        indexCode(entry.code);
}

void KestrovaStores::AddDenied(const DenyListEntry &entry)
{
    m_denyList.push_back(entry);
    indexCode(entry.code);
    // Denied again: whoever adds it has decided, the removal no longer stands.
    std::erase_if(m_extras.handRemovals, [&](const HandRemoval &r) { return r.code == entry.code; });
    denyListChanged();
}

void KestrovaStores::RemoveDenied(const QString &code)
{
    const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == code; });
    if (it == m_denyList.end())
        return;
    m_denyList.erase(it);
    unindexCode(code);
    denyListChanged();
}

void KestrovaStores::ClearDenyList()
{
    if (m_denyList.empty())
        return;
    m_denyList.clear();
    m_deniedCodes.clear();
    denyListChanged();
}

void KestrovaStores::UpdateDeniedProfile(const QString &code, const QString &name, qint64 time)
{
    DenyListEntry record;
    record.code = code;
    record.profileName = name;
    record.profileCheckedAt = time;
    if (mergeProfile(record))
        denyListChanged();
}

void KestrovaStores::MergeDeniedProfile(const DenyListEntry &record)
{
    if (mergeProfile(record))
        denyListChanged();
}

bool KestrovaStores::mergeProfile(const DenyListEntry &record)
{
    const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == record.code; });
    if (it == m_denyList.end())
        return false;
    if (it->profileName == record.profileName && it->profileCheckedAt == record.profileCheckedAt)
        return false;
    it->profileName = record.profileName;
    it->profileCheckedAt = record.profileCheckedAt;
    return true;
}

void KestrovaStores::RemoveDeniedByHand(const QString &code)
{
    const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == code; });
    if (it == m_denyList.end())
        return;
    const QString name = it->profileName;
    m_denyList.erase(it);
    unindexCode(code);
    const qint64 at = now();
    // Old removals are forgotten as new ones come.
    std::erase_if(m_extras.handRemovals, [&](const HandRemoval &r) {
        return r.code == code || at - r.removedAt > kHandRemovalMemorySeconds;
    });
    m_extras.handRemovals.push_back({code, at, name});
    denyListChanged();
}

template <typename T>
void KestrovaStores::setFirstEntryField(const QString &code, T DenyListEntry::*field, const T &value)
{
    const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == code; });
    if (it == m_denyList.end() || (*it).*field == value)
        return;
    (*it).*field = value;
    denyListChanged();
}

void KestrovaStores::SetDeniedNote(const QString &code, const QString &note)
{
    setFirstEntryField(code, &DenyListEntry::note, note);
}

void KestrovaStores::SetDeniedExpiry(const QString &code, qint64 expiresAt)
{
    setFirstEntryField(code, &DenyListEntry::expiresAt, expiresAt);
}

void KestrovaStores::SetDeniedSource(const QString &code, const DenySource &source)
{
    setFirstEntryField(code, &DenyListEntry::source, source);
}

int KestrovaStores::RemoveExpired(qint64 nowSeconds)
{
    const auto removed = std::erase_if(m_denyList, [&](const DenyListEntry &e) {
        return e.expiresAt != 0 && e.expiresAt <= nowSeconds;
    });
    if (removed > 0) {
        reindexCodes();
        denyListChanged();
    }
    return int(removed);
}

qint64 KestrovaStores::NextExpiry() const
{
    qint64 next = 0;
    for (const DenyListEntry &entry : m_denyList)
        if (entry.expiresAt != 0 && (next == 0 || entry.expiresAt < next))
            next = entry.expiresAt;
    return next;
}

const HandRemoval *KestrovaStores::FindHandRemoval(const QString &code, qint64 at) const
{
    for (const HandRemoval &r : m_extras.handRemovals)
        if (r.code == code && at - r.removedAt <= kHandRemovalMemorySeconds)
            return &r;
    return nullptr;
}

void KestrovaStores::SetSubscriptions(std::vector<DenySubscription> subscriptions)
{
    m_extras.subscriptions = std::move(subscriptions);
    denyListChanged();
}

DenyListSnapshot KestrovaStores::TakeSnapshot() const
{
    return {m_denyList, m_extras.handRemovals, m_extras.subscriptions};
}

void KestrovaStores::SetLastImport(const DenyListUndo &undo)
{
    m_extras.lastImport = undo;
    denyListChanged();
}

bool KestrovaStores::UndoLastImport()
{
    if (!m_extras.lastImport)
        return false;
    DenyListSnapshot before = std::move(m_extras.lastImport->before);
    m_extras.lastImport.reset();
    m_denyList = std::move(before.entries);
    reindexCodes();
    m_extras.handRemovals = std::move(before.handRemovals);
    m_extras.subscriptions = std::move(before.subscriptions);
    denyListChanged();
    return true;
}

qint64 KestrovaStores::now() const
{
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

void KestrovaStores::setClock(DenyClock clock)
{
    m_clock = std::move(clock);
}

// ---- files ----

void KestrovaStores::setDataDirectory(const QString &dir)
{
    m_dataDirectory = dir;
}

QString KestrovaStores::denyListPath() const
{
    return (m_dataDirectory.isEmpty() ? DataDirectory() : m_dataDirectory) + QStringLiteral("/kestrova.ini");
}

QString KestrovaStores::profilesPath() const
{
    return (m_dataDirectory.isEmpty() ? DataDirectory() : m_dataDirectory) + QStringLiteral("/KestrovaProfile.dat");
}

QString KestrovaStores::extrasPath() const
{
    return (m_dataDirectory.isEmpty() ? DataDirectory() : m_dataDirectory) + QLatin1Char('/')
        + QLatin1String(kDenyExtrasFileName);
}

void KestrovaStores::LoadExtras()
{
    ParsedExtras parsed = ReadExtrasFile(extrasPath());
    // Like the profiles: a record decorates the first entry with its code.
    for (const DenyListEntry &record : parsed.codeRecords) {
        const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == record.code; });
        if (it == m_denyList.end())
            continue;
        it->note = record.note;
        it->expiresAt = record.expiresAt;
        it->source = record.source;
    }
    m_extras = std::move(parsed.extras);
}

bool KestrovaStores::SaveExtras()
{
    return WriteExtrasFile(extrasPath(), m_denyList, m_extras);
}

void KestrovaStores::LoadDenyList()
{
    const QStringList codes = ReadDenyListFile(denyListPath());
    for (const QString &code : codes) {
        DenyListEntry entry;
        entry.code = code;
        m_denyList.push_back(std::move(entry));
        indexCode(code);
    }
    if (!codes.isEmpty())
        denyListChanged(); // once for the whole file
}

bool KestrovaStores::SaveDenyList()
{
    return WriteDenyListFile(denyListPath(), m_denyList);
}

void KestrovaStores::LoadProfiles()
{
    bool changed = false;
    for (const DenyListEntry &record : ReadProfileFile(profilesPath()))
        changed = mergeProfile(record) || changed;
    if (changed)
        denyListChanged();
}

bool KestrovaStores::SaveProfiles()
{
    return WriteProfileFile(profilesPath(), m_denyList);
}

// ---- author cache and board article lists ----

void KestrovaStores::CacheAuthor(const AuthorCacheRecord &record)
{
    m_authorCache.push_back(record);
}

void KestrovaStores::RemoveCachedAuthors(const QString &boardId, std::size_t first)
{
    const auto from = m_authorCache.begin() + qsizetype(std::min(first, m_authorCache.size()));
    m_authorCache.erase(std::remove_if(from, m_authorCache.end(),
                                       [&](const AuthorCacheRecord &r) { return r.boardId == boardId; }),
                        m_authorCache.end());
}

void KestrovaStores::ClearAuthorCache()
{
    m_authorCache.clear();
}

void KestrovaStores::ClearBoardArticles()
{
    m_boardArticles.clear();
}

QString KestrovaStores::FindCachedAuthor(const QString &boardId, qint32 articleId) const
{
    for (const AuthorCacheRecord &record : m_authorCache)
        if (record.boardId == boardId && record.articleId == articleId)
            return record.authorCode;
    return QString();
}

BoardArticleList *KestrovaStores::findBoard(const QString &boardId)
{
    const auto it = FindFirst(m_boardArticles, [&](const BoardArticleList &b) { return b.boardId == boardId; });
    return it == m_boardArticles.end() ? nullptr : &*it;
}

const BoardArticleList *KestrovaStores::findBoard(const QString &boardId) const
{
    return const_cast<KestrovaStores *>(this)->findBoard(boardId);
}

void KestrovaStores::RememberBoardArticle(const QString &boardId, const BoardArticle &article)
{
    BoardArticleList *board = findBoard(boardId);
    if (!board) {
        m_boardArticles.push_back(BoardArticleList{boardId, {article}});
        return;
    }
    BoardArticle incoming = article;
    auto &articles = board->articles;
    const auto old = FindFirst(articles, [&](const BoardArticle &a) { return a.articleId == article.articleId; });
    if (old != articles.end()) {
        // Seen again: it moves to the end with the new title and keeps a known author.
        incoming.authorCode = old->authorCode;
        articles.erase(old);
        articles.push_back(std::move(incoming));
        return;
    }
    articles.push_back(std::move(incoming));
    if (articles.size() > size_t(kBoardArticleLimit))
        articles.pop_front();
}

int KestrovaStores::CountUnknownAuthors(const QString &boardId) const
{
    const BoardArticleList *board = findBoard(boardId);
    if (!board)
        return 0;
    return int(std::count_if(board->articles.begin(), board->articles.end(),
                             [](const BoardArticle &a) { return a.authorCode.isEmpty(); }));
}

void KestrovaStores::FillAuthorsFromCache(const QString &boardId)
{
    BoardArticleList *board = findBoard(boardId);
    if (!board)
        return;
    for (BoardArticle &article : board->articles) {
        const QString code = FindCachedAuthor(boardId, article.articleId);
        if (!code.isEmpty())
            article.authorCode = code;
    }
}

void KestrovaStores::SetArticleAuthor(const QString &boardId, qint32 articleId, const QString &code)
{
    BoardArticleList *board = findBoard(boardId);
    if (!board)
        return;
    const auto it = FindFirst(board->articles, [&](const BoardArticle &a) { return a.articleId == articleId; });
    if (it != board->articles.end())
        it->authorCode = code;
}

} // namespace kestrova
