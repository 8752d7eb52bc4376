// The deny list's own work at a size, timed in this process: the three files
// loaded and saved as the main frame does, an import of 6000 codes, 1000
// expired entries leaving, a followed list of 5000 read and unfollowed, and
// the dialogs opened, sorted, searched and scrolled (painted offscreen).
#include "scale_bench.h"
#include "scale_lists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include "denylist/deny_extras.h"
#include "denylist/deny_subscriptions.h"
#include "denylist/import_plan.h"
#include "denylist/profile_file.h"
#include "denylist/ui/deny_list_ctrl.h"
#include "denylist/ui/deny_list_host.h"
#include "denylist/ui/dlg_deny_list_view.h"
#include "denylist/ui/import_preview_dialog.h"

namespace kestrova::bench {
namespace {

class Host : public DenyListHost {
public:
    explicit Host(KestrovaStores &stores) : m_stores(stores) {}
    KestrovaStores &stores() override { return m_stores; }
    void NavigateActiveTab(const QString &) override {}

private:
    KestrovaStores &m_stores;
};

double Ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Until everything posted so far (layout, paint) has been handled.
void Settle(QWidget *window)
{
    QApplication::processEvents();
    window->repaint();
    QApplication::processEvents();
}

struct Loaded {
    double ini = 0, profiles = 0, extras = 0;
};

Loaded LoadAsAtStart(KestrovaStores &stores, const QString &dir)
{
    Loaded ms;
    stores.setDataDirectory(dir);
    QElapsedTimer t;
    t.start();
    stores.LoadDenyList();
    ms.ini = Ms(t);
    t.restart();
    stores.LoadProfiles();
    ms.profiles = Ms(t);
    t.restart();
    stores.LoadExtras();
    ms.extras = Ms(t);
    return ms;
}

} // namespace

void MeasureInProcess(int size, int runs, Figures &figures)
{
    QTemporaryDir dir;
    if (!SeedDataFiles(dir.path(), size)) {
        std::fprintf(stderr, "scale_bench: could not write the files of %d codes\n", size);
        return;
    }
    for (int run = 0; run < runs; ++run) {
        // The files, as the main frame loads them at start and saves them after a change.
        KestrovaStores stores;
        const Loaded load = LoadAsAtStart(stores, dir.path());
        figures.add(size, "load kestrova.ini", load.ini);
        figures.add(size, "load KestrovaProfile.dat", load.profiles);
        figures.add(size, "load KestrovaDenyExtras.json", load.extras);
        figures.add(size, "load, all three files", load.ini + load.profiles + load.extras);
        // Saved as the main frame saves after a change: all three files. A
        // code added changes what each holds; a note only the side file's.
        QElapsedTimer t;
        stores.AddDenied(DenyListEntry(ScaleCode(run, QLatin1Char('S')), QString(), 0));
        // What the window's thread does for a save; the saver's thread writes it.
        t.start();
        const std::unique_ptr<KestrovaStores::SaveSnapshot> snapshot = stores.TakeSaveSnapshot();
        figures.add(size, "save: the snapshot on the window's thread", Ms(t));
        t.restart();
        const qsizetype bytes = SerialiseProfiles(stores.denyList()).size()
            + SerialiseExtras(stores.denyList(), stores.extras(), QString()).size();
        figures.add(size, "save: the two files' bytes instead (compared)", Ms(t));
        Q_UNUSED(bytes);
        t.restart();
        stores.SaveDenyList();
        const double ini = Ms(t);
        t.restart();
        stores.SaveProfiles();
        const double profiles = Ms(t);
        t.restart();
        stores.SaveExtras();
        const double extras = Ms(t);
        figures.add(size, "save kestrova.ini", ini);
        figures.add(size, "save KestrovaProfile.dat", profiles);
        figures.add(size, "save KestrovaDenyExtras.json", extras);
        figures.add(size, "save, all three files, a code added (saver's thread)", ini + profiles + extras);
        stores.SetDeniedNote(ScaleCode(run, QLatin1Char('S')), QStringLiteral("메모"));
        t.restart();
        stores.SaveDenyList();
        stores.SaveProfiles();
        stores.SaveExtras();
        figures.add(size, "save, all three files, a note changed (saver's thread)", Ms(t));
        // The side file without the last import's undo record (half its size).
        {
            KestrovaStores plain;
            QTemporaryDir plainDir;
            plain.setDataDirectory(plainDir.path());
            FillStores(plain, size, {}, false);
            plain.SaveDenyList();
            plain.SaveExtras();
            KestrovaStores reloaded;
            reloaded.setDataDirectory(plainDir.path());
            reloaded.LoadDenyList();
            t.restart();
            reloaded.LoadExtras();
            figures.add(size, "load KestrovaDenyExtras.json, no undo record", Ms(t));
            t.restart();
            reloaded.SaveExtras();
            figures.add(size, "save KestrovaDenyExtras.json, no undo record", Ms(t));
        }

        // An import of 6000 new codes: the plan (the preview's groups), then
        // applying it with its undo record written to the side file.
        {
            KestrovaStores importing;
            LoadAsAtStart(importing, dir.path());
            const QStringList block = NewCodes(6000);
            t.restart();
            ImportPlan plan = PlanImport(importing, block, {DenySourceKind::Article, QStringLiteral("http://x/")});
            const double planned = Ms(t);
            t.restart();
            ApplyImportPlan(importing, plan);
            figures.add(size, "import of 6000: plan", planned);
            figures.add(size, "import of 6000: plan and apply", planned + Ms(t));
            t.restart();
            importing.TakeSaveSnapshot();
            figures.add(size, "import of 6000: the save's snapshot", Ms(t));
            t.restart();
            importing.SaveDenyList();
            importing.SaveProfiles();
            importing.SaveExtras();
            figures.add(size, "import of 6000: the save after it (saver's thread)", Ms(t));
        }
        // 1000 entries whose time ran out.
        {
            const int expiring = std::min(1000, size);
            for (int i = 0; i < expiring; ++i)
                stores.SetDeniedExpiry(ScaleCode(i * (size / expiring)), 1000);
            t.restart();
            const int removed = stores.RemoveExpired(2000);
            figures.add(size, "remove 1000 expired", Ms(t));
            if (removed != expiring)
                std::fprintf(stderr, "scale_bench: %d expired left, not %d\n", removed, expiring);
        }
        // A followed list of 5000 codes: read in, then unfollowed.
        {
            const QString url = QStringLiteral("http://bbs.tolva.localhost:18470/gaia/do/debate/read?bbsId=D003&articleId=42");
            Follow(stores, url);
            const QStringList lines = NewCodes(5000, QLatin1Char('F'));
            t.restart();
            ApplySubscriptionRead(stores, url, lines, stores.now(), QString(), true);
            figures.add(size, "follow a list of 5000", Ms(t));
            t.restart();
            Unfollow(stores, url);
            figures.add(size, "unfollow it (5000 leave)", Ms(t));
        }

        // The dialog: open until painted, then sort, search and scroll.
        Host host(stores);
        t.restart();
        auto *dialog = new CDlgDenyListView(&host);
        dialog->show();
        Settle(dialog);
        figures.add(size, "dialog open (painted)", Ms(t));
        CDenyListCtrl *list = dialog->listCtrl();
        t.restart();
        list->sortByColumn(1, Qt::AscendingOrder);
        Settle(dialog);
        figures.add(size, "dialog sort by code", Ms(t));
        t.restart();
        list->sortByColumn(3, Qt::DescendingOrder);
        Settle(dialog);
        figures.add(size, "dialog sort by profile time", Ms(t));
        t.restart();
        dialog->searchEdit()->setText(QStringLiteral("qw0"));
        Settle(dialog);
        figures.add(size, "dialog search", Ms(t));
        t.restart();
        dialog->searchEdit()->clear();
        Settle(dialog);
        figures.add(size, "dialog search cleared", Ms(t));
        t.restart();
        list->scrollToBottom();
        Settle(dialog);
        list->scrollToTop();
        Settle(dialog);
        figures.add(size, "dialog scroll to end and back", Ms(t));
        t.restart();
        stores.RemoveDeniedByHand(stores.denyList()[stores.denyList().size() / 2].code);
        Settle(dialog);
        figures.add(size, "dialog: an entry removed in the middle", Ms(t));
        t.restart();
        delete dialog;
        figures.add(size, "dialog close", Ms(t));
    }
}

void MeasureImportPreview(int runs, Figures &figures)
{
    KestrovaStores stores;
    FillStores(stores, 1000);
    QStringList block = NewCodes(5000);
    for (int i = 0; i < 1000; ++i)
        block << ScaleCode(i); // already denied
    const ImportPlan plan = PlanImport(stores, block, {DenySourceKind::Article, QStringLiteral("http://x/")});
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        auto *preview = new ImportPreviewDialog(plan);
        preview->show();
        Settle(preview);
        figures.add(6000, "import preview open (painted)", Ms(t));
        t.restart();
        preview->tree()->scrollToBottom();
        Settle(preview);
        figures.add(6000, "import preview scroll to end", Ms(t));
        delete preview;
    }
}

} // namespace kestrova::bench
