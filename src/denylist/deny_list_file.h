#pragma once
// "kestrova.ini": the deny list's codes, section "Main", key "Count" and one
// key "DenyList<n>" per code (n from 0), in deny-list order.
#include "denylist/deny_records.h"

#include <QString>
#include <QStringList>
#include <deque>

namespace kestrova {

// The codes DenyList0 .. DenyList<Count - 1> that are present and non-empty, in
// order. Count is read like the C library's atoi (leading blanks, a sign,
// digits, anything after ignored; not a number gives 0; clamped to 32 bits).
// Only keys that exist are looked up, so an enormous Count costs nothing.
// `bytes`, when given, gets the file's bytes as read.
QStringList ReadDenyListFile(const QString &path, QByteArray *bytes = nullptr);

// Writes Count and DenyList0.. over the file's old values; other keys and
// sections stay. Atomic: false, the file untouched and `error` (when given)
// set to the reason, when it fails; `bytes`, when given, gets the bytes
// written.
bool WriteDenyListFile(const QString &path, const std::deque<DenyListEntry> &entries, QString *error = nullptr,
                       QByteArray *bytes = nullptr);

} // namespace kestrova
