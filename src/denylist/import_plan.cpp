/*
 * Builds an ImportPlan from a block's lines or a file's content, answers the preview's counts, and
 * applies the plan to the stores. PlanImport classifies each distinct line against the stores as
 * they are at planning time. ApplyImportPlan checks the deny list again as it goes. It records an
 * ImportUndo holding the codes it added, the entries a clear-first import dropped (with their old
 * places), and the hand removals that its ticked codes overrode. Word filters and author tags are
 * set last and are not part of the undo.
 */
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

// Only New and RemovedByHand lines can be ticked. Codes not in the plan are ignored, and any tick
// not named in `codes` is cleared.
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
    // The first occurrence of a line wins. The checks run in order: not a code, denied, removed by
    // hand, new. Only New starts ticked; RemovedByHand starts unticked but can be ticked in the
    // preview.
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

ImportPlan PlanImport(const KestrovaStores &stores, const DenyListFileContent &content, const DenySource &source,
                      bool clearFirst)
{
    ImportPlan plan = PlanImport(stores, content.lines, source, clearFirst, content.notes);
    const qint64 now = stores.now();
    // A filter whose expiresAt is 0 is always kept. Any other filter is kept only while its time
    // is later than now. All author tags are taken.
    for (const WordFilter &f : content.wordsAndTags.wordFilters)
        if (f.expiresAt == 0 || f.expiresAt > now)
            plan.wordFilters.push_back(f);
    plan.authorTags = content.wordsAndTags.authorTags;
    return plan;
}

bool IsLargeImport(const KestrovaStores &stores, const ImportPlan &plan)
{
    const int adding = plan.checkedCount();
    // With clearFirst, the list after the clear holds only the block's already-denied codes, so
    // those are the base. With 300 entries, 50 of them in the block and 60 ticked, 60 > 50 makes
    // the import large. Without the clear, 60 against 300 does not.
    const int before = plan.clearFirst ? plan.count(ImportLineKind::AlreadyDenied) : int(stores.denyList().size());
    return adding > kLargeImportCodes || (before > 0 && adding > before);
}

DenyListImport ApplyImportPlan(KestrovaStores &stores, const ImportPlan &plan)
{
    ImportUndo undo;
    undo.takenAt = stores.now();
    undo.source = plan.source;
    QHash<QString, HandRemoval> removals;
    // Indexed by code so each ticked code finds the removal it overrides in one lookup.
    for (const HandRemoval &r : stores.extras().handRemovals)
        removals.insert(r.code, r);

    DenyListImport result;
    result.skipped = plan.count(ImportLineKind::NotACode);
    // Cleared first: the block's codes in its order, those denied before
    // coming back whole (profile, note, source).
    const std::deque<DenyListEntry> old = plan.clearFirst ? stores.denyList() : std::deque<DenyListEntry>();
    QHash<QString, qsizetype> oldPosition;
    // Walking backwards lets the lowest index win. A code at positions 2 and 7 keeps position 2.
    for (qsizetype i = qsizetype(old.size()) - 1; i >= 0; --i)
        oldPosition.insert(old[size_t(i)].code, i); // the first entry of a code wins
    if (plan.clearFirst)
        stores.ClearDenyList();
    // Added in one step: a view of the list takes them in at once.
    std::vector<DenyListEntry> adding;
    QSet<QString> added;
    for (const ImportLine &line : plan.lines) {
        // Without clearFirst, already-denied codes stop here. `added` catches repeats, because
        // `adding` reaches the stores only after the loop.
        if (stores.IsDenied(line.text) || added.contains(line.text))
            continue;
        // With clearFirst, the old entry comes back whole. A line planned as AlreadyDenied whose
        // code is no longer in `old` (the list changed since planning) is skipped.
        if (line.kind == ImportLineKind::AlreadyDenied) {
            const auto it = oldPosition.constFind(line.text);
            if (it == oldPosition.cend())
                continue;
            adding.push_back(old[size_t(*it)]);
        } else if (line.checked && line.checkable()) {
            if (const auto removal = removals.constFind(line.text); removal != removals.cend())
                undo.liftedRemovals.push_back(*removal);
            DenyListEntry entry;
            entry.code = line.text;
            entry.note = line.note;
            entry.source = plan.source;
            adding.push_back(std::move(entry));
            undo.added << line.text;
        } else {
            continue;
        }
        added.insert(line.text);
    }
    result.added = int(adding.size());
    stores.AddDeniedEntries(std::move(adding));
    // Each old entry whose code is not denied after the adding is recorded with its old index.
    // Without clearFirst, `old` is empty and nothing counts as cleared.
    for (size_t i = 0; i < old.size(); ++i)
        if (!stores.IsDenied(old[i].code))
            undo.cleared.push_back({qsizetype(i), old[i]});
    stores.SetLastImport(std::move(undo));
    for (const WordFilter &f : plan.wordFilters)
        stores.SetWordFilter(f);
    for (const AuthorTag &t : plan.authorTags)
        stores.SetAuthorTag(t);
    return result;
}

} // namespace kestrova
