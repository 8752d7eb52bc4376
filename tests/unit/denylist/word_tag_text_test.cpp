// Word filters and author tags in the deny list's text file: their round
// trip, an older reader's and the forum's view of the new file (the block as
// it always was), and the import plan carrying them.
#include "denylist/deny_list_block.h"
#include "denylist/deny_list_text_file.h"
#include "denylist/import_plan.h"
#include "denylist/kestrova_stores.h"
#include "deny_list_test_support.h"
#include "qstring_printer.h"
#include "stores_setup.h"
#include "test_environment.h"

#include <gtest/gtest.h>

using namespace kestrova;
using test::Entry;

namespace {

// Fixed clock for these tests: the comments filter in WordsAndTags expires at kNow + 86400 =
// 1800086400, the number the file is expected to show, and the import test moves the clock past
// it.
constexpr qint64 kNow = 1'800'000'000;

// Two deny-list entries, the first with a note; the parsed file's lines hold just the two codes,
// not the note.
std::deque<DenyListEntry> Codes()
{
    DenyListEntry a = Entry(QStringLiteral("Qw7RtPz3LmKa"));
    a.note = QStringLiteral("메모");
    return {a, Entry(QStringLiteral("abc"))};
}

// Three filters and two tags with awkward text: a percent sign and a doubled space, a phrase
// holding a newline and the end-marker word, a label with %2 and one with markup. Each must come
// back from the file unchanged. The third field is written as word when true and anywhere when
// false.
DenyListExtras WordsAndTags()
{
    DenyListExtras extras;
    extras.wordFilters.set({QStringLiteral("재택근무"), kAllWordPlaces, true, 0, WordAction::Fold});
    extras.wordFilters.set({QStringLiteral("100% 확실  두 칸"), WordPlace::Comments, false, kNow + 86400, WordAction::Grey});
    extras.wordFilters.set({QStringLiteral("#줄\n바꿈 KestrovaDenyListEnd"), WordPlace::ListTitles | WordPlace::ArticleBodies,
                            false, 0, WordAction::Grey});
    extras.authorTags.set({QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("친구 %2 두 말"), QStringLiteral("#3366FF")});
    extras.authorTags.set({QStringLiteral("zz9"), QStringLiteral("<b>x</b>"), QStringLiteral("#000000")});
    return extras;
}

// Writes the text to a file with a Korean name, reads it back and parses it. Filters and tags
// compare equal item for item. The expected lines show the section after the end marker, CRLF line
// ends and all places spelled list,best,comments,bodies.
TEST(WordTagTextFile, FiltersAndTagsComeBackFromTheFile)
{
    const QString dir = test::MakeTempDir(QStringLiteral("wordtext"));
    const QString path = dir + QStringLiteral("/목록.txt");
    const DenyListExtras extras = WordsAndTags();
    ASSERT_TRUE(WriteDenyListTextFile(path, BuildDenyListFileText(Codes(), true, extras)));
    const std::optional<QString> text = ReadDenyListTextFile(path);
    ASSERT_TRUE(text.has_value());
    const DenyListFileContent content = ParseDenyListFileText(*text, 0);
    EXPECT_EQ(content.lines, (QStringList{"Qw7RtPz3LmKa", "abc"}));
    EXPECT_EQ(content.wordsAndTags.wordFilters, extras.wordFilters.items());
    EXPECT_EQ(content.wordsAndTags.authorTags, extras.authorTags.items());
    // The lines as a reader sees them in the file.
    EXPECT_TRUE(text->contains(QStringLiteral("\r\nKestrovaDenyListEnd\r\n# Kestrova 단어 차단과 태그\r\n"
                                              "#단어 list,best,comments,bodies word fold 0 재택근무\r\n")));
    // The percent sign is written as %25 while the doubled space is kept; 1800086400 is kNow plus
    // one day.
    EXPECT_TRUE(text->contains(QStringLiteral("#단어 comments anywhere grey 1800086400 100%25 확실  두 칸\r\n")));
    // The colour comes before the label, and the label's %2 becomes %252 because its percent sign
    // is escaped.
    EXPECT_TRUE(text->contains(QStringLiteral("#태그 Qw7RtPz3LmKa #3366FF 친구 %252 두 말\r\n")));
}

// What readers that know nothing of the section see: the same block, notes
// and codes, from the file and from a forum post of it.
TEST(WordTagTextFile, OlderReadersSeeThePlainBlock)
{
    // The section is appended after the plain text, and empty extras add nothing, so the same
    // lines and notes are parsed from both.
    const QString plain = BuildDenyListFileText(Codes(), true);
    const QString with = BuildDenyListFileText(Codes(), true, WordsAndTags());
    EXPECT_TRUE(with.startsWith(plain));
    EXPECT_EQ(BuildDenyListFileText(Codes(), true, DenyListExtras()), plain);
    const DenyListFileContent a = ParseDenyListFileText(plain, 0);
    const DenyListFileContent b = ParseDenyListFileText(with, 0);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.notes, b.notes);
    // A forum post turns each CRLF into <BR>; the block lines read from the post match those of
    // the plain text.
    QString posted = with;
    posted.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    QString postedPlain = plain;
    postedPlain.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    EXPECT_EQ(DenyListBlockLines(posted, 0), DenyListBlockLines(postedPlain, 0));
    KestrovaStores stores;
    // Importing the post adds only the two codes; no line of the section is taken as a code.
    const DenyListImport imported = ImportDenyListBlock(stores, posted, 0);
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{"Qw7RtPz3LmKa", "abc"}));
    EXPECT_EQ(imported.skipped, 1); // the note line, as before
}

