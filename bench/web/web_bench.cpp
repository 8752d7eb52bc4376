// Rendering-layer timings. Run under a display: xvfb-run -a bench/web/web_bench
// (as root also QTWEBENGINE_DISABLE_SANDBOX=1). Pages are local files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

#include "dom_script_protocol.h"
#include "html_document.h"
#include "ie_html.h"
#include "html_view.h"
#include "wait_until.h"
#include "platform/web/scene_graph.h"

using namespace kestrova::web;

namespace {

std::unique_ptr<QTemporaryDir> g_root;

// A forum-like list page of about 1 MB: rows with links, titles and authors.
QByteArray ListPage(int rows)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=utf-8><title>게시판</title></head><body>"
                                  "<h2>게시판 리스트</h2><ul>");
    for (int i = 0; i < rows; ++i)
        html += QStringLiteral("<li class=\"n1 row\"><a href=\"http://tolva.localhost/gaia/do/debate/read?bbsId=D1&amp;"
                               "articleId=%1\">제목 %1 &lt;토론&gt; 글</a> <span class=name><a href=\"http://tolva."
                               "localhost/profile/list?key=Qw7RtPz3Lm%2&amp;group_id=1\">작성자%2</a></span>"
                               "<span class=date>2024.01.%3</span></li>\n")
                    .arg(i)
                    .arg(i % 97)
                    .arg(i % 28 + 1);
    html += QStringLiteral("</ul><p>끝</p></body></html>");
    return html.toUtf8();
}

QString WritePage(const QString &name, const QByteArray &bytes)
{
    const QString path = g_root->path() + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return QUrl::fromLocalFile(path).toString();
}

// Polls every millisecond: the poll interval must not show in the timings.
bool WaitUntil(const std::function<bool()> &done)
{
    return kestrova::test::WaitUntil(done, {.pollMs = 1});
}

// Loads `url` and waits for the layer's completion; the time from the engine's
// load-finished to the completion (snapshot read and installed) goes to *snapshotMs.
bool Load(HtmlView &view, const QString &url, double *snapshotMs = nullptr)
{
    QElapsedTimer sinceFinished;
    bool completed = false;
    auto finished = QObject::connect(view.engineView()->page(), &QWebEnginePage::loadFinished, &view,
                                     [&] { sinceFinished.start(); });
    auto done = QObject::connect(&view, &HtmlView::documentCompleted, &view, [&] { completed = true; });
    view.Navigate2(url);
    const bool ok = WaitUntil([&] { return completed; });
    if (snapshotMs && sinceFinished.isValid())
        *snapshotMs = double(sinceFinished.nsecsElapsed()) / 1e6;
    QObject::disconnect(finished);
    QObject::disconnect(done);
    return ok;
}

// Waits until every insertion sent so far has been applied: calls to the
// document script's world run in order.
void WaitForPage(HtmlView &view)
{
    bool answered = false;
    view.engineView()->page()->runJavaScript(QStringLiteral("1"), QWebEngineScript::ApplicationWorld,
                                             [&](const QVariant &) { answered = true; });
    WaitUntil([&] { return answered; });
}

// 100 titles spread over the list page, each searched from the top as the
// title marking does, and marked.
void MarkTitles(HtmlDocument &doc)
{
    const QString attributes = QStringLiteral("COLOR=#DFDFDF STYLE=\"background-color:white\"");
    for (int i = 0; i < 100; ++i) {
        MarkupPointer start = doc.CreateMarkupPointer(Gravity::Right);
        MarkupPointer end = doc.CreateMarkupPointer(Gravity::Left);
        doc.MoveToContentStart(start);
        doc.MoveToContentEnd(end);
        if (doc.FindText(QStringLiteral("제목 %1 <토론> 글").arg(i * 26), start, end))
            doc.InsertFontElement(attributes, start, end);
    }
}

