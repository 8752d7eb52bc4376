// Whole-program measurements, taken from outside the program the way the
// end-to-end tests drive it (a private Xvfb, the DevTools endpoint, the
// accessibility bus, /proc):
//   1. start-up to the first page shown, alternating with a bare Qt WebEngine
//      window on the same page, after one untimed start of each (the ratio,
//      with its spread over the runs, and the CPU time each program's own
//      process and its engine processes had used by then), the same against
//      the bare window drawn by Qt Quick's software scene graph as Kestrova is
//      on this display (startup-same), and the bare window against itself for
//      the machine's own spread (startup-floor);
//   2. memory (RSS and PSS of the program and its web-engine children) with 1 and 10 tabs,
//      and the bare window's with its one page;
//   3. a click on a board-list link until the greyed titles are on screen, against the
//      same list loaded without filtering, click for click (the ratio, with its spread),
//      and the same with 200 word filters and 500 author tags beside the deny list,
//      and two programs without filtering against each other (list-floor);
//   4. document complete to the marked comments of the 200-comment article with a
//      6000-code deny list, without and with the 200 words and 500 tags, and two
//      programs with the deny list alone against each other (comments-floor);
//   5. the longest stall of the user-interface thread while a list fetch waits on a
//      silent server (the slowest answer to an accessibility call);
//   6. the list rewrite's throughput on the forum's own list page;
//   7. the crash loop: edits through the window, each killed seconds later,
//      with both files checked (only with --only crash-loop; --rounds N, default 20).
// Results are printed beside their targets; nothing is asserted.
// Usage: e2e_bench [--runs N] [--only rewrite,startup,startup-same,startup-floor,memory,list,list-floor,comments,comments-floor,stall,crash-loop] [--rounds N]
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

#include "demo_site.h"
#include "denylist/kestrova_stores.h"
#include "filter/list_rewrite.h"
#include "forum_data.h"
#include "harness.h"
#include "median.h"
#include "run_for.h"
#include "crash_loop.h"
#include "page_probes.h"
#include "process_memory.h"

using namespace kestrova::e2e;

