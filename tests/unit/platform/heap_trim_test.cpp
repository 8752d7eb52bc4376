// The heap gives back what page-sized work freed, once, after a quiet moment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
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

#if defined(__GLIBC__)
#include <malloc.h>

// Once a large block has been freed, a block of a MiB or more is still
// mapped on its own (and so given back when freed), not kept in the heap.
// Run in a process of its own: a free chunk that earlier tests left in the
// heap would serve the block without a mapping.
TEST(HeapTrim, LargeBlocksStayMappedAfterALargerOneWasFreed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MapLargeBlocks(1024 * 1024);
            const auto mapped = [] { return mallinfo2().hblkhd; };
            void *large = std::malloc(8 * 1024 * 1024);
            std::free(large); // left to itself the library would keep blocks up to 8 MiB in the heap from now on
            const size_t before = mapped();
            void *block = std::malloc(2 * 1024 * 1024);
            const size_t during = mapped();
            std::free(block);
            const size_t after = mapped();
            std::fprintf(stderr, "mapped before %zu, with the block %zu, after its free %zu\n", before, during,
                         after);
            std::exit(large && block && during >= before + 2 * 1024 * 1024 && after == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif
