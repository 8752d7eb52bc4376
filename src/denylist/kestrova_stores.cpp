#include "kestrova_stores.h"

#include "data_file_io.h"
#include "deny_extras.h"
#include "deny_list_file.h"
#include "platform/data_paths.h"
#include "platform/private_profile.h"
#include "profile_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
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

// What undoing an import does to the list as it now stands.
struct UndoSteps {
    QSet<QString> removing;             // added codes still carrying the import's source
    QHash<QString, QString> resourcing; // added codes a followed list carries -> its URL
    std::vector<const ClearedEntry *> restoring; // in the order of their old places
};

UndoSteps PlanUndo(const ImportUndo &undo, const std::deque<DenyListEntry> &list, const DenyListExtras &extras,
                   const std::function<bool(const QString &)> &isDenied)
{
    UndoSteps steps;
    const QSet<QString> added(undo.added.cbegin(), undo.added.cend());
    QHash<QString, QString> carriedBy;
    for (const DenySubscription &s : extras.subscriptions)
        for (const QString &code : s.codes)
            if (added.contains(code) && !carriedBy.contains(code))
                carriedBy.insert(code, s.url);
    for (const DenyListEntry &entry : list) {
        // Another source means it was added again since, by another way.
        if (!added.contains(entry.code) || entry.source != undo.source)
            continue;
        if (const auto url = carriedBy.constFind(entry.code); url != carriedBy.cend())
            steps.resourcing.insert(entry.code, *url);
        else
            steps.removing.insert(entry.code);
    }
    QSet<QString> removedByHandSince;
    for (const HandRemoval &r : extras.handRemovals)
        if (r.removedAt >= undo.takenAt)
            removedByHandSince.insert(r.code);
    for (const ClearedEntry &cleared : undo.cleared)
        if (!isDenied(cleared.entry.code) && !removedByHandSince.contains(cleared.entry.code))
            steps.restoring.push_back(&cleared);
    std::stable_sort(steps.restoring.begin(), steps.restoring.end(),
                     [](const ClearedEntry *a, const ClearedEntry *b) { return a->position < b->position; });
    return steps;
}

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

void KestrovaStores::SetLastImport(ImportUndo undo)
{
    m_extras.lastImport = std::move(undo);
    denyListChanged();
}

ImportUndoCounts KestrovaStores::PreviewUndoLastImport() const
{
    if (!m_extras.lastImport)
        return {};
    const UndoSteps steps = PlanUndo(*m_extras.lastImport, m_denyList, m_extras,
                                     [this](const QString &code) { return IsDenied(code); });
    return {int(steps.removing.size()), int(steps.restoring.size())};
}

