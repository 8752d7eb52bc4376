#pragma once
// "KestrovaProfile.dat": every deny-list entry with its profile name and time.
//
// Little-endian, no byte-order mark: version (int32, written as 2), record
// count N (int32), then N records of: the code in UTF-16LE followed by U+000A,
// the profile name in UTF-16LE followed by U+000A, the time (int64, seconds
// since 1970 UTC).
#include "denylist/deny_records.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace kestrova {

QByteArray SerialiseProfiles(const std::deque<DenyListEntry> &entries);

// Reads the records as the program always has: the version is not checked;
// each line runs to its U+000A (whatever its length); a read past the end
// leaves that string empty and the time 0; after each record the reading stops
// once the end has been hit, so a count beyond the data ends at the data's end
// (the record that hit the end is still returned). Line feeds are removed from
// the strings.
std::vector<DenyListEntry> ParseProfiles(QByteArrayView bytes);
// The records as ParseProfiles reads them, one at a time and none kept: the
// record's code is lent for the call (it may point into `bytes`); its name
// is its own.
void VisitProfiles(QByteArrayView bytes, const std::function<void(const DenyListEntry &)> &visit);

// Empty when the file is missing or cannot be read.
std::vector<DenyListEntry> ReadProfileFile(const QString &path);
// The file's records through VisitProfiles; none when it is missing or unreadable.
void VisitProfileFile(const QString &path, const std::function<void(const DenyListEntry &)> &visit);
// Atomic: false, the file untouched and `error` (when given) set to the
// reason, when it cannot be written.
bool WriteProfileFile(const QString &path, const std::deque<DenyListEntry> &entries, QString *error = nullptr);

} // namespace kestrova