namespace {

int g_runs = 3;
int g_rounds = 20;

void Report(const char *name, const QList<double> &values, const char *unit)
{
    QStringList shown;
    for (double v : values)
        shown << QString::number(v, 'f', 0);
    std::printf("%-44s median %8.0f %s   runs [%s]\n", name, Median(values), unit, qPrintable(shown.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

// A figure beside its target: "<= 1.10", ">= 500" and the like.
void Target(const char *name, double value, const char *unit, const char *comparison, double target)
{
    const bool met = comparison[0] == '<' ? value <= target : value >= target;
    std::printf("%-44s %8.2f %-5s target %s %.2f %s  %s\n", name, value, unit, comparison, target, unit,
                met ? "met" : "NOT MET");
    std::fflush(stdout);
}

// A ratio over alternating runs: its median judged as before, and its
// spread (each run's own ratio), whose largest must meet the target too.
void RatioSpread(const char *name, const QList<double> &numerators, const QList<double> &denominators, double target)
{
    QList<double> ratios;
    for (qsizetype i = 0; i < qMin(numerators.size(), denominators.size()); ++i)
        if (denominators[i] > 0)
            ratios << numerators[i] / denominators[i];
    if (ratios.isEmpty())
        return;
    Target(name, Median(numerators) / Median(denominators), "x", "<=", target);
    const double low = *std::min_element(ratios.begin(), ratios.end());
    const double high = *std::max_element(ratios.begin(), ratios.end());
    QStringList shown;
    for (double r : ratios)
        shown << QString::number(r, 'f', 2);
    std::printf("%-44s min %.2f  median %.2f  max %.2f  target <= %.2f in every run  %s   runs [%s]\n", "  spread over the runs",
                low, Median(ratios), high, target, high <= target ? "met" : "NOT MET", qPrintable(shown.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

bool Start(KestrovaSession &s, const std::function<void(KestrovaSession &)> &seed = {})
{
    QString error = s.prepare();
    if (error.isEmpty() && seed)
        seed(s);
    if (error.isEmpty())
        error = s.launch();
    if (!error.isEmpty())
        std::fprintf(stderr, "e2e_bench: %s\n", qPrintable(error));
    return error.isEmpty();
}

// The reader's 200 word filters (every place; one is a topic of the free
// board's first page, the others stand nowhere) and 500 author tags (every
// author of the forum, the rest made up), written with the deny list by the
// program's own stores.
constexpr int kWordFilters = 200;
constexpr int kAuthorTags = 500;
bool WriteListWithWordsAndTags(const QString &dataDir, const QStringList &codes)
{
    kestrova::KestrovaStores stores;
    stores.setDataDirectory(dataDir);
    for (const QString &code : codes)
        stores.AddDenied({code, QString(), 0});
    stores.SetWordFilter({QStringLiteral("재택근무"), kestrova::kAllWordPlaces, false, 0, kestrova::WordAction::Grey});
    for (int i = 1; i < kWordFilters; ++i)
        stores.SetWordFilter({QStringLiteral("금칙어%1 표현").arg(i), kestrova::kAllWordPlaces, i % 3 == 0, 0,
                              i % 5 == 0 ? kestrova::WordAction::Fold : kestrova::WordAction::Grey});
    int tags = 0;
    for (const tolva::Author &a : tolva::ForumData::instance().authors())
        tags += stores.SetAuthorTag({QString::fromStdString(a.code), QStringLiteral("태그"), QStringLiteral("#3366FF")});
    for (int i = 0; tags < kAuthorTags; ++i)
        tags += stores.SetAuthorTag({QStringLiteral("Tg%1Zz").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("태그%1").arg(i),
                                     QStringLiteral("#CC0000")});
    return stores.SaveFiles().empty();
}

std::unique_ptr<DevToolsPage> HomePage(KestrovaSession &s)
{
    auto page = s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); });
    if (page && !s.waitForScript(*page, QStringLiteral("document.readyState === 'complete' && !!document.querySelector('h1')")))
        page.reset();
    return page;
}

// The home page with `recorder` run in every document loaded after it.
std::unique_ptr<DevToolsPage> RecordingHomePage(KestrovaSession &s, const QString &recorder)
{
    auto page = HomePage(s);
    if (!page)
        return page;
    page->call(QStringLiteral("Page.enable"));
    page->call(QStringLiteral("Page.addScriptToEvaluateOnNewDocument"), {{QStringLiteral("source"), recorder}});
    return page;
}

// The program measured ($KESTROVA_BINARY when set, for comparing builds) and
// the bare window ($KESTROVA_BARE_BINARY when set: another build of the
// program, to measure one build's start-up against another's).
const QByteArray kProgram = qEnvironmentVariableIsEmpty("KESTROVA_BINARY") ? QByteArray(KESTROVA_BENCH_PROGRAM)
                                                                            : qgetenv("KESTROVA_BINARY");
const QByteArray kBareWindow = qEnvironmentVariableIsEmpty("KESTROVA_BARE_BINARY") ? QByteArray(KESTROVA_BENCH_BARE_WINDOW)
                                                                                     : qgetenv("KESTROVA_BARE_BINARY");

// 1. Start-up: from starting the process to the portal's page complete in the
// first tab; Kestrova and the bare window take turns so both see the same machine.
// Each starts once untimed first: the first start of either on a new session
// creates its profile's files and pulls its libraries into memory, which a
// reader pays once, not at every start. Within each pair the one that goes
// first alternates, so neither always follows the other's exit.
// Alternating starts of two programs on the same page, each started once
// untimed first; their milliseconds to the first page, run by run.
struct StartupRuns {
    QList<double> first, second;
    // CPU ms used by then: the program's own process and its engine processes.
    QList<double> firstCpu, firstEngineCpu, secondCpu, secondEngineCpu;
};

// `otherSceneGraph`, when set, is the Qt Quick scene graph the other program
// is started with (QT_QUICK_BACKEND).
StartupRuns AlternatingStarts(const QByteArray &one, const QByteArray &other, const QByteArray &otherSceneGraph = {})
{
    StartupRuns runs;
    SessionOptions options;
    options.accessibility = false;
    KestrovaSession s(QStringLiteral("bench-startup"), options);
    if (!s.prepare().isEmpty())
        return runs;
    // The milliseconds to the first page, or -1 when the program did not get
    // there; `cpu` gets the CPU time its processes had used by then.
    const auto timedStart = [&](const QByteArray &binary, TreeCpu *cpu) {
        qputenv("KESTROVA_BINARY", binary);
        const bool otherScene = !otherSceneGraph.isEmpty() && binary == other;
        if (otherScene)
            qputenv("QT_QUICK_BACKEND", otherSceneGraph);
        QElapsedTimer t;
        t.start();
        const bool launched = s.launch().isEmpty();
        if (otherScene)
            qunsetenv("QT_QUICK_BACKEND");
        const bool shown = launched && HomePage(s);
        const double ms = double(t.elapsed());
        if (cpu)
            *cpu = MeasureTreeCpu(s.pid());
        s.terminate();
        return shown ? ms : -1.0;
    };
    bool ok = timedStart(one, nullptr) >= 0 && timedStart(other, nullptr) >= 0;
    for (int i = 0; ok && i < g_runs; ++i) {
        const bool oneFirst = i % 2 == 0;
        TreeCpu cpuA, cpuB;
        const double a = timedStart(oneFirst ? one : other, &cpuA);
        const double b = a < 0 ? -1.0 : timedStart(oneFirst ? other : one, &cpuB);
        ok = a >= 0 && b >= 0;
        if (ok) {
            const TreeCpu &cpuOne = oneFirst ? cpuA : cpuB, &cpuOther = oneFirst ? cpuB : cpuA;
            runs.first << (oneFirst ? a : b);
            runs.second << (oneFirst ? b : a);
            runs.firstCpu << cpuOne.rootMs;
            runs.firstEngineCpu << cpuOne.othersMs;
            runs.secondCpu << cpuOther.rootMs;
            runs.secondEngineCpu << cpuOther.othersMs;
        }
    }
    qputenv("KESTROVA_BINARY", kProgram);
    if (!ok)
        std::fprintf(stderr, "e2e_bench: a start-up run did not reach the first page\n");
    return runs;
}

void StartupToFirstPage()
{
    const StartupRuns runs = AlternatingStarts(kProgram, kBareWindow);
    Report("start-up to first page shown", runs.first, "ms");
    Report("  CPU by then: its own process", runs.firstCpu, "ms");
    Report("  CPU by then: its engine processes", runs.firstEngineCpu, "ms");
    Report("start-up, bare Qt WebEngine window", runs.second, "ms");
    Report("  CPU by then: its own process", runs.secondCpu, "ms");
    Report("  CPU by then: its engine processes", runs.secondEngineCpu, "ms");
    RatioSpread("start-up ratio Kestrova / bare window", runs.first, runs.second, 1.15);
}

// 1a. The same, with the bare window drawn by Qt Quick's software scene
// graph as Kestrova's is where OpenGL is drawn by the processor (Xvfb is):
// what Kestrova's own work costs at start-up, the drawing set aside.
void StartupSameSceneGraph()
{
    const StartupRuns runs = AlternatingStarts(kProgram, kBareWindow, QByteArrayLiteral("software"));
    Report("start-up to first page shown", runs.first, "ms");
    Report("  CPU by then: its own process", runs.firstCpu, "ms");
    Report("start-up, bare window, software scene graph", runs.second, "ms");
    Report("  CPU by then: its own process", runs.secondCpu, "ms");
    RatioSpread("start-up ratio Kestrova / bare, same drawing", runs.first, runs.second, 1.15);
}

// 1b. The machine's own spread: the bare window against itself, measured as
// above. A ratio target that this pass cannot meet in every run is beyond
// what any program can show on this machine.
void StartupNoiseFloor()
{
    const StartupRuns runs = AlternatingStarts(kBareWindow, kBareWindow);
    Report("start-up, bare window (first of each pair)", runs.first, "ms");
    Report("start-up, bare window (second of each pair)", runs.second, "ms");
    RatioSpread("start-up ratio bare / bare (noise floor)", runs.first, runs.second, 1.15);
}

// The bare window's memory with its one page, measured as Kestrova's is.
TreeMemory BareWindowMemory()
{
    SessionOptions options;
    options.accessibility = false;
    KestrovaSession s(QStringLiteral("bench-memory-bare"), options);
    qputenv("KESTROVA_BINARY", kBareWindow);
    const bool started = Start(s);
    qputenv("KESTROVA_BINARY", kProgram);
    if (!started || !HomePage(s))
        return {};
    RunFor(3000);
    return MeasureProcessTree(s.pid());
}

// 2. Memory with one tab, then with ten (pop-ups opened from the page become tabs).
void MemoryWithTabs()
{
    // The floor first, alone: processes of the same engine alive beside it
    // would share its library pages and so lower its PSS.
    const TreeMemory bare = BareWindowMemory();
    SessionOptions options;
    options.accessibility = false;
    KestrovaSession s(QStringLiteral("bench-memory"), options);
    if (!Start(s))
        return;
    auto home = HomePage(s);
    if (!home)
        return;
    RunFor(3000);
    const TreeMemory one = MeasureProcessTree(s.pid());
    for (int i = 2; i <= 10; ++i) {
        home->evaluate(QStringLiteral("window.open(location.href), true"), true);
        WaitUntil([&] { return s.pages().size() >= i; });
    }
    WaitUntil(
        [&] {
            const QList<DevToolsTarget> pages = s.pages();
            return pages.size() >= 10
                && std::all_of(pages.begin(), pages.end(), [&](const DevToolsTarget &t) { return t.url == s.forum().portalHomeUrl(); });
        });
    RunFor(5000);
    const TreeMemory ten = MeasureProcessTree(s.pid());
    std::printf("%-44s %d tabs, %d processes, RSS %lld MiB, PSS %lld MiB\n", "memory", 1, one.processes,
                one.rssKiB / 1024, one.pssKiB / 1024);
    std::printf("%-44s %d tabs, %d processes, RSS %lld MiB, PSS %lld MiB\n", "memory", int(s.pages().size()),
                ten.processes, ten.rssKiB / 1024, ten.pssKiB / 1024);
    std::printf("%-44s %d tabs, %d processes, RSS %lld MiB, PSS %lld MiB\n", "memory, bare Qt WebEngine window", 1,
                bare.processes, bare.rssKiB / 1024, bare.pssKiB / 1024);
    if (bare.pssKiB > 0)
        Target("PSS Kestrova - bare window, 1 tab", double(one.pssKiB - bare.pssKiB) / 1024, "MiB", "<=", 15);
    std::fflush(stdout);
}

// Records, in every document of the tab, when a board list is first drawn.
const QString kShownRecorder = QStringLiteral(R"JS(
if (window === window.top) document.addEventListener('DOMContentLoaded', () => {
  if (!document.querySelector('ul.article_list')) return;
  requestAnimationFrame(() => requestAnimationFrame(() => { window.__shownAt = Date.now(); }));
});
)JS");

// 3. Click a list link on the portal page; time until the list is drawn.
// The filtered program and the unfiltered one run side by side and take
// turns, click by click, so that each pair sees the same machine.
class ListClicker {
public:
    explicit ListClicker(bool filtered, bool wordsAndTags = false, const QString &nameSuffix = {})
        : m_filtered(filtered)
        , m_wordsAndTags(wordsAndTags)
        , m_session((wordsAndTags ? QStringLiteral("bench-list-words")
                     : filtered   ? QStringLiteral("bench-list-filtered")
                                  : QStringLiteral("bench-list-plain"))
                        + nameSuffix,
                    Options())
    {
    }

    bool start()
    {
        const QStringList denied = {QStringLiteral("K8724j13uI8D"), QStringLiteral("nnz0QJWsU7kW")};
        if (!Start(m_session, [&](KestrovaSession &k) {
                if (m_wordsAndTags)
                    WriteListWithWordsAndTags(k.dataDir(), denied);
                else if (m_filtered)
                    WriteDenyListFile(k.dataDir(), denied);
                else
                    WriteWorkspaceSettings(k.configHome(), {{QStringLiteral("UseWebFilter"), 1}});
            }))
            return false;
        m_page = RecordingHomePage(m_session, kShownRecorder);
        return m_page != nullptr;
    }

    // From the click to the list drawn, or a negative number when it failed.
    double click()
    {
        const QString linkAt = QStringLiteral(
            "(() => { const a = document.querySelector('a[href*=\"list?bbsId=D003\"]'); if (!a) return null;"
            " const r = a.getBoundingClientRect(); return {x: r.left + 5, y: r.top + r.height / 2}; })()");
        m_page->call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), m_session.forum().portalHomeUrl()}});
        if (!m_session.waitForScript(*m_page, QStringLiteral("location.href.startsWith('http://portal.') && document.readyState === 'complete'")))
            return -1;
        const QJsonObject at = m_page->evaluate(linkAt).toObject();
        const qint64 t0 = QDateTime::currentMSecsSinceEpoch();
        m_page->click(QPointF(at.value(QLatin1String("x")).toDouble(), at.value(QLatin1String("y")).toDouble()));
        if (!m_session.waitForScript(*m_page, QStringLiteral("typeof window.__shownAt === 'number'")))
            return -1;
        const double shown = m_page->evaluate(QStringLiteral("window.__shownAt")).toDouble();
        if (m_filtered) {
            // The greyed titles are part of what was drawn: the rewrite marks them before loading.
            const QJsonArray titles = m_page->evaluate(ListTitlesProbe()).toArray();
            const bool grey = std::any_of(titles.begin(), titles.end(), [](const QJsonValue &v) {
                return v.toObject().value(QLatin1String("color")).toString() == kGrey;
            });
            if (!grey)
                std::fprintf(stderr, "e2e_bench: no greyed title on the rewritten list\n");
        }
        return shown - double(t0);
    }

private:
    static SessionOptions Options()
    {
        SessionOptions options;
        options.accessibility = false;
        return options;
    }

