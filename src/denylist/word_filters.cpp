/*
 * Keeps word filters in order of first addition, with a hash from each phrase's key to its
 * position for lookups. The key is the cut phrase with Latin letters case-folded, so phrases that
 * differ only in that case count as one filter. Each change bumps a process-wide version. Any
 * erase rebuilds the positions through reindex.
 */
#include "denylist/word_filters.h"

#include <algorithm>
#include <atomic>

namespace kestrova {
namespace {

// Trimmed and cut to the limit, never inside a surrogate pair.
QString CutPhrase(const QString &phrase)
{
    QString text = phrase.trimmed();
    if (text.size() > kWordPhraseLimit) {
        qsizetype end = kWordPhraseLimit;
        // Backs off one unit when the cut would keep a high surrogate without its low half. The
        // second trim drops any space left at the cut.
        if (text[end - 1].isHighSurrogate())
            --end;
        text.truncate(end);
        text = text.trimmed();
    }
    return text;
}

} // namespace

QString WordFilterKey(const QString &phrase)
{
    QString key = CutPhrase(phrase);
    // Only Latin-script units are folded; Hangul and other scripts compare as written.
    for (QChar &c : key)
        if (c.script() == QChar::Script_Latin)
            c = c.toCaseFolded();
    return key;
}

const WordFilter *WordFilterList::find(const QString &phrase) const
{
    const auto found = m_byKey.constFind(WordFilterKey(phrase));
    return found == m_byKey.cend() ? nullptr : &m_items[size_t(*found)];
}

bool WordFilterList::set(WordFilter filter)
{
    filter.phrase = CutPhrase(filter.phrase);
    // Unknown place bits are dropped before the check, so a filter with only such bits is refused.
    filter.places &= kAllWordPlaces;
    if (filter.phrase.isEmpty() || !filter.places || filter.expiresAt < 0)
        return false;
    const QString key = WordFilterKey(filter.phrase);
    const auto found = m_byKey.constFind(key);
    if (found != m_byKey.cend()) {
        WordFilter &old = m_items[size_t(*found)];
        // An identical filter counts as no change: the result is false and the version stays. A
        // different filter replaces the old one at its position.
        if (old == filter)
            return false;
        old = std::move(filter);
        changed();
        return true;
    }
    m_byKey.insert(key, qsizetype(m_items.size()));
    m_items.push_back(std::move(filter));
    changed();
    return true;
}

bool WordFilterList::remove(const QString &phrase)
{
    const auto found = m_byKey.constFind(WordFilterKey(phrase));
    if (found == m_byKey.cend())
        return false;
    // Erasing shifts the positions of later filters, so the hash has to be rebuilt.
    m_items.erase(m_items.begin() + *found);
    reindex();
    return true;
}

int WordFilterList::removeExpired(qint64 now)
{
    const auto removed = std::erase_if(m_items, [now](const WordFilter &f) {
        // An expiry of 0 never expires, and an expiry equal to now counts as past. With now = 100,
        // an expiry of 100 goes, while 101 and 0 stay.
        return f.expiresAt != 0 && f.expiresAt <= now;
    });
    if (removed > 0)
        reindex();
    return int(removed);
}

qint64 WordFilterList::nextExpiry() const
{
    qint64 next = 0;
    for (const WordFilter &f : m_items)
        if (f.expiresAt != 0 && (next == 0 || f.expiresAt < next))
            next = f.expiresAt;
    return next;
}

void WordFilterList::assign(std::vector<WordFilter> filters)
{
    m_items.clear();
    m_byKey.clear();
    // The version is bumped here too, so even an empty assignment counts as a change. Refused
    // filters are dropped, and a later filter with the same key overwrites an earlier one at the
    // earlier one's position.
    changed();
    for (WordFilter &f : filters)
        set(std::move(f));
}

void WordFilterList::changed()
{
    static std::atomic<quint64> versions{0};
    // The counter is shared by all lists, so each change gets a value that no earlier change had.
    m_version = ++versions;
}

void WordFilterList::reindex()
{
    changed();
    m_byKey.clear();
    m_byKey.reserve(qsizetype(m_items.size()));
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
        m_byKey.insert(WordFilterKey(m_items[size_t(i)].phrase), i);
}

} // namespace kestrova
