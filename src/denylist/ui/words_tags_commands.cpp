/*
 * Connects the page's selection and author codes to the word filter and author tag dialogs. Each
 * dialog is seeded from what the stores already hold, and the answer is written back to the
 * stores.
 */
#include "denylist/ui/words_tags_commands.h"

#include <QRegularExpression>

#include "denylist/kestrova_stores.h"
#include "denylist/ui/author_tag_dialog.h"
#include "denylist/ui/word_filter_dialog.h"

namespace kestrova {

QString PhraseOfSelection(const QString &selection)
{
    // Splits on CR, LF and the Unicode line and paragraph separators. simplified() trims each line
    // and collapses inner whitespace, so "\n  a   b \nc" gives "a b".
    for (const QString &line : selection.split(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]")))) {
        const QString phrase = line.simplified();
        if (!phrase.isEmpty())
            return phrase.left(kWordPhraseLimit);
    }
    return {};
}

std::optional<WordFilter> AddWordFilterByDialog(QWidget *parent, KestrovaStores &stores, const QString &selection)
{
    WordFilter initial;
    initial.phrase = PhraseOfSelection(selection);
    // When the list already has a filter under this phrase, the dialog opens on it, so the command
    // edits that filter rather than adding a second one.
    if (const WordFilter *existing = stores.FindWordFilter(initial.phrase))
        initial = *existing;
    std::optional<WordFilter> filter = AskWordFilter(parent, initial, stores.now());
    if (!filter)
        return std::nullopt;
    stores.SetWordFilter(*filter);
    // The filter is looked up again because the list trims and cuts the phrase. The result is
    // whatever the list holds under that phrase afterwards.
    const WordFilter *kept = stores.FindWordFilter(filter->phrase);
    if (!kept)
        return std::nullopt;
    return *kept;
}

QString KnownProfileName(const KestrovaStores &stores, const QString &code)
{
    const DenyListEntry *entry = stores.FindDenied(code);
    return entry ? entry->profileName : QString();
}

bool TagAuthorByDialog(QWidget *parent, KestrovaStores &stores, const QString &code)
{
    if (code.isEmpty())
        return false;
    // A new tag starts with no label and the first colour in kTagColours.
    AuthorTag initial{code, QString(), QString::fromLatin1(kTagColours[0])};
    if (const AuthorTag *existing = stores.FindAuthorTag(code))
        initial = *existing;
    const std::optional<AuthorTag> tag = AskAuthorTag(parent, initial, KnownProfileName(stores, code));
    if (!tag)
        return false;
    // A label that TagLabel leaves empty removes the tag. Otherwise the colour is stored
    // upper-cased.
    if (TagLabel(tag->label).isEmpty())
        return stores.RemoveAuthorTag(code);
    return stores.SetAuthorTag({code, tag->label, tag->colour.toUpper()});
}

} // namespace kestrova