    bool m_filtered;
    bool m_wordsAndTags;
    KestrovaSession m_session;
    std::unique_ptr<DevToolsPage> m_page;
};

// Clicks in each program by turns, the one that goes first taking turns too;
// the first round only warms the caches. Each program's milliseconds, round
// by round, or nothing when a program did not start.
QList<QList<double>> RotatingClicks(const QList<ListClicker *> &clickers)
{
    for (ListClicker *c : clickers)
        if (!c->start())
            return {};
    QList<QList<double>> ms(clickers.size());
    for (int i = 0; i < g_runs + 1; ++i) {
        QList<double> round(clickers.size());
        for (qsizetype k = 0; k < clickers.size(); ++k) {
            const qsizetype which = (i + k) % clickers.size();
            round[which] = clickers[which]->click();
            if (round[which] < 0)
                return ms;
        }
        if (i > 0)
            for (qsizetype k = 0; k < clickers.size(); ++k)
                ms[k] << round[k];
    }
    return ms;
}

void ListClick()
{
    ListClicker filtered(true);
    ListClicker plain(false);
    ListClicker words(true, true);
    const QList<QList<double>> ms = RotatingClicks({&filtered, &plain, &words});
    if (ms.isEmpty())
        return;
    const QList<double> &filteredMs = ms[0], &plainMs = ms[1], &wordsMs = ms[2];
    Report("list click to greyed titles (rewritten)", filteredMs, "ms");
    Report("list click to titles (no filtering)", plainMs, "ms");
    Report("list click, 200 words and 500 tags", wordsMs, "ms");
    RatioSpread("ratio rewritten / no filtering", filteredMs, plainMs, 1.10);
    RatioSpread("ratio with words and tags / rewritten", wordsMs, filteredMs, 1.10);
}

