/*
 * Returns freed heap memory to the system once allocations go quiet: each call restarts one shared
 * single-shot timer, so only the last call in a burst trims, and a counter records completed
 * trims.
 */
#include "platform/heap_trim.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrova {
namespace {

quint64 g_trims = 0;

QTimer *TrimTimer()
{
    // Parented to the application so that it goes before the event loop does.
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, [] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            ++g_trims;
        });
        return t;
    }();
    return timer;
}

} // namespace

void TrimHeapWhenQuiet(std::chrono::milliseconds quiet)
{
    if (!QCoreApplication::instance())
        return;
    // Restarting an active single-shot timer pushes the trim back by the full quiet period.
    TrimTimer()->start(quiet);
}

void MapLargeBlocks(std::size_t bytes)
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(bytes));
#else
    Q_UNUSED(bytes);
#endif
}

quint64 HeapTrimsDone() { return g_trims; }

} // namespace kestrova
