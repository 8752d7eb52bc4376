#include "deny_list_expiry.h"

#include "kestrova_stores.h"

#include <algorithm>

namespace kestrova {
namespace {
// The wait is cut into pieces of at most this: a clock set forward, or a
// machine waking from sleep, is noticed within it.
constexpr qint64 kLongestWaitMs = 60LL * 60 * 1000;
} // namespace

DenyListExpiry::DenyListExpiry(KestrovaStores &stores, QObject *parent)
    : QObject(parent)
    , m_stores(stores)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DenyListExpiry::RemoveExpiredNow);
    // Entries come and go with their expiries; an entry's expiry and the
    // word filters are extras. The profiles change no expiry.
    connect(&m_stores.notifier(), &StoresNotifier::listChanged, this, &DenyListExpiry::Reschedule);
    connect(&m_stores.notifier(), &StoresNotifier::extrasChanged, this, &DenyListExpiry::Reschedule);
}

void DenyListExpiry::Start()
{
    m_started = true;
    RemoveExpiredNow();
}

void DenyListExpiry::Reschedule()
{
    if (!m_started)
        return;
    const qint64 codes = m_stores.NextExpiry();
    const qint64 words = m_stores.NextWordFilterExpiry();
    const qint64 next = codes == 0 || (words != 0 && words < codes) ? words : codes;
    if (next == 0) {
        m_timer.stop();
        return;
    }
    const qint64 waitMs = std::clamp<qint64>((next - m_stores.now()) * 1000, 0, kLongestWaitMs);
    m_timer.start(int(waitMs));
}

void DenyListExpiry::Stop()
{
    m_started = false;
    m_timer.stop();
}

void DenyListExpiry::RemoveExpiredNow()
{
    // The removal is announced, which reschedules; so does the end here.
    const qint64 at = m_stores.now();
    const int count = m_stores.RemoveExpired(at);
    const int words = m_stores.RemoveExpiredWordFilters(at);
    Reschedule();
    if (count > 0)
        emit removed(count);
    if (count > 0 || words > 0)
        emit removedWithWords(count, words);
}

QString ExpiredStatusText(int codes, int words)
{
    if (words == 0)
        return QStringLiteral("기한이 지난 차단 %1개를 목록에서 뺐습니다.").arg(codes);
    if (codes == 0)
        return QStringLiteral("기한이 지난 단어 차단 %1개를 목록에서 뺐습니다.").arg(words);
    return QStringLiteral("기한이 지난 차단 %1개와 단어 차단 %2개를 목록에서 뺐습니다.").arg(codes).arg(words);
}

} // namespace kestrova