// The machine's own spread for the list click: two programs without
// filtering, measured as above.
void ListClickNoiseFloor()
{
    ListClicker one(false, false, QStringLiteral("-a"));
    ListClicker other(false, false, QStringLiteral("-b"));
    const QList<QList<double>> ms = RotatingClicks({&one, &other});
    if (ms.isEmpty())
        return;
    const QList<double> &oneMs = ms[0], &otherMs = ms[1];
    Report("list click, no filtering (first program)", oneMs, "ms");
    Report("list click, no filtering (second program)", otherMs, "ms");
    RatioSpread("ratio no filtering / no filtering (floor)", oneMs, otherMs, 1.10);
}

// Records, in the top document, when it finished loading and when the
// comment frame got its first and last deny mark.
const QString kMarkRecorder = QStringLiteral(R"JS(
if (window === window.top) {
  window.addEventListener('load', () => { window.__loadAt = Date.now(); });
} else if (location.href.includes('commentList')) {
  const top = window.top;
  new MutationObserver((records) => {
    for (const r of records) for (const n of r.addedNodes) if (n.nodeName === 'FONT') {
      const t = Date.now();
      if (!top.__firstMarkAt) top.__firstMarkAt = t;
      top.__lastMarkAt = t;
      top.__marks = (top.__marks || 0) + 1;
    }
  }).observe(document, {childList: true, subtree: true});
}
)JS");

