#pragma once
// "KestrovaDenyExtras.json", the deny list's side file beside "kestrova.ini"
// and "KestrovaProfile.dat": what those two files have no room for, kept
// apart so they stay readable by every version that reads them.
//
//   { "version": 2,
//     "listDigest": SHA-1 of the "kestrova.ini" this file was written after,
//     "codes": [ { "code", "note", "expiresAt", "source", "origin" } ],
//     "removedByHand": [ { "code", "at", "name" } ],
//     "subscriptions": [ { "url", "lastReadAt", "lastOutcome", "codes": [] } ],
//     "lastImport": { "at", "source", "origin", "added": [ code ],
//                     "cleared": [ { "position", "code", "name", "checkedAt",
//                                    "note", "expiresAt", "source", "origin" } ],
//                     "liftedRemovals": [ { "code", "at", "name" } ] } }
//
// Version 1 had no "listDigest" and kept the whole list before the import as
// "lastImport": { "at", "entries": [...], "removedByHand", "subscriptions" };
// such a record is read and turned into what that import did (see
// UndoFromLegacySnapshot). A version-1 reader finds no "entries" in the new
// record and so simply has nothing to undo.
//
// Times are seconds since 1970 UTC. Written compactly, each element of the
// long arrays on a line of its own (json_text.h). Reading is lenient: a part
// of the wrong shape gives only what could be read and unknown members are
// ignored; a missing, cut or garbled file gives nothing.
#include "denylist/deny_records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace kestrova {

inline constexpr char kDenyExtrasFileName[] = "KestrovaDenyExtras.json";
// The side file is small; anything far beyond is not ours and is not read.
inline constexpr qint64 kMaxDenyExtrasBytes = 64 * 1024 * 1024;

QString DenySourceKindName(DenySourceKind kind);
DenySourceKind DenySourceKindFromName(const QString &name);

// Only entries with a note, an expiry or a known source are written.
// `listDigest`: FileDigest of the "kestrova.ini" the file goes with.
QByteArray SerialiseExtras(const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                           const QString &listDigest);

// A version-1 undo record: the list and hand removals before the import.
struct LegacyImportSnapshot {
    qint64 takenAt = 0;
    std::vector<DenyListEntry> entries;
    std::vector<HandRemoval> handRemovals;
};

struct ParsedExtras {
    // Code, note, expiresAt, source. The codes point into `codeText` (a
    // hundred thousand strings of their own would be left as holes between
    // the notes the list keeps): copy one to keep it.
    std::vector<DenyListEntry> codeRecords;
    QString codeText;
    DenyListExtras extras;
    std::optional<QString> listDigest; // none in a version-1 file
    std::optional<LegacyImportSnapshot> legacyImport;
};
ParsedExtras ParseExtras(QByteArrayView bytes);

// What the import of a version-1 record did, judged against the list as it
// now stands (`list`, with the sources the side file gave it, and the hand
// removals now kept): the codes now in the list that were not before and
// carry an import's source (an article or a file) were added; the codes
// before that are gone and were not removed by hand since were cleared.
ImportUndo UndoFromLegacySnapshot(const LegacyImportSnapshot &snapshot, const std::deque<DenyListEntry> &list,
                                  const std::vector<HandRemoval> &handRemovals);

// Empty when the file is missing or unreadable.
ParsedExtras ReadExtrasFile(const QString &path);
// Atomic: false, the file untouched and `error` set, when it cannot be written.
bool WriteExtrasFile(const QString &path, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras,
                     const QString &listDigest, QString *error = nullptr);

} // namespace kestrova
