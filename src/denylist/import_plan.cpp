#include "import_plan.h"

#include <QSet>

namespace kestrova {

int ImportPlan::count(ImportLineKind kind) const
{
    return int(std::count_if(lines.begin(), lines.end(), [&](const ImportLine &l) { return l.kind == kind; }));
}

int ImportPlan::checkedCount() const
{
    return int(std::count_if(lines.begin(), lines.end(), [](const ImportLine &l) { return l.checked; }));
}

QStringList ImportPlan::checkedCodes() const
{
    QStringList codes;
    for (const ImportLine &line : lines)
        if (line.checked)
            codes << line.text;
    return codes;
}

void ImportPlan::setChecked(const QStringList &codes)
{
    const QSet<QString> ticked(codes.cbegin(), codes.cend());
    for (ImportLine &line : lines)
        line.checked = line.checkable() && ticked.contains(line.text);
}

ImportPlan PlanImport(const KestrovaStores &stores, const QStringList &blockLines, const DenySource &source,
                      bool clearFirst, const QHash<QString, QString> &notes)
{
    ImportPlan plan;
    plan.source = source;
    plan.clearFirst = clearFirst;
    QSet<QString> seen;
    for (const QString &text : blockLines) {
        if (seen.contains(text))
            continue;
        seen.insert(text);
        ImportLine line;
        line.text = text;
        line.note = notes.value(text);
        if (!IsPossibleAuthorCode(text)) {
            line.kind = ImportLineKind::NotACode;
        } else if (stores.IsDenied(text)) {
            line.kind = ImportLineKind::AlreadyDenied;
            line.profileName = stores.FindDenied(text)->profileName;
        } else if (const HandRemoval *removal = stores.FindHandRemoval(text, stores.now())) {
            line.kind = ImportLineKind::RemovedByHand;
            line.profileName = removal->profileName;
        } else {
            line.kind = ImportLineKind::New;
            line.checked = true;
        }
        plan.lines.push_back(std::move(line));
    }
    return plan;
}

bool IsLargeImport(const KestrovaStores &stores, const ImportPlan &plan)
{
    const int adding = plan.checkedCount();
    const int before = plan.clearFirst ? plan.count(ImportLineKind::AlreadyDenied) : int(stores.denyList().size());
    return adding > kLargeImportCodes || (before > 0 && adding > before);
}

DenyListImport ApplyImportPlan(KestrovaStores &stores, const ImportPlan &plan)
{
    DenyListUndo undo;
    undo.takenAt = stores.now();
    undo.before = stores.TakeSnapshot();
    stores.SetLastImport(undo);
    // On disk before the list changes: a crash in between still leaves the way back.
    stores.SaveExtras();

    DenyListImport result;
    result.skipped = plan.count(ImportLineKind::NotACode);
    // Cleared first: the block's codes in its order, those denied before
    // coming back whole (profile, note, source).
    // Those denied before, by code (the first of each).
    QHash<QString, DenyListEntry> old;
    if (plan.clearFirst) {
        for (const ImportLine &line : plan.lines)
            if (line.kind == ImportLineKind::AlreadyDenied)
                if (const DenyListEntry *entry = stores.FindDenied(line.text))
                    old.insert(line.text, *entry);
        stores.ClearDenyList();
    }
    // Added in one step: a view of the list takes them in at once.
    std::vector<DenyListEntry> adding;
    QSet<QString> added;
    for (const ImportLine &line : plan.lines) {
        if (stores.IsDenied(line.text) || added.contains(line.text))
            continue;
        if (line.kind == ImportLineKind::AlreadyDenied) {
            const auto it = old.constFind(line.text);
            if (it == old.cend())
                continue;
            adding.push_back(*it);
        } else if (line.checked && line.checkable()) {
            DenyListEntry entry;
            entry.code = line.text;
            entry.note = line.note;
            entry.source = plan.source;
            adding.push_back(std::move(entry));
        } else {
            continue;
        }
        added.insert(line.text);
    }
    result.added = int(adding.size());
    stores.AddDeniedEntries(std::move(adding));
    return result;
}

} // namespace kestrova