// 4. The 200-comment article with 6000 codes on the deny list, and the same
// with the reader's 200 words and 500 tags; the two programs run side by side
// and take turns, load for load, the first of each pair alternating.
class CommentLoader {
public:
    explicit CommentLoader(bool wordsAndTags, const QString &sessionSuffix = {})
        : m_wordsAndTags(wordsAndTags)
        , m_session((wordsAndTags ? QStringLiteral("bench-comments-words") : QStringLiteral("bench-comments")) + sessionSuffix,
                    Options())
    {
    }

    bool start()
    {
        const tolva::ForumData &forum = tolva::ForumData::instance();
        QStringList codes;
        QRandomGenerator random(7);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
        while (codes.size() < 6000 - int(forum.authors().size())) {
            QString code;
            for (int i = 0; i < 12; ++i)
                code += letters.at(random.bounded(letters.size()));
            codes << code;
        }
        // The real authors last: every lookup walks the whole list.
        for (const tolva::Author &a : forum.authors())
            codes << QString::fromStdString(a.code);
        if (!Start(m_session, [&](KestrovaSession &k) {
                if (m_wordsAndTags)
                    WriteListWithWordsAndTags(k.dataDir(), codes);
                else
                    WriteDenyListFile(k.dataDir(), codes);
            }))
            return false;
        m_page = RecordingHomePage(m_session, kMarkRecorder);
        return m_page != nullptr;
    }

