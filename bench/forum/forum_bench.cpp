// Page generation of the demo forum, without the network: what one request
// costs the server before any byte is sent.
#include <benchmark/benchmark.h>

#include "demo_site.h"
#include "forum_data.h"

namespace {

// Builds the request object that DemoSite::handle takes directly, so no URL parsing is timed; the
// port is fixed at 18470 and the parameters are moved in.
tolva::PageRequest Request(const char *host, const char *path, std::multimap<std::string, std::string> params)
{
    tolva::PageRequest r;
    r.host = host;
    r.port = 18470;
    r.path = path;
    r.params = std::move(params);
    return r;
}

void BM_ForumContent(benchmark::State &state)
{
    // The first call builds the content; later calls only look it up.
    for (auto _ : state)
        benchmark::DoNotOptimize(&tolva::ForumData::instance());
}
BENCHMARK(BM_ForumContent);

// One DemoSite is built before the loop, so its construction is not timed and every iteration
// handles the same request.
void BM_Page(benchmark::State &state, tolva::PageRequest request)
{
    tolva::DemoSite site;
    size_t bytes = 0;
    for (auto _ : state) {
        const tolva::PageResponse page = site.handle(request);
        // Only the last body's size is kept, so the byte rate assumes every answer has the same
        // length: 1000 iterations of a 40000-byte page report 40,000,000 bytes.
        bytes = page.body.size();
        benchmark::DoNotOptimize(page.body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // page_bytes reports the size of one generated page beside the timing.
    state.counters["page_bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(BM_Page, list_page, Request("bbs.tolva.localhost", "/gaia/do/debate/list", {{"bbsId", "D003"}}));
// Searches by subject for a single Hangul character.
BENCHMARK_CAPTURE(BM_Page, list_search, Request("bbs.tolva.localhost", "/gaia/do/debate/list",
                                                {{"bbsId", "D003"}, {"searchKey", "subject"}, {"searchValue", "의"}}));
BENCHMARK_CAPTURE(BM_Page, article_page, Request("bbs.tolva.localhost", "/gaia/do/debate/read",
                                                 {{"bbsId", "D003"}, {"articleId", "100300"}}));
BENCHMARK_CAPTURE(BM_Page, long_article_page, Request("bbs.tolva.localhost", "/gaia/do/debate/read",
                                                      {{"bbsId", "D003"}, {"articleId", "100293"}}));
BENCHMARK_CAPTURE(BM_Page, comments_200, Request("bbs.tolva.localhost", "/gaia/do/debate/commentList",
                                                 {{"bbsId", "D003"}, {"articleId", "100281"}}));
BENCHMARK_CAPTURE(BM_Page, best_page, Request("bbs.tolva.localhost", "/gaia/do/debate/agreeBasedBestArticleContent",
                                              {{"bbsId", "D003"}}));

} // namespace