void BM_LoadFinishedToSnapshot_1MB(benchmark::State &state)
{
    const QByteArray page = ListPage(3600);
    state.counters["page_bytes"] = double(page.size());
    const QString url = WritePage(QStringLiteral("list.html"), page);
    HtmlView view;
    view.show();
    for (auto _ : state) {
        double ms = 0;
        if (!Load(view, url, &ms)) {
            state.SkipWithError("page did not complete");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    if (HtmlDocument *doc = view.GetHtmlDocument())
        state.counters["html_chars"] = double(doc->RootOuterHtml().size());
}
BENCHMARK(BM_LoadFinishedToSnapshot_1MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Mark100Ranges(benchmark::State &state)
{
    const QString url = WritePage(QStringLiteral("marks.html"), ListPage(3600));
    HtmlView view;
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        if (!Load(view, url)) {
            state.SkipWithError("page did not complete");
            break;
        }
        HtmlDocument *doc = view.GetHtmlDocument();
        state.ResumeTiming();
        // 100 titles spread over the page, each searched from the top as the title marking does.
        MarkTitles(*doc);
        WaitForPage(view);
    }
}
BENCHMARK(BM_Mark100Ranges)->Unit(benchmark::kMillisecond)->Iterations(10);

// A list page shown and its titles marked (100 ranges), as a list click
// ends, without (0) and with (1) the tag pass of 500 tagged authors (the
// page's 97 authors among them): from the navigation to the page having
// applied everything.
void BM_ListPageMarksAndTags(benchmark::State &state)
{
    const QString url = WritePage(QStringLiteral("tags.html"), ListPage(3600));
    HtmlView view;
    view.show();
    std::vector<PageTag> tags;
    for (int i = 0; i < 500; ++i)
        tags.push_back({QStringLiteral("Qw7RtPz3Lm%1").arg(i), QStringLiteral("태그 %1").arg(i), QStringLiteral("#3366FF")});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!Load(view, url)) {
            state.SkipWithError("page did not complete");
            break;
        }
        HtmlDocument *doc = view.GetHtmlDocument();
        MarkTitles(*doc);
        if (state.range(0))
            view.ShowAuthorTags(QStringLiteral("http://tolva.localhost"), tags);
        WaitForPage(view);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.SetLabel(state.range(0) ? "500 tags; target <= 1.10 x without" : "without tags");
}
BENCHMARK(BM_ListPageMarksAndTags)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The engine-free part: searching the text model of the same page.
void BM_FindTextInTextModel_1MB(benchmark::State &state)
{
    const QString url = WritePage(QStringLiteral("find.html"), ListPage(3600));
    HtmlView view;
    view.show();
    if (!Load(view, url)) {
        state.SkipWithError("page did not complete");
        return;
    }
    HtmlDocument *doc = view.GetHtmlDocument();
    for (auto _ : state) {
        MarkupPointer start = doc->CreateMarkupPointer(Gravity::Right);
        MarkupPointer end = doc->CreateMarkupPointer(Gravity::Left);
        doc->MoveToContentStart(start);
        doc->MoveToContentEnd(end);
        benchmark::DoNotOptimize(doc->FindText(QStringLiteral("끝"), start, end));
    }
    state.counters["text_chars"] = double(doc->RenderedText().size());
}
BENCHMARK(BM_FindTextInTextModel_1MB)->Unit(benchmark::kMicrosecond);

// The engine-free part of a snapshot: rewriting the engine's serialisation of
// the same page into the old control's form.
void BM_RewriteToIeHtml_1MB(benchmark::State &state)
{
    const QString url = WritePage(QStringLiteral("rewrite.html"), ListPage(3600));
    HtmlView view;
    view.show();
    if (!Load(view, url)) {
        state.SkipWithError("page did not complete");
        return;
    }
    QString html5;
    bool answered = false;
    view.engineView()->page()->runJavaScript(QStringLiteral("document.documentElement.innerHTML"),
                                             QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                                 html5 = v.toString();
                                                 answered = true;
                                             });
    WaitUntil([&] { return answered; });
    for (auto _ : state)
        benchmark::DoNotOptimize(ToIeHtml(html5));
    state.counters["html_chars"] = double(html5.size());
}
BENCHMARK(BM_RewriteToIeHtml_1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Private settings, data and cache: a benchmark never touches the user's profile.
    g_root = std::make_unique<QTemporaryDir>();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KESTROVA_DATA_DIR"})
        qputenv(name, QFile::encodeName(g_root->path() + u'/' + QLatin1String(name)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    kestrova::web::ChooseSceneGraph();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_root.reset();
    return 0;
}