    // One load: complete to the first and to the last mark; false when it failed.
    bool load(double &first, double &last)
    {
        const QString url = m_session.forum().boardServerUrl()
            + QStringLiteral("gaia/do/debate/read?bbsId=D003&articleId=%1").arg(tolva::ids::kManyCommentsArticle);
        m_page->call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
        if (!m_session.waitForScript(*m_page, QStringLiteral("typeof window.__loadAt === 'number' && typeof window.__lastMarkAt === 'number'")))
            return false;
        // Settled: no new mark for a second.
        int seen = -1;
        WaitUntil([&] {
            const int now = m_page->evaluate(QStringLiteral("window.__marks")).toInt();
            const bool same = now == seen;
            seen = now;
            return same;
        }, {.pollMs = 1000});
        const double loadAt = m_page->evaluate(QStringLiteral("window.__loadAt")).toDouble();
        first = m_page->evaluate(QStringLiteral("window.__firstMarkAt")).toDouble() - loadAt;
        last = m_page->evaluate(QStringLiteral("window.__lastMarkAt")).toDouble() - loadAt;
        marks = seen;
        return true;
    }

    int marks = 0;

private:
    static SessionOptions Options()
    {
        SessionOptions options;
        options.accessibility = false;
        return options;
    }

    bool m_wordsAndTags;
    KestrovaSession m_session;
    std::unique_ptr<DevToolsPage> m_page;
};

