// The heap gives back what page-sized work freed, once, after a quiet moment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/heap_trim.h"
#include "wait_until.h"

using namespace kestrova;

namespace {

// Resident pages of this process, in KiB.
qint64 ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * 4;
}

} // namespace

TEST(HeapTrim, FreedPagesGoBackOnceAfterABurst)
{
    // 32 MiB in small blocks, with every 16th kept:
    // the freed space lies between live blocks, where only a trim reaches it.
    std::vector<char *> blocks;
    for (int i = 0; i < 4096; ++i) {
        char *b = static_cast<char *>(std::malloc(8192));
        ASSERT_TRUE(b);
        std::memset(b, i, 8192);
        blocks.push_back(b);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        if (i % 16)
            std::free(std::exchange(blocks[i], nullptr));
    const qint64 before = ResidentKiB();
    ASSERT_GT(before, 0);

    const quint64 trims = HeapTrimsDone();
    for (int i = 0; i < 5; ++i)
        TrimHeapWhenQuiet(std::chrono::milliseconds(200));
    ASSERT_TRUE(test::WaitUntil([&] { return HeapTrimsDone() > trims; }));
    // Most of the 30 MiB freed is no longer resident.
    EXPECT_LT(ResidentKiB(), before - 16 * 1024) << "before " << before << " KiB";
    // A burst of requests is one trim: one more request, due after any of
    // the burst's, brings the count to two.
    TrimHeapWhenQuiet(std::chrono::milliseconds(200));
    ASSERT_TRUE(test::WaitUntil([&] { return HeapTrimsDone() > trims + 1; }));
    EXPECT_EQ(HeapTrimsDone(), trims + 2);
    for (char *b : blocks)
        std::free(b);
}
