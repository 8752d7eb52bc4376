// The deny list as a text file (codes, with their notes), as read from disk
// after anyone may have edited it, and written back.
#include "denylist/deny_list_block.h"
#include "denylist/deny_list_text_file.h"
#include "fuzz_input.h"

namespace {

// The entries a reading gives: its lines that are codes, with their notes.
std::deque<kestrova::DenyListEntry> EntriesOf(const kestrova::DenyListFileContent &content)
{
    std::deque<kestrova::DenyListEntry> entries;
    for (const QString &line : content.lines) {
        if (!kestrova::IsPossibleAuthorCode(line))
            continue;
        kestrova::DenyListEntry entry(line, QString(), 0);
        entry.note = content.notes.value(line);
        entries.push_back(entry);
    }
    return entries;
}

QStringList CodesOf(const std::deque<kestrova::DenyListEntry> &entries)
{
    QStringList codes;
    for (const kestrova::DenyListEntry &entry : entries)
        codes << entry.code;
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kestrova::fuzz::FuzzInput input(data, size);
    const int lineLimit = static_cast<int>(input.choice() % 40) - 4;
    const QString text = QString::fromUtf8(input.rest());
    const kestrova::DenyListFileContent content = kestrova::ParseDenyListFileText(text, lineLimit);
    if (lineLimit > 0 && content.lines.size() > lineLimit)
        __builtin_trap();
    // Every note belongs to a code the file lists.
    for (auto it = content.notes.cbegin(); it != content.notes.cend(); ++it)
        if (!content.lines.contains(it.key()) || !kestrova::IsPossibleAuthorCode(it.key()))
            __builtin_trap();
    // The codes read write to a file that reads as the same codes, and
    // writing that reading again changes nothing.
    const std::deque<kestrova::DenyListEntry> entries = EntriesOf(content);
    const QString written = kestrova::BuildDenyListFileText(entries, true);
    const kestrova::DenyListFileContent again = kestrova::ParseDenyListFileText(written, 0);
    if (again.lines != CodesOf(entries))
        __builtin_trap();
    if (kestrova::BuildDenyListFileText(EntriesOf(again), true) != written)
        __builtin_trap();
    return 0;
}