bool KestrovaStores::UndoLastImport(ImportUndoCounts *done)
{
    if (!m_extras.lastImport)
        return false;
    const ImportUndo undo = std::move(*m_extras.lastImport);
    m_extras.lastImport.reset();
    const UndoSteps steps = PlanUndo(undo, m_denyList, m_extras, [this](const QString &code) { return IsDenied(code); });

    std::deque<DenyListEntry> kept;
    for (DenyListEntry &entry : m_denyList) {
        if (entry.source == undo.source) {
            if (steps.removing.contains(entry.code))
                continue;
            if (const auto url = steps.resourcing.constFind(entry.code); url != steps.resourcing.cend())
                entry.source = {DenySourceKind::Subscription, *url};
        }
        kept.push_back(std::move(entry));
    }
    // The cleared entries go back to their old places among what stays.
    std::deque<DenyListEntry> list;
    size_t next = 0;
    for (const ClearedEntry *cleared : steps.restoring) {
        while (qsizetype(list.size()) < cleared->position && next < kept.size())
            list.push_back(std::move(kept[next++]));
        list.push_back(cleared->entry);
    }
    while (next < kept.size())
        list.push_back(std::move(kept[next++]));
    m_denyList = std::move(list);
    reindexCodes();

    // The reader's hand removals that the import ended stand again.
    for (const HandRemoval &lifted : undo.liftedRemovals) {
        const bool removedAgain = std::any_of(m_extras.handRemovals.begin(), m_extras.handRemovals.end(),
                                              [&](const HandRemoval &r) { return r.code == lifted.code; });
        if (!IsDenied(lifted.code) && !removedAgain)
            m_extras.handRemovals.push_back(lifted);
    }
    if (done)
        *done = {int(steps.removing.size()), int(steps.restoring.size())};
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

bool KestrovaStores::writeBlocked(const QString &path, QString *error) const
{
    for (const DataFileProblem &problem : m_loadProblems) {
        // Without the reader's list every file would be written from a wrong one.
        if (problem.path != path && problem.path != denyListPath())
            continue;
        if (error)
            *error = QStringLiteral("시작할 때 %1을(를) 읽지 못해 덮어쓰지 않습니다 (%2)")
                         .arg(QFileInfo(problem.path).fileName(), problem.reason);
        return true;
    }
    return false;
}

void KestrovaStores::LoadExtras()
{
    const QString path = extrasPath();
    if (const std::optional<QString> problem = FileReadProblem(path, kMaxDenyExtrasBytes)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    ParsedExtras parsed = ReadExtrasFile(path);
    // Like the profiles: a record decorates the first entry with its code.
    QSet<QString> described;
    for (const DenyListEntry &record : parsed.codeRecords) {
        described.insert(record.code);
        const auto it = FindFirst(m_denyList, [&](const DenyListEntry &e) { return e.code == record.code; });
        if (it == m_denyList.end())
            continue;
        it->note = record.note;
        it->expiresAt = record.expiresAt;
        it->source = record.source;
    }
    m_extras = std::move(parsed.extras);
    // A file written before the digest was kept is taken as the list's own.
    const bool sameList = !parsed.listDigest || *parsed.listDigest == FileDigest(denyListPath());
    if (!sameList) {
        // The list was written after this file (a crash in between): the
        // list wins. Codes this file knew of that are gone were taken off
        // since, so no followed list brings them back unasked.
        for (const DenySubscription &s : m_extras.subscriptions)
            for (const QString &code : s.codes)
                described.insert(code);
        const qint64 at = now();
        std::erase_if(m_extras.handRemovals,
                      [&](const HandRemoval &r) { return at - r.removedAt > kHandRemovalMemorySeconds; });
        QSet<QString> heldBack;
        for (const HandRemoval &r : m_extras.handRemovals)
            heldBack.insert(r.code);
        for (const QString &code : std::as_const(described))
            if (!IsDenied(code) && !heldBack.contains(code))
                m_extras.handRemovals.push_back({code, at, QString()});
        m_extras.lastImport.reset(); // it tells what an import did to another list
        return;
    }
    if (parsed.legacyImport)
        m_extras.lastImport = UndoFromLegacySnapshot(*parsed.legacyImport, m_denyList, m_extras.handRemovals);
}

bool KestrovaStores::SaveExtras(QString *error)
{
    const QString path = extrasPath();
    if (writeBlocked(path, error))
        return false;
    return WriteExtrasFile(path, m_denyList, m_extras, FileDigest(denyListPath()), error);
}

void KestrovaStores::LoadDenyList()
{
    const QString path = denyListPath();
    if (const std::optional<QString> problem = FileReadProblem(path, kMaxProfileFileBytes)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    const QStringList codes = ReadDenyListFile(path);
    for (const QString &code : codes) {
        DenyListEntry entry;
        entry.code = code;
        m_denyList.push_back(std::move(entry));
        indexCode(code);
    }
    if (!codes.isEmpty())
        denyListChanged(); // once for the whole file
}

bool KestrovaStores::SaveDenyList(QString *error)
{
    const QString path = denyListPath();
    if (writeBlocked(path, error))
        return false;
    // The writer keeps a file it cannot read; this says why in the system's words.
    if (const std::optional<QString> problem = FileReadProblem(path, kMaxProfileFileBytes)) {
        if (error)
            *error = *problem;
        return false;
    }
    return WriteDenyListFile(path, m_denyList, error);
}

void KestrovaStores::LoadProfiles()
{
    const QString path = profilesPath();
    if (const std::optional<QString> problem = FileReadProblem(path)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    bool changed = false;
    for (const DenyListEntry &record : ReadProfileFile(path))
        changed = mergeProfile(record) || changed;
    if (changed)
        denyListChanged();
}

bool KestrovaStores::SaveProfiles(QString *error)
{
    const QString path = profilesPath();
    if (writeBlocked(path, error))
        return false;
    return WriteProfileFile(path, m_denyList, error);
}

std::vector<DataFileProblem> KestrovaStores::SaveFiles()
{
    // A crash between two writes leaves the list newer than the files after
    // it: the profiles only decorate the list, and the side file names the
    // list it was written after, so loading knows whether to trust it.
    std::vector<DataFileProblem> problems;
    QString reason;
    if (!SaveDenyList(&reason)) {
        // The others would describe a list the disk does not hold.
        problems.push_back({denyListPath(), reason});
        return problems;
    }
    if (!SaveProfiles(&reason))
        problems.push_back({profilesPath(), reason});
    if (!SaveExtras(&reason))
        problems.push_back({extrasPath(), reason});
    return problems;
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