// Loads of the 200-comment article in two programs, taking turns, the first
// of each pair alternating; each program's ms from complete to its first and
// to its last mark. Empty when a load failed.
struct CommentRuns {
    QList<double> first, last, otherFirst, otherLast;
};

CommentRuns AlternatingCommentLoads(CommentLoader &one, CommentLoader &other)
{
    CommentRuns runs;
    if (!one.start() || !other.start())
        return runs;
    for (int i = 0; i < g_runs; ++i) {
        double f = 0, l = 0, of = 0, ol = 0;
        const bool oneFirst = i % 2 == 0;
        if (!(oneFirst ? one.load(f, l) && other.load(of, ol) : other.load(of, ol) && one.load(f, l)))
            return {};
        runs.first << f;
        runs.last << l;
        runs.otherFirst << of;
        runs.otherLast << ol;
    }
    return runs;
}

void ManyComments()
{
    CommentLoader plain(false);
    CommentLoader words(true);
    const CommentRuns runs = AlternatingCommentLoads(plain, words);
    if (runs.first.isEmpty())
        return;
    Report("200 comments, 6000 codes: complete to 1st mark", runs.first, "ms");
    Report("200 comments, 6000 codes: complete to all marks", runs.last, "ms");
    Target("200 comments: complete to all marks", Median(runs.last), "ms", "<=", 50);
    std::printf("%-44s %8d\n", "  marks inserted per load", plain.marks);
    Report("  with 200 words, 500 tags: to 1st mark", runs.otherFirst, "ms");
    Report("  with 200 words, 500 tags: to all marks", runs.otherLast, "ms");
    std::printf("%-44s %8d\n", "  marks inserted per load (words and tags)", words.marks);
    RatioSpread("  all marks, words and tags / deny list alone", runs.otherLast, runs.last, 1.10);
    std::fflush(stdout);
}

// 4b. The machine's own spread for the comment marks: two programs with the
// same deny list and nothing else, measured as above.
void ManyCommentsNoiseFloor()
{
    CommentLoader one(false, QStringLiteral("-a"));
    CommentLoader other(false, QStringLiteral("-b"));
    const CommentRuns runs = AlternatingCommentLoads(one, other);
    if (runs.first.isEmpty())
        return;
    Report("200 comments, deny list (first program)", runs.last, "ms");
    Report("200 comments, deny list (second program)", runs.otherLast, "ms");
    RatioSpread("  all marks, deny list / deny list (floor)", runs.otherLast, runs.last, 1.10);
    std::fflush(stdout);
}

// 5. The user-interface thread while a list page's server stays silent: the
// slowest of back-to-back accessibility calls, which the thread answers.
void UiStallDuringStalledFetch()
{
    SessionOptions options;
    options.forumArgs = {QStringLiteral("--fault-list"), QStringLiteral("stall:30")};
    KestrovaSession s(QStringLiteral("bench-ui-stall"), options);
    if (!Start(s))
        return;
    auto page = HomePage(s);
    if (!page)
        return;
    auto slowestAnswer = [&](int forMs) {
        qint64 slowest = 0;
        QElapsedTimer span;
        span.start();
        while (span.elapsed() < forMs) {
            QElapsedTimer call;
            call.start();
            if (!s.responds(30000))
                return qint64(-1);
            slowest = qMax(slowest, call.elapsed());
        }
        return slowest;
    };
    const qint64 idle = slowestAnswer(2000);
    const QJsonObject at = page->evaluate(QStringLiteral(
        "(() => { const r = document.querySelector('a[href*=\"list?bbsId=D003\"]').getBoundingClientRect();"
        " return {x: r.left + 5, y: r.top + r.height / 2}; })()")).toObject();
    page->click(QPointF(at.value(QLatin1String("x")).toDouble(), at.value(QLatin1String("y")).toDouble()));
    const qint64 fetching = slowestAnswer(5000);
    std::printf("%-44s %8lld ms\n", "slowest UI answer, idle", idle);
    Target("longest UI stall during a stalled list fetch", double(fetching), "ms", "<=", 50);
}

