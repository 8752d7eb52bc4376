// The deny list at scale: for lists of 1000, 10000, 50000 and 100000 codes
// (each with a profile name and extras), what the reader waits for:
//   program   the real program in a private Xvfb against the demo forum (as
//             bench/e2e starts it): start to the first page, start to the
//             greyed titles of a board list it starts on, its resident memory;
//             beside the same with 10 codes;
//   files     the three files loaded and saved, an import of 6000 codes, 1000
//             expired entries leaving, a followed list of 5000 read and left;
//   dialog    the deny-list dialog opened, sorted, searched and scrolled, and
//             the import preview with 6000 rows (painted offscreen).
// Every figure is printed with its runs and beside its target; nothing is asserted.
// Usage: scale_bench [--runs N] [--program-runs N] [--sizes 1000,10000,...] [--only program,files,dialog]
//                    [--without-undo]
//        scale_bench --seed DIR N   (writes the files of N codes into DIR, nothing else)
#include "scale_bench.h"
#include "scale_lists.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace kestrova::bench {

void Figures::add(int size, const char *name, double value)
{
    const QString key = QString::fromUtf8(name);
    if (!m_names.contains(key))
        m_names << key;
    m_values[{size, key}] << value;
}

QList<double> Figures::runs(int size, const QString &name) const
{
    return m_values.value({size, name});
}

double Figures::median(int size, const QString &name) const
{
    return Median(runs(size, name));
}

namespace {

constexpr int kBaseSize = 10; // the program's figures are set against these

QString Runs(const QList<double> &values)
{
    QStringList shown;
    for (double v : values)
        shown << QString::number(v, 'f', v < 10 ? 1 : 0);
    return shown.join(QStringLiteral(", "));
}

void Line(const QString &what, int size, double value, const QString &unit, const QString &target, bool met,
          const QList<double> &runs)
{
    std::printf(unit == QLatin1String("x") ? "%-40s %7d  %9.2f %-4s %-22s %-8s runs [%s]\n"
                                           : "%-40s %7d  %9.1f %-4s %-22s %-8s runs [%s]\n",
                qPrintable(what), size, value, qPrintable(unit),
                qPrintable(target), target.isEmpty() ? "" : (met ? "met" : "NOT MET"), qPrintable(Runs(runs)));
    std::fflush(stdout);
}

// Milliseconds at the largest size against a fixed limit; the smaller sizes for the trend.
void PrintTimes(const Figures &figures, const QList<int> &sizes, const QStringList &names)
{
    const int largest = sizes.isEmpty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    for (const QString &name : names) {
        const bool dialog = name.contains(QLatin1String("open"));
        const double limit = dialog ? 300 : 100;
        for (const int size : sizes) {
            if (!figures.has(size, name))
                continue;
            const double value = figures.median(size, name);
            const bool judged = size == largest || name.contains(QLatin1String("preview"));
            Line(name, size, value, QStringLiteral("ms"), judged ? QStringLiteral("< %1 ms").arg(limit) : QString(),
                 value < limit, figures.runs(size, name));
        }
    }
}

void PrintProgram(const Figures &figures, const QList<int> &sizes)
{
    for (const char *name : {"start to first page", "start to greyed list"}) {
        const QString key = QString::fromUtf8(name);
        const double base = figures.median(kBaseSize, key);
        for (const int size : sizes) {
            if (!figures.has(size, key))
                continue;
            const double value = figures.median(size, key);
            Line(key, size, value, QStringLiteral("ms"), QString(), true, figures.runs(size, key));
            if (size != kBaseSize && base > 0)
                Line(QStringLiteral("  ratio to %1 codes").arg(kBaseSize), size, value / base, QStringLiteral("x"),
                     QStringLiteral("<= 1.10 x"), value / base <= 1.10, {});
        }
    }
    const QString rss = QStringLiteral("RSS of the program (MiB)");
    const double base = figures.median(kBaseSize, rss);
    for (const int size : sizes) {
        if (!figures.has(size, rss))
            continue;
        const double value = figures.median(size, rss);
        Line(rss, size, value, QStringLiteral("MiB"), QString(), true, figures.runs(size, rss));
        if (size != kBaseSize)
            Line(QStringLiteral("  more than with %1 codes").arg(kBaseSize), size, value - base, QStringLiteral("MiB"),
                 QStringLiteral("< 40 MiB"), value - base < 40, {});
    }
}

QString Argument(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

} // namespace
} // namespace kestrova::bench

int main(int argc, char **argv)
{
    using namespace kestrova::bench;
    // The dialogs draw offscreen; their setting ("UseAutoProfile") goes to a
    // directory of the bench's own, not the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --seed DIR N: only writes the three files of N codes into DIR (to
    // look into the program by hand with the same list).
    if (const qsizetype seedAt = args.indexOf(QStringLiteral("--seed")); seedAt > 0 && seedAt + 2 < args.size())
        return SeedDataFiles(args.at(seedAt + 1), args.at(seedAt + 2).toInt(), {QStringLiteral("K8724j13uI8D"), QStringLiteral("nnz0QJWsU7kW")}) ? 0 : 1;
    const int runs = std::max(1, Argument(args, QStringLiteral("--runs")).toInt() ?: 5);
    const int programRuns = std::max(1, Argument(args, QStringLiteral("--program-runs")).toInt() ?: 3);
    QList<int> sizes = {1000, 10000, 50000, 100000};
    if (const QString given = Argument(args, QStringLiteral("--sizes")); !given.isEmpty()) {
        sizes.clear();
        for (const QString &size : given.split(QLatin1Char(',')))
            sizes << size.toInt();
    }
    // --without-undo: lists without the undo record of a last import.
    SetSeedWithoutUndo(args.contains(QStringLiteral("--without-undo")));
    const QString onlyArg = Argument(args, QStringLiteral("--only"));
    const QStringList only = onlyArg.isEmpty() ? QStringList() : onlyArg.split(QLatin1Char(','));
    const auto wanted = [&](const char *part) { return only.isEmpty() || only.contains(QLatin1String(part)); };
    if (qEnvironmentVariableIsEmpty("KESTROVA_BINARY"))
        qputenv("KESTROVA_BINARY", KESTROVA_BENCH_PROGRAM);
    if (qEnvironmentVariableIsEmpty("KESTROVA_FORUM_BINARY"))
        qputenv("KESTROVA_FORUM_BINARY", KESTROVA_BENCH_FORUM);

    std::printf("Kestrova deny list at scale (medians; in-process figures over %d runs, the program's over %d)\n",
                runs, programRuns);
    std::printf("%-40s %7s  %9s %-4s %-22s %-8s\n", "figure", "codes", "median", "", "target", "");
    Figures figures;
    if (wanted("files") || wanted("dialog")) {
        for (const int size : sizes)
            MeasureInProcess(size, runs, figures);
        MeasureImportPreview(runs, figures);
        PrintTimes(figures, sizes + QList<int>{6000}, figures.names());
    }
    if (wanted("program")) {
        Figures program;
        MeasureProgram(QList<int>{kBaseSize} + sizes, programRuns, program);
        PrintProgram(program, QList<int>{kBaseSize} + sizes);
    }
    return 0;
}
