#pragma once
// "KestrovaDenyExtras.json", the deny list's side file beside "kestrova.ini"
// and "KestrovaProfile.dat": what those two files have no room for, kept
// apart so they stay readable by every version that reads them.
//
//   { "version": 1,
//     "codes": [ { "code", "note", "expiresAt", "source", "origin" } ],
//     "removedByHand": [ { "code", "at", "name" } ],
//     "subscriptions": [ { "url", "lastReadAt", "lastOutcome", "codes": [] } ],
//     "lastImport": { "at", "entries": [ { "code", "name", "checkedAt",
//                     "note", "expiresAt", "source", "origin" } ],
//                     "removedByHand": [...], "subscriptions": [...] } }
//
// Times are seconds since 1970 UTC. Written compactly, each element of the
// long arrays on a line of its own (json_text.h). Reading is lenient: a part
// of the wrong shape gives only what could be read and unknown members are
// ignored; a missing, cut or garbled file gives nothing.
#include "denylist/kestrova_stores.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>
#include <vector>

namespace kestrova {

inline constexpr char kDenyExtrasFileName[] = "KestrovaDenyExtras.json";

QString DenySourceKindName(DenySourceKind kind);
DenySourceKind DenySourceKindFromName(const QString &name);

// Only entries with a note, an expiry or a known source are written.
QByteArray SerialiseExtras(const std::deque<DenyListEntry> &entries, const DenyListExtras &extras);

struct ParsedExtras {
    std::vector<DenyListEntry> codeRecords; // code, note, expiresAt, source
    DenyListExtras extras;
};
ParsedExtras ParseExtras(QByteArrayView bytes);

// Empty when the file is missing or unreadable.
ParsedExtras ReadExtrasFile(const QString &path);
// Atomic: false, and the file untouched, when it cannot be written.
bool WriteExtrasFile(const QString &path, const std::deque<DenyListEntry> &entries, const DenyListExtras &extras);

} // namespace kestrova
