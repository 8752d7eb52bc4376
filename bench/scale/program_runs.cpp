// The real program with a deny list of each size, started in a private Xvfb
// against the demo forum as bench/e2e starts it: time to the portal's page
// complete in the first tab, the program's resident memory once settled, and
// (started on a board list instead) time until its denied titles are grey.
// The sizes take turns in every run, so all see the same machine.
#include <algorithm>
#include "scale_bench.h"
#include "scale_lists.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>

#include "harness.h"
#include "page_probes.h"
#include "../e2e/run_for.h"

namespace kestrova::bench {
namespace {

using e2e::KestrovaSession;

// Two authors of the forum's first list page, last on the list: every
// linear lookup would walk the whole list for them.
const QStringList kListedAuthors = {QStringLiteral("K8724j13uI8D"), QStringLiteral("nnz0QJWsU7kW")};

double ResidentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

bool PortalShown(KestrovaSession &s)
{
    auto page = s.waitForPage([&](const QString &url) { return url == s.forum().portalHomeUrl(); });
    return page && s.waitForScript(*page, QStringLiteral("document.readyState === 'complete' && !!document.querySelector('h1')"));
}

bool GreyTitlesShown(KestrovaSession &s)
{
    auto page = s.waitForPage([](const QString &) { return true; });
    const QString grey = QStringLiteral("(") + e2e::ListTitlesProbe() + QStringLiteral(").some(t => t.color === '")
        + e2e::kGrey + QStringLiteral("')");
    return page && s.waitForScript(*page, grey);
}

struct Sessions {
    std::unique_ptr<KestrovaSession> portal; // starts on the portal's page
    std::unique_ptr<KestrovaSession> list;   // starts on a board list
};

} // namespace

void MeasureProgram(const QList<int> &sizes, int runs, Figures &figures)
{
    e2e::SessionOptions options;
    options.accessibility = false;
    std::map<int, Sessions> sessions;
    for (const int size : sizes) {
        Sessions &s = sessions[size];
        s.portal = std::make_unique<KestrovaSession>(QStringLiteral("bench-scale-%1").arg(size), options);
        s.list = std::make_unique<KestrovaSession>(QStringLiteral("bench-scale-list-%1").arg(size), options);
        for (KestrovaSession *session : {s.portal.get(), s.list.get()}) {
            const QString error = session->prepare();
            if (!error.isEmpty() || !SeedDataFiles(session->dataDir(), size, kListedAuthors)) {
                std::fprintf(stderr, "scale_bench: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("seeding failed") : error));
                return;
            }
        }
        s.list->setProgramEnv(QStringLiteral("KESTROVA_PORTAL_HOME_URL"),
                              s.list->forum().boardServerUrl() + QStringLiteral("gaia/do/debate/list?bbsId=D003"));
    }
    // Each session starts once untimed: the first start on a new session
    // creates the engine profile's files, which a reader pays once. The
    // sizes take turns in going first, so none always follows another's exit.
    for (const int size : sizes) {
        Sessions &s = sessions[size];
        const bool shown = s.portal->launch().isEmpty() && PortalShown(*s.portal) && s.portal->terminate()
            && s.list->launch().isEmpty() && GreyTitlesShown(*s.list) && s.list->terminate();
        if (!shown) {
            std::fprintf(stderr, "scale_bench: the untimed first start with %d codes did not show its page\n", size);
            return;
        }
    }
    for (int run = 0; run < runs; ++run) {
        QList<int> order = sizes;
        if (run % 2 == 1)
            std::reverse(order.begin(), order.end());
        for (const int size : order) {
            Sessions &s = sessions[size];
            QElapsedTimer t;
            t.start();
            if (!s.portal->launch().isEmpty() || !PortalShown(*s.portal)) {
                std::fprintf(stderr, "scale_bench: the portal did not show with %d codes\n", size);
                return;
            }
            figures.add(size, "start to first page", double(t.elapsed()));
            // Settled: the first tab's page done, the followed lists read.
            e2e::RunFor(2000);
            figures.add(size, "RSS of the program (MiB)", ResidentMiB(s.portal->pid()));
            s.portal->terminate();

            t.restart();
            if (!s.list->launch().isEmpty() || !GreyTitlesShown(*s.list)) {
                std::fprintf(stderr, "scale_bench: no grey titles with %d codes\n", size);
                return;
            }
            figures.add(size, "start to greyed list", double(t.elapsed()));
            s.list->terminate();
        }
    }
}

} // namespace kestrova::bench
