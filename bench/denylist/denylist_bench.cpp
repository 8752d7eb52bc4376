// Deny-list lookups and file loading with 6000 codes, the most one import adds.
#include "denylist/deny_list_block.h"
#include "denylist/kestrova_stores.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kestrova;

namespace {

constexpr int kCodes = 6000;

// Author codes look like "Qw7RtPz3LmKa": twelve letters and digits.
QString CodeNumber(int i)
{
    // The number is written in base 36, four digits, zero-padded, so i = 0 gives "Qw7RtPz30000"
    // and i = 5999 gives "Qw7RtPz304mn". Each code stays twelve characters and is distinct for
    // every i below kCodes.
    return QStringLiteral("Qw7RtPz3%1").arg(i, 4, 36, QLatin1Char('0'));
}

void Fill(KestrovaStores &stores)
{
    for (int i = 0; i < kCodes; ++i) {
        DenyListEntry entry;
        entry.code = CodeNumber(i);
        entry.profileName = QStringLiteral("토론자%1").arg(i);
        // Each entry gets its own check time, so no two saved profile records are identical.
        entry.profileCheckedAt = 1700000000 + i;
        stores.AddDenied(entry);
    }
}

// A full linear scan: the code looked up is not in the list (the usual case
// for a page's authors).
void BM_IsDeniedMiss(benchmark::State &state)
{
    KestrovaStores stores;
    Fill(stores);
    const QString unknown = QStringLiteral("Zz9NotListed");
    for (auto _ : state)
        benchmark::DoNotOptimize(stores.IsDenied(unknown));
}
BENCHMARK(BM_IsDeniedMiss);

void BM_IsDeniedHitInTheMiddle(benchmark::State &state)
{
    KestrovaStores stores;
    Fill(stores);
    // Index 3000 is the 3001st code added by Fill.
    const QString middle = CodeNumber(kCodes / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(stores.IsDenied(middle));
}
BENCHMARK(BM_IsDeniedHitInTheMiddle);

// Writes both files once, into a temporary directory that is removed when the object is destroyed.
// Benchmarks build it before their timing loop, so the writing is never timed.
struct SavedFiles {
    QTemporaryDir dir;
    SavedFiles()
    {
        KestrovaStores stores;
        stores.setDataDirectory(dir.path());
        Fill(stores);
        stores.SaveDenyList();
        stores.SaveProfiles();
    }
};

void BM_LoadDenyList(benchmark::State &state)
{
    SavedFiles files;
    for (auto _ : state) {
        KestrovaStores stores;
        stores.setDataDirectory(files.dir.path());
        stores.LoadDenyList();
        benchmark::DoNotOptimize(stores.denyList().size());
    }
}
BENCHMARK(BM_LoadDenyList)->Unit(benchmark::kMillisecond);

// Merging 6000 records into a list of 6000: each record scans the list.
void BM_LoadProfiles(benchmark::State &state)
{
    SavedFiles files;
    KestrovaStores loaded;
    loaded.setDataDirectory(files.dir.path());
    loaded.LoadDenyList();
    for (auto _ : state) {
        // Rebuilding the list from the loaded entries is left out of the timing, so each iteration
        // measures LoadProfiles alone, merging into a fresh list of 6000.
        state.PauseTiming();
        KestrovaStores stores;
        stores.setDataDirectory(files.dir.path());
        for (const DenyListEntry &entry : loaded.denyList())
            stores.AddDenied(entry);
        state.ResumeTiming();
        stores.LoadProfiles();
        // front() needs a non-empty list, which the 6000 entries added above provide.
        benchmark::DoNotOptimize(stores.denyList().front().profileName);
    }
}
BENCHMARK(BM_LoadProfiles)->Unit(benchmark::kMillisecond);

void BM_SaveBothFiles(benchmark::State &state)
{
    QTemporaryDir dir;
    KestrovaStores stores;
    stores.setDataDirectory(dir.path());
    Fill(stores);
    for (auto _ : state) {
        // Every iteration rewrites the same two files in the same directory.
        benchmark::DoNotOptimize(stores.SaveDenyList());
        benchmark::DoNotOptimize(stores.SaveProfiles());
    }
}
BENCHMARK(BM_SaveBothFiles)->Unit(benchmark::kMillisecond);

// An import of 6000 new codes into an empty list: every line asks IsDenied.
void BM_ImportBlock(benchmark::State &state)
{
    KestrovaStores source;
    Fill(source);
    QString html = BuildDenyListBlock(source.denyList());
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    for (auto _ : state) {
        KestrovaStores stores;
        // New, empty stores each iteration, so all 6000 codes are new every time; a limit of 6000
        // equals kCodes, so no code is left out.
        benchmark::DoNotOptimize(ImportDenyListBlock(stores, html, 6000).added);
    }
}
BENCHMARK(BM_ImportBlock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument the benchmark library did not recognise ends the program with status 1, before
    // any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
