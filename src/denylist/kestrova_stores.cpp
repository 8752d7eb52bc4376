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
#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kestrova {
namespace {

template <typename Container, typename Predicate>
auto FindFirst(Container &items, Predicate matches)
{
    return std::find_if(items.begin(), items.end(), matches);
}

// The calling thread gives way to the program's others (the start-up's
// window and web engine) where the system lets a thread say so.
void YieldToOtherThreads()
{
#ifdef Q_OS_LINUX
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
#endif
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

struct KestrovaStores::BackgroundLoad {
    std::future<std::unique_ptr<KestrovaStores>> reading;
    std::function<void()> loaded;
    // The codes' index of the list being loaded, once "kestrova.ini" is read:
    // nothing changes it after that (the profiles and extras only decorate).
    std::atomic<const DenyListIndex *> codes{nullptr};
    // Its word filters, once the side file is read; nothing changes them after.
    std::atomic<const WordFilterList *> words{nullptr};

    // The reading thread's parts as they are read. A use that needs one part
    // waits for that part alone, not for the whole load; null when the thread
    // ended without it.
    template <typename T>
    const T *await(const std::atomic<const T *> &part)
    {
        std::unique_lock lock(mutex);
        published.wait(lock, [&] { return part.load(std::memory_order_acquire) || ended; });
        return part.load(std::memory_order_acquire);
    }
    template <typename T>
    void publish(std::atomic<const T *> &part, const T *value)
    {
        {
            std::lock_guard lock(mutex);
            part.store(value, std::memory_order_release);
        }
        published.notify_all();
    }
    void end()
    {
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        published.notify_all();
    }
    std::mutex mutex;
    std::condition_variable published;
    bool ended = false;

    // The reading thread writes `codes`: it must be done before that goes.
    ~BackgroundLoad()
    {
        if (reading.valid())
            reading.wait();
    }
};

KestrovaStores::KestrovaStores() = default;
KestrovaStores::~KestrovaStores() = default;

// ---- deny list ----

void KestrovaStores::addObserver(DenyListObserver *observer)
{
    m_observers.push_back(observer);
}

void KestrovaStores::removeObserver(DenyListObserver *observer)
{
    std::erase(m_observers, observer);
}

void KestrovaStores::aboutToChange(const DenyListChange &change)
{
    for (DenyListObserver *observer : m_observers)
        observer->denyListAboutToChange(change);
}

void KestrovaStores::changed(const DenyListChange &change)
{
    // What the two old files hold: the codes in order, and with them the profiles.
    if (change.kind != DenyListChange::Kind::Changed)
        ++m_codesVersion;
    // A note, expiry or source lives in the side file only.
    if (!m_extrasOnlyChange)
        ++m_profilesVersion;
    for (DenyListObserver *observer : m_observers)
        observer->denyListChanged(change);
}

bool KestrovaStores::IsDenied(const QString &code) const
{
    // While the rest loads, the codes alone answer, waited for alone (a list
    // page's rewrite at start-up needs nothing else of the list).
    const DenyListIndex *codes = m_loading ? m_loading->await(m_loading->codes) : nullptr;
    if (!codes) {
        settle();
        codes = &m_index;
    }
    // An empty code stands for "author unknown": it must never deny, even if
    // an empty entry slipped into the list.
    return !code.isEmpty() && codes->contains(code);
}

const WordFilterList &KestrovaStores::wordFilters() const
{
    if (const WordFilterList *words = m_loading ? m_loading->await(m_loading->words) : nullptr)
        return *words;
    settle();
    return m_extras.wordFilters;
}

const DenyListEntry *KestrovaStores::FindDenied(const QString &code) const
{
    settle();
    const qsizetype at = m_index.firstPosition(code);
    return at < 0 ? nullptr : &m_denyList[size_t(at)];
}

DenyListEntry *KestrovaStores::firstEntry(const QString &code)
{
    return const_cast<DenyListEntry *>(FindDenied(code));
}

void KestrovaStores::reindexCodes()
{
    m_index.rebuild(m_denyList);
}

bool KestrovaStores::appendEntry(DenyListEntry entry)
{
    // Denied again: whoever adds it has decided, the removal no longer stands.
    const bool forgot = forgetHandRemoval(entry.code);
    m_denyList.push_back(std::move(entry));
    m_index.appended(m_denyList.back(), qsizetype(m_denyList.size()) - 1);
    return forgot;
}

void KestrovaStores::eraseEntry(qsizetype position)
{
    DenyListChange change{DenyListChange::Kind::Removed, 0, 0, {position}};
    aboutToChange(change);
    const auto it = m_denyList.begin() + position;
    const DenyListEntry gone = std::move(*it);
    m_denyList.erase(it);
    m_index.erased(gone, position, m_denyList);
    changed(change);
}

void KestrovaStores::eraseEntries(std::vector<qsizetype> positions)
{
    if (positions.empty())
        return;
    if (positions.size() == 1) {
        eraseEntry(positions.front());
        return;
    }
    DenyListChange change{DenyListChange::Kind::Removed, 0, 0, std::move(positions)};
    aboutToChange(change);
    qsizetype position = 0;
    auto next = change.removed.cbegin();
    std::erase_if(m_denyList, [&](const DenyListEntry &) {
        const bool drop = next != change.removed.cend() && *next == position;
        if (drop)
            ++next;
        ++position;
        return drop;
    });
    reindexCodes();
    changed(change);
}

void KestrovaStores::entriesChanged(qsizetype first, qsizetype count, bool extrasOnly)
{
    if (count <= 0)
        return;
    const DenyListChange change{DenyListChange::Kind::Changed, first, count, {}};
    aboutToChange(change);
    m_extrasOnlyChange = extrasOnly;
    changed(change);
    m_extrasOnlyChange = false;
}

void KestrovaStores::AddDenied(const DenyListEntry &entry)
{
    settle();
    const DenyListChange change{DenyListChange::Kind::Appended, qsizetype(m_denyList.size()), 1, {}};
    aboutToChange(change);
    const bool forgot = appendEntry(entry);
    changed(change);
    announce(forgot ? StoresPart::List | StoresPart::Extras : StoresParts(StoresPart::List));
}

void KestrovaStores::AddDeniedEntries(std::vector<DenyListEntry> entries)
{
    settle();
    if (entries.empty())
        return;
    const DenyListChange change{DenyListChange::Kind::Appended, qsizetype(m_denyList.size()), qsizetype(entries.size()), {}};
    aboutToChange(change);
    m_index.reserve(qsizetype(m_denyList.size() + entries.size()));
    bool forgot = false;
    for (DenyListEntry &entry : entries)
        forgot = appendEntry(std::move(entry)) || forgot;
    changed(change);
    announce(forgot ? StoresPart::List | StoresPart::Extras : StoresParts(StoresPart::List));
}

void KestrovaStores::RemoveDenied(const QString &code)
{
    settle();
    const qsizetype at = m_index.firstPosition(code);
    if (at < 0)
        return;
    eraseEntry(at);
    announce(StoresPart::List);
}

void KestrovaStores::RemoveDeniedCodes(const QStringList &codes)
{
    settle();
    // How many entries of each code are still to go, first ones first.
    QHash<QString, int> toRemove;
    for (const QString &code : codes)
        if (m_index.contains(code))
            ++toRemove[code];
    if (toRemove.isEmpty())
        return;
    std::vector<qsizetype> positions;
    for (qsizetype p = 0; p < qsizetype(m_denyList.size()) && !toRemove.isEmpty(); ++p) {
        const auto it = toRemove.find(m_denyList[size_t(p)].code);
        if (it == toRemove.end())
            continue;
        positions.push_back(p);
        if (--it.value() == 0)
            toRemove.erase(it);
    }
    eraseEntries(std::move(positions));
    announce(StoresPart::List);
}

void KestrovaStores::ClearDenyList()
{
    settle();
    if (m_denyList.empty())
        return;
    const DenyListChange change{DenyListChange::Kind::Reset, 0, 0, {}};
    aboutToChange(change);
    m_denyList.clear();
    m_index.clear();
    changed(change);
    announce(StoresPart::List);
}

void KestrovaStores::UpdateDeniedProfile(const QString &code, const QString &name, qint64 time)
{
    DenyListEntry record;
    record.code = code;
    record.profileName = name;
    record.profileCheckedAt = time;
    MergeDeniedProfile(record);
    emit m_notifier.profileSeen(code, name, time);
}

void KestrovaStores::MergeDeniedProfile(const DenyListEntry &record)
{
    settle();
    const qsizetype at = mergeProfile(record);
    if (at < 0)
        return;
    entriesChanged(at, 1);
    announce(StoresPart::Profiles);
}

qsizetype KestrovaStores::mergeProfile(const DenyListEntry &record, qsizetype *next)
{
    const qsizetype at = next ? m_index.firstPosition(record.code, m_denyList, *next) : m_index.firstPosition(record.code);
    if (at < 0)
        return -1;
    if (next)
        *next = at + 1;
    DenyListEntry &entry = m_denyList[size_t(at)];
    if (entry.profileName == record.profileName && entry.profileCheckedAt == record.profileCheckedAt)
        return -1;
    entry.profileName = record.profileName;
    entry.profileCheckedAt = record.profileCheckedAt;
    return at;
}

void KestrovaStores::RemoveDeniedByHand(const QString &code)
{
    settle();
    const qsizetype at = m_index.firstPosition(code);
    if (at < 0)
        return;
    const QString name = m_denyList[size_t(at)].profileName;
    eraseEntry(at);
    const qint64 when = now();
    // Old removals are forgotten as new ones come.
    std::erase_if(m_extras.handRemovals, [&](const HandRemoval &r) {
        return r.code == code || when - r.removedAt > kHandRemovalMemorySeconds;
    });
    m_extras.handRemovals.push_back({code, when, name});
    reindexHandRemovals();
    announce(StoresPart::List | StoresPart::Extras);
}

template <typename T>
void KestrovaStores::setFirstEntryField(const QString &code, T DenyListEntry::*field, const T &value)
{
    settle();
    DenyListEntry *entry = firstEntry(code);
    if (!entry || entry->*field == value)
        return;
    if constexpr (std::is_same_v<T, qint64>) {
        if (field == &DenyListEntry::expiresAt)
            m_index.expiryChanged(entry->expiresAt, value);
    }
    entry->*field = value;
    entriesChanged(m_index.firstPosition(code), 1, true);
    announce(StoresPart::Extras);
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
    settle();
    const qint64 next = m_index.nextExpiry();
    if (next == 0 || next > nowSeconds)
        return 0;
    std::vector<qsizetype> positions;
    for (qsizetype p = 0; p < qsizetype(m_denyList.size()); ++p) {
        const qint64 at = m_denyList[size_t(p)].expiresAt;
        if (at != 0 && at <= nowSeconds)
            positions.push_back(p);
    }
    const int removed = int(positions.size());
    eraseEntries(std::move(positions));
    if (removed > 0)
        announce(StoresPart::List);
    return removed;
}

qint64 KestrovaStores::NextExpiry() const
{
    settle();
    return m_index.nextExpiry();
}

void KestrovaStores::reindexHandRemovals()
{
    m_handRemovalsByCode.clear();
    for (qsizetype i = 0; i < qsizetype(m_extras.handRemovals.size()); ++i)
        m_handRemovalsByCode[m_extras.handRemovals[size_t(i)].code].append(i);
}

bool KestrovaStores::forgetHandRemoval(const QString &code)
{
    if (!m_handRemovalsByCode.contains(code))
        return false;
    std::erase_if(m_extras.handRemovals, [&](const HandRemoval &r) { return r.code == code; });
    reindexHandRemovals();
    return true;
}

const HandRemoval *KestrovaStores::FindHandRemoval(const QString &code, qint64 at) const
{
    settle();
    const auto inWindow = [&](const HandRemoval &r) {
        return r.code == code && at - r.removedAt <= kHandRemovalMemorySeconds;
    };
    const auto findSlowly = [&]() -> const HandRemoval * {
        const auto found = std::find_if(m_extras.handRemovals.begin(), m_extras.handRemovals.end(), inWindow);
        return found == m_extras.handRemovals.end() ? nullptr : &*found;
    };
    const auto it = m_handRemovalsByCode.constFind(code);
    if (it == m_handRemovalsByCode.cend())
        return nullptr;
    for (const qsizetype i : *it) {
        if (i >= qsizetype(m_extras.handRemovals.size()) || m_extras.handRemovals[size_t(i)].code != code)
            return findSlowly(); // out of step with the removals
        if (inWindow(m_extras.handRemovals[size_t(i)]))
            return &m_extras.handRemovals[size_t(i)];
    }
    return nullptr;
}

void KestrovaStores::SetSubscriptions(std::vector<DenySubscription> subscriptions)
{
    settle();
    m_extras.subscriptions = std::move(subscriptions);
    announce(StoresPart::Extras);
}

void KestrovaStores::SetLastImport(ImportUndo undo)
{
    settle();
    m_extras.lastImport = std::move(undo);
    announce(StoresPart::Extras);
}

ImportUndoCounts KestrovaStores::PreviewUndoLastImport() const
{
    settle();
    if (!m_extras.lastImport)
        return {};
    const UndoSteps steps = PlanUndo(*m_extras.lastImport, m_denyList, m_extras,
                                     [this](const QString &code) { return IsDenied(code); });
    return {int(steps.removing.size()), int(steps.restoring.size())};
}

bool KestrovaStores::UndoLastImport(ImportUndoCounts *done)
{
    settle();
    if (!m_extras.lastImport)
        return false;
    const ImportUndo undo = std::move(*m_extras.lastImport);
    const DenyListChange reset;
    aboutToChange(reset);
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
    QSet<QString> removedAgain;
    for (const HandRemoval &r : m_extras.handRemovals)
        removedAgain.insert(r.code);
    for (const HandRemoval &lifted : undo.liftedRemovals)
        if (!IsDenied(lifted.code) && !removedAgain.contains(lifted.code))
            m_extras.handRemovals.push_back(lifted);
    reindexHandRemovals();
    if (done)
        *done = {int(steps.removing.size()), int(steps.restoring.size())};
    changed(reset);
    // The undo record goes, sources and hand removals may change; the list
    // changes when codes leave or come back.
    const bool listChanged = !steps.removing.isEmpty() || !steps.restoring.empty();
    announce(listChanged ? StoresPart::List | StoresPart::Extras : StoresParts(StoresPart::Extras));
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
    settle();
    m_dataDirectory = dir;
}

void KestrovaStores::LoadInBackground(QObject *context, std::function<void()> loaded)
{
    settle();
    const QString dir = m_dataDirectory.isEmpty() ? DataDirectory() : m_dataDirectory;
    auto load = std::make_unique<BackgroundLoad>();
    load->loaded = std::move(loaded);
    load->reading = std::async(std::launch::async, [this, dir, clock = m_clock, context, parts = load.get()] {
        struct End {
            BackgroundLoad *parts;
            ~End() { parts->end(); }
        } end{parts};
        auto read = std::make_unique<KestrovaStores>();
        read->setDataDirectory(dir);
        read->setClock(clock);
        read->LoadDenyList();
        parts->publish(parts->codes, &read->m_index);
        // The codes may be wanted soon (a list page at start-up); the rest
        // gives way to the window and the engine. The word filters come next
        // (the same list page's rewrite waits for them), the profiles last.
        YieldToOtherThreads();
        read->LoadExtras();
        parts->publish(parts->words, &read->m_extras.wordFilters);
        read->LoadProfiles();
        read->m_listSeen.digestOf(read->denyListPath()); // taken now, off the window's thread
        // Taken in on the context's thread, unless a use of the list took it
        // in already; the call goes with the context.
        QMetaObject::invokeMethod(context, [this] { settle(); }, Qt::QueuedConnection);
        return read;
    });
    m_loading = std::move(load);
}

void KestrovaStores::takeLoaded()
{
    std::unique_ptr<KestrovaStores> read = m_loading->reading.get();
    const std::function<void()> loaded = std::move(m_loading->loaded);
    m_loading.reset();
    const DenyListChange reset;
    aboutToChange(reset);
    if (m_denyList.empty()) {
        m_denyList = std::move(read->m_denyList);
        m_index = std::move(read->m_index);
    } else {
        for (DenyListEntry &entry : read->m_denyList) {
            m_denyList.push_back(std::move(entry));
            m_index.appended(m_denyList.back(), qsizetype(m_denyList.size()) - 1);
        }
    }
    m_extras = std::move(read->m_extras);
    m_listSeen = std::move(read->m_listSeen);
    m_loadProblems.insert(m_loadProblems.end(), read->m_loadProblems.begin(), read->m_loadProblems.end());
    reindexHandRemovals();
    changed(reset);
    if (loaded)
        loaded();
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
    settle();
    const QString path = extrasPath();
    if (const std::optional<QString> problem = FileReadProblem(path, kMaxDenyExtrasBytes)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    ParsedExtras parsed = ReadExtrasFile(path);
    // Like the profiles: a record decorates the first entry with its code.
    qsizetype next = 0; // the records are in the list's order
    for (DenyListEntry &record : parsed.codeRecords) {
        const qsizetype at = m_index.firstPosition(record.code, m_denyList, next);
        if (at < 0)
            continue;
        next = at + 1;
        DenyListEntry *entry = &m_denyList[size_t(at)];
        m_index.expiryChanged(entry->expiresAt, record.expiresAt);
        entry->note = std::move(record.note);
        entry->expiresAt = record.expiresAt;
        entry->source = std::move(record.source);
    }
    m_extras = std::move(parsed.extras);
    // A file written before the digest was kept is taken as the list's own.
    const bool sameList = !parsed.listDigest || *parsed.listDigest == m_listSeen.digestOf(denyListPath());
    if (!sameList) {
        // The list was written after this file (a crash in between): the
        // list wins. Codes this file knew of that are gone were taken off
        // since, so no followed list brings them back unasked.
        QSet<QString> described;
        described.reserve(qsizetype(parsed.codeRecords.size()));
        for (const DenyListEntry &record : parsed.codeRecords)
            described.insert(QString(record.code.constData(), record.code.size())); // outlives `parsed`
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
    } else if (parsed.legacyImport) {
        m_extras.lastImport = UndoFromLegacySnapshot(*parsed.legacyImport, m_denyList, m_extras.handRemovals);
    }
    reindexHandRemovals();
    if (!parsed.codeRecords.empty())
        entriesChanged(0, qsizetype(m_denyList.size()), true);
}

bool KestrovaStores::SaveExtras(QString *error)
{
    std::unique_ptr<SaveSnapshot> save = takeSaveState();
    const bool saved = writeExtras(*save, m_denyList, m_extras, error);
    NoteSaved(*save);
    return saved;
}

bool KestrovaStores::writeExtras(SaveSnapshot &save, const std::deque<DenyListEntry> &list,
                                 const DenyListExtras &extras, QString *error)
{
    if (save.extrasBlocked) {
        if (error)
            *error = *save.extrasBlocked;
        return false;
    }
    return WriteExtrasFile(save.extrasPath, list, extras, save.listSeen.digestOf(save.listPath), error);
}

void KestrovaStores::LoadDenyList()
{
    settle();
    const QString path = denyListPath();
    if (const std::optional<QString> problem = FileReadProblem(path, kMaxProfileFileBytes)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    QByteArray bytes;
    const QStringList codes = ReadDenyListFile(path, &bytes);
    m_listSeen.remember(path, std::move(bytes));
    if (codes.isEmpty())
        return;
    const DenyListChange change{DenyListChange::Kind::Appended, qsizetype(m_denyList.size()), codes.size(), {}};
    aboutToChange(change);
    m_index.reserve(qsizetype(m_denyList.size()) + codes.size());
    for (const QString &code : codes) {
        DenyListEntry entry;
        entry.code = code;
        m_denyList.push_back(std::move(entry));
        m_index.appended(m_denyList.back(), qsizetype(m_denyList.size()) - 1);
    }
    changed(change);
    announce(StoresPart::List); // once for the whole file
}

bool KestrovaStores::WrittenFile::unchanged(const QString &atPath, quint64 now) const
{
    if (path != atPath || version != now)
        return false;
    // Still the file written then: nobody has replaced or touched it since.
    const QFileInfo info(atPath);
    return info.isFile() && info.size() == size && info.lastModified() == modified;
}

void KestrovaStores::WrittenFile::remember(const QString &atPath, quint64 now)
{
    const QFileInfo info(atPath);
    path = atPath;
    version = now;
    size = info.size();
    modified = info.lastModified();
}

QString KestrovaStores::SeenList::digestOf(const QString &path) const
{
    if (!bytes.isNull()) {
        digest = BytesDigest(bytes);
        bytes = QByteArray();
    }
    if (!digest.isEmpty() && file.unchanged(path, 0))
        return digest;
    return FileDigest(path);
}

void KestrovaStores::SeenList::remember(const QString &path, QByteArray seenBytes)
{
    file.remember(path, 0);
    digest.clear();
    bytes = std::move(seenBytes);
}

bool KestrovaStores::SaveDenyList(QString *error)
{
    std::unique_ptr<SaveSnapshot> save = takeSaveState();
    const bool saved = writeList(*save, m_denyList, error);
    NoteSaved(*save);
    return saved;
}

bool KestrovaStores::writeList(SaveSnapshot &save, const std::deque<DenyListEntry> &list, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (save.listBlocked)
        return fail(*save.listBlocked);
    // The writer keeps a file it cannot read; this says why in the system's words.
    if (const std::optional<QString> problem = FileReadProblem(save.listPath, kMaxProfileFileBytes))
        return fail(*problem);
    // The codes as written last: the same bytes would be written again.
    if (save.listWritten.unchanged(save.listPath, save.codesVersion))
        return true;
    QByteArray bytes;
    if (!WriteDenyListFile(save.listPath, list, error, &bytes))
        return false;
    save.listWritten.remember(save.listPath, save.codesVersion);
    save.listSeen.remember(save.listPath, std::move(bytes));
    save.listSeen.digestOf(save.listPath); // here, on the writing thread
    return true;
}

void KestrovaStores::LoadProfiles()
{
    settle();
    const QString path = profilesPath();
    if (const std::optional<QString> problem = FileReadProblem(path)) {
        m_loadProblems.push_back({path, *problem});
        return;
    }
    bool anyChanged = false;
    // One record at a time: the codes are only looked up, and no copy of
    // them is left between the names the list keeps.
    qsizetype next = 0;
    VisitProfileFile(path, [&](const DenyListEntry &record) {
        anyChanged = mergeProfile(record, &next) >= 0 || anyChanged;
    });
    if (!anyChanged)
        return;
    entriesChanged(0, qsizetype(m_denyList.size()));
    announce(StoresPart::Profiles);
}

bool KestrovaStores::SaveProfiles(QString *error)
{
    std::unique_ptr<SaveSnapshot> save = takeSaveState();
    const bool saved = writeProfiles(*save, m_denyList, error);
    NoteSaved(*save);
    return saved;
}

bool KestrovaStores::writeProfiles(SaveSnapshot &save, const std::deque<DenyListEntry> &list, QString *error)
{
    if (save.profilesBlocked) {
        if (error)
            *error = *save.profilesBlocked;
        return false;
    }
    if (save.profilesWritten.unchanged(save.profilesPath, save.profilesVersion))
        return true;
    if (!WriteProfileFile(save.profilesPath, list, error))
        return false;
    save.profilesWritten.remember(save.profilesPath, save.profilesVersion);
    return true;
}

std::unique_ptr<KestrovaStores::SaveSnapshot> KestrovaStores::takeSaveState()
{
    settle();
    auto save = std::make_unique<SaveSnapshot>();
    save->codesVersion = m_codesVersion;
    save->profilesVersion = m_profilesVersion;
    save->listPath = denyListPath();
    save->profilesPath = profilesPath();
    save->extrasPath = extrasPath();
    const auto blocked = [this](const QString &path) {
        QString reason;
        return writeBlocked(path, &reason) ? std::optional<QString>(reason) : std::nullopt;
    };
    save->listBlocked = blocked(save->listPath);
    save->profilesBlocked = blocked(save->profilesPath);
    save->extrasBlocked = blocked(save->extrasPath);
    save->listWritten = m_denyListWritten;
    save->profilesWritten = m_profilesWritten;
    save->listSeen = m_listSeen;
    return save;
}

std::unique_ptr<KestrovaStores::SaveSnapshot> KestrovaStores::TakeSaveSnapshot()
{
    std::unique_ptr<SaveSnapshot> save = takeSaveState();
    save->list = m_denyList;
    save->extras = m_extras;
    return save;
}

void KestrovaStores::WriteSaveSnapshot(SaveSnapshot &save)
{
    writeAll(save, save.list, save.extras);
}

void KestrovaStores::writeAll(SaveSnapshot &save, const std::deque<DenyListEntry> &list,
                              const DenyListExtras &extras)
{
    // A crash between two writes leaves the list newer than the files after
    // it: the profiles only decorate the list, and the side file names the
    // list it was written after, so loading knows whether to trust it.
    save.problems.clear();
    QString reason;
    if (!writeList(save, list, &reason)) {
        // The others would describe a list the disk does not hold.
        save.problems.push_back({save.listPath, reason});
        return;
    }
    if (!writeProfiles(save, list, &reason))
        save.problems.push_back({save.profilesPath, reason});
    if (!writeExtras(save, list, extras, &reason))
        save.problems.push_back({save.extrasPath, reason});
}

std::vector<DataFileProblem> KestrovaStores::NoteSaved(const SaveSnapshot &save)
{
    // A change since the snapshot has a newer version: it is written next time.
    m_denyListWritten = save.listWritten;
    m_profilesWritten = save.profilesWritten;
    m_listSeen = save.listSeen;
    return save.problems;
}

std::vector<DataFileProblem> KestrovaStores::SaveFiles()
{
    std::unique_ptr<SaveSnapshot> save = takeSaveState();
    writeAll(*save, m_denyList, m_extras);
    return NoteSaved(*save);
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
