// The recommended-best scan over a page of about 1 MB, and the article scan
// and decoding of a 23552-byte article head.
#include <benchmark/benchmark.h>

#include "forum_pages.h"
#include "net/fetch_scans.h"

namespace {

// About 1 MB of best-list rows: `entries` real rows spread over filler rows
// the scan has to pass.
QString MegabytePage()
{
    QString page = QStringLiteral("<html><body><table>\n");
    int id = 1;
    while (page.size() < 1024 * 1024) {
        page += QStringLiteral("<tr><td class=\"notice\">공지</td><td>") + QString(400, u'가')
            + QStringLiteral("</td></tr>\n");
        page += kestrova::test::BestEntryHtml("D1", {QString::number(id), QStringLiteral("code%1").arg(id)});
        ++id;
    }
    return page + QStringLiteral("</table></body></html>");
}

void BM_ScanBestListMegabyte(benchmark::State &state)
{
    const QString page = MegabytePage();
    const int limit = int(state.range(0));
    for (auto _ : state) {
        int sum = 0;
        const int n = kestrova::ScanBestList(page, [&](const kestrova::BestEntry &e) { sum += e.articleId; }, limit);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * page.size() * qint64(sizeof(QChar)));
}
// 50 as the thread uses it; a large limit walks the whole page.
BENCHMARK(BM_ScanBestListMegabyte)->Arg(50)->Arg(1 << 20);

void BM_DecodeAndFindArticleAuthor(benchmark::State &state)
{
    const QByteArray body = kestrova::test::ArticlePage("Qw7RtPz3LmKa", 23000).toUtf8().left(23552);
    for (auto _ : state) {
        const auto code = kestrova::FindArticleAuthor(kestrova::DecodePage(body));
        benchmark::DoNotOptimize(code);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_DecodeAndFindArticleAuthor);

} // namespace
