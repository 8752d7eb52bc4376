// The stores' word filters and author tags: kept with the side file's other
// extras, so they load, save and survive a crash between the writes with it.
#include "denylist/kestrova_stores.h"

namespace kestrova {

bool KestrovaStores::SetWordFilter(const WordFilter &filter)
{
    settle();
    if (!m_extras.wordFilters.set(filter))
        return false;
    announce(StoresPart::Extras);
    return true;
}

bool KestrovaStores::RemoveWordFilter(const QString &phrase)
{
    settle();
    if (!m_extras.wordFilters.remove(phrase))
        return false;
    announce(StoresPart::Extras);
    return true;
}

const WordFilter *KestrovaStores::FindWordFilter(const QString &phrase) const
{
    settle();
    return m_extras.wordFilters.find(phrase);
}

int KestrovaStores::RemoveExpiredWordFilters(qint64 nowSeconds)
{
    settle();
    const int removed = m_extras.wordFilters.removeExpired(nowSeconds);
    if (removed > 0)
        announce(StoresPart::Extras);
    return removed;
}

qint64 KestrovaStores::NextWordFilterExpiry() const
{
    settle();
    return m_extras.wordFilters.nextExpiry();
}

bool KestrovaStores::SetAuthorTag(const AuthorTag &tag)
{
    settle();
    if (!m_extras.authorTags.set(tag))
        return false;
    announce(StoresPart::Extras);
    return true;
}

bool KestrovaStores::RemoveAuthorTag(const QString &code)
{
    settle();
    if (!m_extras.authorTags.remove(code))
        return false;
    announce(StoresPart::Extras);
    return true;
}

const AuthorTag *KestrovaStores::FindAuthorTag(const QString &code) const
{
    settle();
    return m_extras.authorTags.find(code);
}

} // namespace kestrova
