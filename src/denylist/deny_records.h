#pragma once
// The deny list's records: an entry with where it came from and until when it
// holds, hand removals, followed lists, the last import's undo, the word
// filters and author tags, and the file problems of a load or save. Plain
// data below the stores and their files.
#include "denylist/author_tags.h"
#include "denylist/word_filters.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace kestrova {

// Where a deny-list entry came from.
enum class DenySourceKind { Unknown, Typed, Toggled, Article, Subscription, File };

struct DenySource {
    DenySourceKind kind = DenySourceKind::Unknown;
    QString origin; // the article or subscription URL, or the file's path
    bool operator==(const DenySource &) const = default;
};

// The entry's code and profile are what "kestrova.ini" and
// "KestrovaProfile.dat" hold; the note, expiry and source live in the side
// file beside them (deny_extras.h), so the two old files keep their format.
struct DenyListEntry {
    DenyListEntry() = default;
    DenyListEntry(QString code_, QString profileName_, qint64 profileCheckedAt_)
        : code(std::move(code_)), profileName(std::move(profileName_)), profileCheckedAt(profileCheckedAt_)
    {
    }

    QString code;
    QString profileName;
    qint64 profileCheckedAt = 0; // seconds since 1970 UTC; 0 when never read
    QString note;
    qint64 expiresAt = 0; // seconds since 1970 UTC; 0: denied for good
    DenySource source;
};

// A code the reader took off the list by hand, and when.
struct HandRemoval {
    QString code;
    qint64 removedAt = 0;
    QString profileName; // as the entry had it
};

// A followed article carrying a deny list, and what its last read did.
struct DenySubscription {
    QString url;
    qint64 lastReadAt = 0;
    QString lastOutcome;
    QStringList codes; // the list's codes at its last read
};

// An entry the last import cleared when it replaced the list, with the
// place it had in the list then.
struct ClearedEntry {
    qsizetype position = 0;
    DenyListEntry entry;
};

// What the last import did, so that undoing it takes back that and nothing
// done since: the codes it added (with its source), the entries it cleared,
// the hand removals that its ticked codes ended.
struct ImportUndo {
    qint64 takenAt = 0;
    DenySource source;
    QStringList added;
    std::vector<ClearedEntry> cleared;
    std::vector<HandRemoval> liftedRemovals;
};

// What undoing the last import would do now.
struct ImportUndoCounts {
    int removing = 0;  // codes it added that leave
    int restoring = 0; // codes it cleared that come back
};

// A data file that could not be read or written, and why (the system's words).
struct DataFileProblem {
    QString path;
    QString reason;
};

// What the side file holds beside the entries' own extras.
struct DenyListExtras {
    std::vector<HandRemoval> handRemovals;
    std::vector<DenySubscription> subscriptions;
    std::optional<ImportUndo> lastImport;
    WordFilterList wordFilters;
    AuthorTagList authorTags;
};

} // namespace kestrova
