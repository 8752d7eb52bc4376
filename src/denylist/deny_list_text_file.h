#pragma once
// The deny list as a text file: the exchange block as it goes on the
// clipboard (CR LF lines between "KestrovaDenyListStart" and
// "KestrovaDenyListEnd"), in UTF-8. With notes, an entry's note follows its
// code on a line of its own that begins with "# ": the block reader of a
// forum post skips such a line (it cannot be a code), so a file with notes
// still reads as a plain block; the file reader gives the note back to the
// code above it.
#include "denylist/kestrova_stores.h"
#include "denylist/word_tag_text.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace kestrova {

inline constexpr QStringView kNoteLinePrefix = u"# ";

QString BuildDenyListFileText(const std::deque<DenyListEntry> &entries, bool withNotes);
// The same, with the word filters and author tags behind the block (word_tag_text.h).
QString BuildDenyListFileText(const std::deque<DenyListEntry> &entries, bool withNotes,
                              const DenyListExtras &extras);

struct DenyListFileContent {
    QStringList lines;             // the block's lines, note lines left out
    QHash<QString, QString> notes; // code -> note
    WordTagContent wordsAndTags;   // behind the block
};
// Empty lines without a block. At most lineLimit lines (<= 0: all).
DenyListFileContent ParseDenyListFileText(const QString &text, int lineLimit);

// Atomic; false, and the file untouched, when it cannot be written.
bool WriteDenyListTextFile(const QString &path, const QString &text);
// The file's text (UTF-8; other bytes as the locale reads them), or nothing
// when it cannot be read or is far larger than any list.
std::optional<QString> ReadDenyListTextFile(const QString &path);

} // namespace kestrova
