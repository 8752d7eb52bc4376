#pragma once
// What an import of a deny list will do, worked out before anything changes:
// each line of the block classified, with the codes to add ticked; the reader
// may change the ticks (the preview), then the plan is applied in one step
// that can be undone.
#include "denylist/deny_list_block.h"
#include "denylist/deny_list_text_file.h"
#include "denylist/kestrova_stores.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kestrova {

enum class ImportLineKind {
    New,           // not denied yet: ticked
    AlreadyDenied, // stays as it is
    RemovedByHand, // the reader removed it within the last 30 days: unticked
    NotACode,      // cannot be an author code: never added
};

struct ImportLine {
    QString text;
    ImportLineKind kind = ImportLineKind::New;
    QString profileName; // when known (the list or a hand removal)
    QString note;        // from a file with notes
    bool checked = false;
    bool checkable() const { return kind == ImportLineKind::New || kind == ImportLineKind::RemovedByHand; }
};

struct ImportPlan {
    DenySource source;
    bool clearFirst = false; // the list is replaced by the block's codes
    std::vector<ImportLine> lines;
    // From a file: word filters and author tags, each added, or replacing the
    // one with its phrase or code. Not part of the import's undo.
    std::vector<WordFilter> wordFilters;
    std::vector<AuthorTag> authorTags;

    int count(ImportLineKind kind) const;
    int checkedCount() const;
    QStringList checkedCodes() const;
    void setChecked(const QStringList &codes); // exactly these are ticked
};

// An import that adds more than this many codes asks first.
inline constexpr int kLargeImportCodes = 500;

// Each line once (repeats dropped), in block order. `notes` (code -> note)
// comes from a file written with notes.
ImportPlan PlanImport(const KestrovaStores &stores, const QStringList &blockLines, const DenySource &source,
                      bool clearFirst = false, const QHash<QString, QString> &notes = {});

// The plan of a file's content: its lines and notes as above, and its word
// filters (those not yet run out) and author tags.
ImportPlan PlanImport(const KestrovaStores &stores, const DenyListFileContent &content, const DenySource &source,
                      bool clearFirst);

// True when applying would add more than kLargeImportCodes codes, or more
// than double a list that is not empty.
bool IsLargeImport(const KestrovaStores &stores, const ImportPlan &plan);

// Applies the plan: clears first when asked, keeping the entries the block
// names, and adds the ticked codes with the plan's source; then records what
// it did as the last import, to be undone alone (the owner saves it with the
// list). The plan's word filters and tags are set as well. `added` counts the codes added, `skipped` the lines that are not
// codes.
DenyListImport ApplyImportPlan(KestrovaStores &stores, const ImportPlan &plan);

} // namespace kestrova
