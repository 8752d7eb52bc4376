#pragma once
// The page's commands for the reader's word filters and author tags: a word
// filter made from the selected text, and an author's tag, each through its
// dialog and kept in the stores.
#include <QString>
#include <optional>

#include "denylist/author_tags.h"
#include "denylist/word_filters.h"

class QWidget;

namespace kestrova {

class KestrovaStores;

// Asks for a word filter whose phrase is the selected text (its first line,
// trimmed and cut as the list keeps phrases) and keeps it: the filter kept,
// or none when the reader cancelled or the list refused it.
std::optional<WordFilter> AddWordFilterByDialog(QWidget *parent, KestrovaStores &stores, const QString &selection);
// The phrase a selection gives: its first line that is not blank, trimmed.
QString PhraseOfSelection(const QString &selection);
// Asks for the author's tag and keeps it (an empty label takes it away).
// True when the tags changed.
bool TagAuthorByDialog(QWidget *parent, KestrovaStores &stores, const QString &code);
// The author's profile name as the deny list knows it; empty when unknown.
QString KnownProfileName(const KestrovaStores &stores, const QString &code);

} // namespace kestrova
