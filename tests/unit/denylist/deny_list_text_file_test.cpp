// The deny list as a text file: what it looks like, that the forum's block
// reader still takes its codes, and that exporting then importing gives the
// same list (with the notes when they were written).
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

std::deque<DenyListEntry> Sample()
{
    DenyListEntry a = Entry(QStringLiteral("Qw7RtPz3LmKa"), QStringLiteral("이름"), 1215579909);
    a.note = QStringLiteral("도배\r\n두 줄 KestrovaDenyListEnd <BR>");
    DenyListEntry c = Entry(QStringLiteral("c3"));
    c.note = QStringLiteral("메모");
    return {a, Entry(QStringLiteral("abc")), c};
}

TEST(DenyListTextFile, TheFileIsTheBlockWithOptionalNoteLines)
{
    EXPECT_EQ(BuildDenyListFileText(Sample(), false),
              QStringLiteral("KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\nabc\r\nc3\r\nKestrovaDenyListEnd\r\n"));
    EXPECT_EQ(BuildDenyListFileText(Sample(), true),
              QStringLiteral("KestrovaDenyListStart\r\nQw7RtPz3LmKa\r\n# 도배  두 줄  <_br>\r\nabc\r\nc3\r\n# 메모\r\n"
                             "KestrovaDenyListEnd\r\n"));
    // Posted on the forum (line breaks as <BR>), the block reader takes the codes and skips the notes.
    QString posted = BuildDenyListFileText(Sample(), true);
    posted.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    KestrovaStores stores;
    const DenyListImport imported = ImportDenyListBlock(stores, posted, 0);
    EXPECT_EQ(test::CodesOf(stores.denyList()), (QStringList{"Qw7RtPz3LmKa", "abc", "c3"}));
    EXPECT_EQ(imported.skipped, 2);
}

TEST(DenyListTextFile, ExportThenImportGivesTheSameList)
{
    const QString dir = test::MakeTempDir(QStringLiteral("export"));
    for (const bool withNotes : {false, true}) {
        SCOPED_TRACE(withNotes ? "with notes" : "codes only");
        const QString path = dir + (withNotes ? QStringLiteral("/목록 메모.txt") : QStringLiteral("/list.txt"));
        ASSERT_TRUE(WriteDenyListTextFile(path, BuildDenyListFileText(Sample(), withNotes)));
        const std::optional<QString> text = ReadDenyListTextFile(path);
        ASSERT_TRUE(text.has_value());
        const DenyListFileContent content = ParseDenyListFileText(*text, 0);
        EXPECT_EQ(content.lines, (QStringList{"Qw7RtPz3LmKa", "abc", "c3"}));

        KestrovaStores stores;
        stores.setDataDirectory(dir);
        ApplyImportPlan(stores, PlanImport(stores, content.lines, {DenySourceKind::File, path}, false, content.notes));
        EXPECT_EQ(test::CodesOf(stores.denyList()), test::CodesOf(Sample()));
        EXPECT_EQ(stores.denyList()[2].note, withNotes ? QStringLiteral("메모") : QString());
        EXPECT_EQ(stores.denyList()[0].source, (DenySource{DenySourceKind::File, path}));
    }
    EXPECT_FALSE(ReadDenyListTextFile(dir + QStringLiteral("/missing.txt")).has_value());
}

} // namespace