// 6. The rewrite of the forum's own list page (the page a list click fetches).
void RewriteThroughput()
{
    tolva::DemoSite site;
    tolva::PageRequest request;
    request.host = "bbs.tolva.localhost";
    request.port = 18470;
    request.path = "/gaia/do/debate/list";
    request.params.insert({"bbsId", "D003"});
    const QString page = QString::fromStdString(site.handle(request).body);
    const QStringList denied = {QStringLiteral("K8724j13uI8D"), QStringLiteral("nnz0QJWsU7kW")};
    const auto isDenied = [&](const QString &code) { return denied.contains(code); };
    QElapsedTimer t;
    t.start();
    qint64 rounds = 0;
    while (t.elapsed() < 1000) {
        const QString out = kestrova::filter::RewriteListPageText(page, QStringLiteral("http://bbs.tolva.localhost:18470/"),
                                                                  isDenied, false);
        rounds += out.isEmpty() ? 0 : 1;
    }
    const double mbPerSecond = double(page.size()) * 2 * double(rounds) / (double(t.nsecsElapsed()) / 1e9) / 1e6;
    std::printf("%-44s %8lld KiB page, %lld rounds\n", "list rewrite on the forum's list page",
                qint64(page.size()) * 2 / 1024, rounds);
    Target("list rewrite throughput", mbPerSecond, "MB/s", ">=", 500);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt > 0 && runsAt + 1 < args.size())
        g_runs = qMax(1, args.at(runsAt + 1).toInt());
    if (qEnvironmentVariableIsEmpty("KESTROVA_BINARY"))
        qputenv("KESTROVA_BINARY", KESTROVA_BENCH_PROGRAM);
    if (qEnvironmentVariableIsEmpty("KESTROVA_FORUM_BINARY"))
        qputenv("KESTROVA_FORUM_BINARY", KESTROVA_BENCH_FORUM);
    std::printf("Kestrova end-to-end measurements (%d runs each; medians)\n", g_runs);
    const qsizetype onlyAt = args.indexOf(QStringLiteral("--only"));
    const QStringList only = onlyAt > 0 && onlyAt + 1 < args.size() ? args.at(onlyAt + 1).split(QLatin1Char(','))
                                                                     : QStringList();
    const std::pair<const char *, void (*)()> parts[] = {
        {"rewrite", RewriteThroughput}, {"startup", StartupToFirstPage}, {"startup-same", StartupSameSceneGraph},
        {"startup-floor", StartupNoiseFloor},
        {"memory", MemoryWithTabs},     {"list", ListClick},             {"list-floor", ListClickNoiseFloor},
        {"comments", ManyComments},     {"comments-floor", ManyCommentsNoiseFloor},
        {"stall", UiStallDuringStalledFetch},
    };
    for (const auto &[name, run] : parts)
        if (only.isEmpty() || only.contains(QLatin1String(name)))
            run();
    // Minutes long, so never part of the default set.
    const qsizetype roundsAt = args.indexOf(QStringLiteral("--rounds"));
    if (roundsAt > 0 && roundsAt + 1 < args.size())
        g_rounds = qMax(1, args.at(roundsAt + 1).toInt());
    if (only.contains(QStringLiteral("crash-loop")))
        CrashLoop(g_rounds);
    return 0;
}