// A section counts only after its marker and only when that marker follows the block's end. A line
// with an unknown match, action or place, a non-numeric expiry, an empty phrase, missing fields or
// a colour word like red gives nothing.
TEST(WordTagTextFile, OnlyWellFormedLinesBehindTheBlockCount)
{
    const QString block = QStringLiteral("KestrovaDenyListStart\r\nabc\r\nKestrovaDenyListEnd\r\n");
    const QString marker = QStringLiteral("# Kestrova 단어 차단과 태그\r\n");
    const struct {
        const char *name;
        QString text;
        int words;
        int tags;
    } cases[] = {
        {"well formed", block + marker + "#단어 list word grey 0 예산\r\n#태그 abc #112233 라벨\n", 1, 1},
        {"no marker", block + "#단어 list word grey 0 예산\r\n", 0, 0},
        {"marker inside the block", "KestrovaDenyListStart\r\n" + marker + "#단어 list word grey 0 예산\r\nKestrovaDenyListEnd\r\n", 0, 0},
        {"no block", marker + "#단어 list word grey 0 예산\r\n", 0, 0},
        {"unknown match", block + marker + "#단어 list whole grey 0 예산\r\n", 0, 0},
        {"unknown action", block + marker + "#단어 list word hide 0 예산\r\n", 0, 0},
        {"bad expiry", block + marker + "#단어 list word grey soon 예산\r\n", 0, 0},
        {"no place", block + marker + "#단어 nowhere word grey 0 예산\r\n", 0, 0},
        {"no phrase", block + marker + "#단어 list word grey 0 \r\n", 0, 0},
        {"fields missing", block + marker + "#단어 list word\r\n#태그 abc\r\n", 0, 0},
        {"bad colour", block + marker + "#태그 abc red 라벨\r\n", 0, 0},
        {"repeated phrase and code once", block + marker + "#단어 list word grey 0 AI\r\n#단어 best word fold 0 ai\r\n"
                                                      "#태그 abc #112233 a\r\n#태그 abc #445566 b\r\n", 1, 1},
    };
    // The well-formed row ends its tag line with a bare LF, so that ending is accepted as well as
    // CRLF.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WordTagContent content = ParseDenyListFileText(c.text, 0).wordsAndTags;
        EXPECT_EQ(int(content.wordFilters.size()), c.words);
        EXPECT_EQ(int(content.authorTags.size()), c.tags);
    }
    // In the repeated row, AI and ai are one phrase and the two lines for code abc are one tag;
    // parsing the section directly shows which line is kept.
    const WordTagContent repeated = ParseWordTagSection(cases[11].text);
    ASSERT_EQ(repeated.wordFilters.size(), 1u);
    EXPECT_EQ(repeated.wordFilters[0].action, WordAction::Fold); // the later line wins
    EXPECT_EQ(repeated.authorTags[0].label, QStringLiteral("b"));
}

// The import plan of a file carries its filters (not those run out) and
// tags; applying it sets them beside the codes.
TEST(WordTagTextFile, TheImportPlanCarriesFiltersAndTags)
{
    KestrovaStores stores;
    qint64 now = kNow + 2 * 86400; // the comments filter of the file has run out
    // The lambda reads now by reference, so the stores see kNow + 172800, which is past the
    // comments filter's expiry of kNow + 86400.
    stores.setClock([&] { return now; });
    // One stored filter that the file also names and one that it does not.
    stores.SetWordFilter({QStringLiteral("재택근무"), WordPlace::Comments, false, 0, WordAction::Grey});
    stores.SetWordFilter({QStringLiteral("남는 말"), WordPlace::Comments, false, 0, WordAction::Grey});
    const DenyListFileContent content = ParseDenyListFileText(BuildDenyListFileText(Codes(), true, WordsAndTags()), 0);
    const ImportPlan plan = PlanImport(stores, content, {DenySourceKind::File, QStringLiteral("f")}, false);
    EXPECT_EQ(plan.checkedCodes(), (QStringList{"Qw7RtPz3LmKa", "abc"}));
    // Only the file's two unexpired filters enter the plan; both tags do.
    ASSERT_EQ(plan.wordFilters.size(), 2u);
    EXPECT_EQ(plan.authorTags.size(), 2u);
    ApplyImportPlan(stores, plan);
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{"Qw7RtPz3LmKa", "abc"}));
    const auto &words = stores.extras().wordFilters;
    // The file's two filters plus the stored filter the file does not name, which applying the
    // plan leaves in place.
    EXPECT_EQ(words.size(), 3);
    ASSERT_NE(words.find(QStringLiteral("재택근무")), nullptr);
    EXPECT_EQ(words.find(QStringLiteral("재택근무"))->action, WordAction::Fold); // the file's replaces
    EXPECT_NE(words.find(QStringLiteral("남는 말")), nullptr);
    EXPECT_EQ(words.find(QStringLiteral("100% 확실  두 칸")), nullptr);
    ASSERT_NE(stores.FindAuthorTag(QStringLiteral("zz9")), nullptr);
    // The label is stored as written, markup and all.
    EXPECT_EQ(stores.FindAuthorTag(QStringLiteral("zz9"))->label, QStringLiteral("<b>x</b>"));
}

} // namespace
