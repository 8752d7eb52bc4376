// A click on a board list link, end to end, in the running program against
// the demo forum on loopback:
//   Filtered/warm  the web filter off: the tab fetches the list itself,
//                  rewrites it with the denied titles greyed, loads the
//                  temporary page, scans it, has the fetch thread read the one
//                  article whose author is still unknown, and marks the titles;
//                  timed until the live page has been read back after marking.
//   Filtered/cold  the same with the board and author stores emptied first:
//                  the best list is read too, then three article pages.
//   Plain          the same list loaded by the same tab with the web filter on
//                  and an empty deny list: timed until the document completed.
// Run: xvfb-run -a -s "-screen 0 1280x900x24" bench/e2e_click/e2e_click_bench
// (as root also QTWEBENGINE_DISABLE_SANDBOX=1). Nothing is asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/hosts.h"
#include "app/kestrova_app.h"
#include "demo_forum.h"
#include "wait_until.h"
#include "forum_data.h"
#include "frame/main_frame.h"
#include "platform/data_paths.h"
#include "platform/settings_store.h"
#include "platform/web/html_document.h"
#include "res/resource.h"
#include "test_environment.h"
#include "view/kestrova_view.h"
#include "platform/web/scene_graph.h"

using namespace kestrova;

namespace {

struct Program {
    CMainFrame *frame = nullptr;
    CKestrovaView *view = nullptr;
    int completions = 0;
    QString lastCompletion;
    int markCalls = 0;
};
Program g;
std::map<std::string, std::vector<double>> g_times; // milliseconds per run, by benchmark
double g_completeMs = 0;                             // of the last click: navigation to document complete

// Polls every millisecond: the poll interval must not show in the timings.
bool WaitUntil(const std::function<bool()> &done)
{
    return kestrova::test::WaitUntil(done, {.pollMs = 1});
}

bool ReadBackLivePage()
{
    auto done = std::make_shared<bool>(false);
    g.view->TakeSnapshot([done](const web::DocumentSnapshot &) { *done = true; });
    return WaitUntil([&] { return *done; });
}

QString ListUrl()
{
    return ForumBaseUrl() + QStringLiteral("/gaia/do/debate/list?bbsId=D003");
}

void SetWebFilter(bool on)
{
    if (theApp()->workspace().useWebFilter() != on)
        g.frame->OnCommand(res::ID_USE_WEB_FILTER);
}

void DenySome()
{
    g.frame->stores().ClearDenyList();
    for (int id : {100300, 100298, 100294}) // two named by the best list, one not
        g.frame->stores().AddDenied(DenyListEntry{QString::fromStdString(tolva::ForumData::instance().authorCodeOf("D003", id)), {}, 0});
}

// Navigates to the list link; true when the document and (if `untilMarked`)
// the marks of the fetch thread's lookups arrived.
bool Click(bool untilMarked, const QString &completesAs)
{
    const int marksBefore = g.markCalls;
    const int completedBefore = g.completions;
    QElapsedTimer timer;
    timer.start();
    g.view->Navigate2(ListUrl());
    if (!WaitUntil([&] { return g.completions > completedBefore && g.lastCompletion == completesAs; }))
        return false;
    g_completeMs = timer.nsecsElapsed() / 1e6;
    if (!untilMarked)
        return true;
    return WaitUntil([&] { return g.markCalls > marksBefore; }) && ReadBackLivePage();
}

void Record(benchmark::State &state, const std::string &name, double ms)
{
    state.SetIterationTime(ms / 1000.0);
    g_times[name].push_back(ms);
}

void BM_Filtered(benchmark::State &state, bool cold)
{
    SetWebFilter(false);
    DenySome();
    const std::string name = cold ? "Filtered/cold" : "Filtered/warm";
    Click(true, TempPageUrl()); // warm-up: the stores learn the board
    for (auto _ : state) {
        if (cold) {
            g.frame->stores().ClearBoardArticles();
            g.frame->stores().ClearAuthorCache();
        }
        QElapsedTimer timer;
        timer.start();
        if (!Click(true, TempPageUrl())) {
            state.SkipWithError("the list or its marks did not arrive");
            break;
        }
        Record(state, name, timer.nsecsElapsed() / 1e6);
        g_times[name + " complete"].push_back(g_completeMs);
    }
}

void BM_Plain(benchmark::State &state)
{
    SetWebFilter(true);
    g.frame->stores().ClearDenyList();
    Click(true, ListUrl());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int marksBefore = g.markCalls;
        if (!Click(false, ListUrl())) {
            state.SkipWithError("the list did not arrive");
            break;
        }
        Record(state, "Plain", timer.nsecsElapsed() / 1e6);
        // The page's own lookups end before the next click (not timed).
        WaitUntil([&] { return g.markCalls > marksBefore; });
    }
}

double Mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    test::IsolateEnvironment();
    if (qEnvironmentVariableIsEmpty("KESTROVA_FORUM_BINARY"))
        qputenv("KESTROVA_FORUM_BINARY", TOLVA_FORUM_BINARY);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qtApp(argc, argv);
    kestrova::web::ChooseSceneGraph();

    test::DemoForum forum;
    if (!forum.start()) {
        std::fprintf(stderr, "the demo forum did not start\n");
        return 1;
    }
    forum.exportHostEnvironment();
    WriteWorkspaceInt(QStringLiteral("UseWebFilter"), 0);

    CKestrovaApp app;
    if (!app.InitInstance())
        return 1;
    g.frame = app.mainFrame();
    g.view = g.frame->activeView();
    QObject::connect(g.view, &web::HtmlView::documentCompleted, g.view, [](const QString &url) {
        ++g.completions;
        g.lastCompletion = url;
    });
    auto mark = g.frame->fetchJobs().markDeniedTitles;
    g.frame->fetchJobs().markDeniedTitles = [mark](const QString &boardId) {
        ++g.markCalls;
        if (mark)
            mark(boardId);
    };
    if (!WaitUntil([] { return g.completions > 0; })) {
        std::fprintf(stderr, "the first tab did not load\n");
        return 1;
    }

    benchmark::RegisterBenchmark("Filtered/warm", BM_Filtered, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("Filtered/cold", BM_Filtered, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("Plain", BM_Plain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Means of the runs; "complete" is the temporary page's document complete
    // (the rewrite's grey is on screen), the first figure includes the marks.
    const double plain = Mean(g_times["Plain"]);
    for (const std::string name : {"Filtered/warm", "Filtered/cold"}) {
        const double filtered = Mean(g_times[name]);
        const double complete = Mean(g_times[name + " complete"]);
        if (plain > 0 && filtered > 0)
            std::printf("%-14s marked %7.1f ms (complete %7.1f ms)   plain %7.1f ms   ratio %.2f (%.2f)\n", name.c_str(),
                        filtered, complete, plain, filtered / plain, complete / plain);
    }
    g.frame->close();
    return 0;
}
