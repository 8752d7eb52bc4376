#pragma once
// Deny lists as a reader who follows shared lists has them, at any size:
// every code with a profile name and time and where it came from, every
// tenth with a note, every twentieth with an expiry a year away, some codes
// removed by hand lately, and the undo record of the last import of 6000.
#include <QString>
#include <QStringList>

#include "denylist/kestrova_stores.h"

namespace kestrova::bench {

// A code like the forum's: twelve letters and digits, distinct for each i.
QString ScaleCode(int i, QChar lead = QLatin1Char('Q'));

// `count` codes, the `last` ones (real authors of the demo forum) at the end;
// `lastImport`: with the undo record of the last import.
void FillStores(KestrovaStores &stores, int count, const QStringList &last = {}, bool lastImport = true);

// Writes the three files of such a list into `dir`; false if one failed.
// Without the undo record when SetSeedWithoutUndo(true) was called.
bool SeedDataFiles(const QString &dir, int count, const QStringList &last = {});
void SetSeedWithoutUndo(bool without);

// `count` lines of an exchange block, none of them on a list FillStores made.
QStringList NewCodes(int count, QChar lead = QLatin1Char('N'));

} // namespace kestrova::bench
