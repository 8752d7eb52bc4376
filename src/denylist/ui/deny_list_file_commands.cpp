/*
 * Exports and imports the deny list as a text file through file prompts. Export asks about notes
 * only when some entry has one, writes BuildDenyListFileText's output to the chosen path and
 * reports the count. Import reads the chosen file and refuses it when no deny-list block is found.
 * Otherwise it parses at most kFileImportLineLimit lines and passes the content to RunImport, with
 * the file as the source and the clear-first question.
 */
#include "denylist/ui/deny_list_file_commands.h"

#include <QDir>
#include <QPointer>
#include <QWidget>

#include "denylist/deny_list_text_file.h"
#include "denylist/kestrova_stores.h"
#include "denylist/ui/deny_list_import.h"
#include "platform/ui/file_prompt.h"
#include "platform/ui/prompt.h"

namespace kestrova {
namespace {

const QString kFileFilter = QStringLiteral("텍스트 파일 (*.txt)");
const QString kAllFilesFilter = QStringLiteral("모든 파일 (*)");
// A file holds at most as many lines as the alert's import takes.
constexpr int kFileImportLineLimit = kAlertImportLineLimit;

} // namespace

void ExportDenyListToFile(QWidget *owner, const KestrovaStores &stores)
{
    QPointer<QWidget> guard(owner);
    // When no entry has a note, the notes question is skipped and withNotes stays false.
    const bool hasNotes = std::any_of(stores.denyList().begin(), stores.denyList().end(),
                                      [](const DenyListEntry &e) { return !e.note.isEmpty(); });
    bool withNotes = false;
    if (hasNotes) {
        withNotes = MessageBox(owner, QStringLiteral("메모도 함께 내보내시겠습니까?"), QStringLiteral("파일로 내보내기"),
                               PromptButtons::YesNo)
            == PromptResult::Yes;
        // Each prompt is modal; the guard is checked after each one, so a tab closed meanwhile
        // ends the command.
        if (!guard)
            return;
    }
    FilePromptRequest request;
    request.kind = FilePromptKind::Save;
    request.caption = QStringLiteral("파일로 내보내기");
    request.proposedPath = QDir::home().filePath(QStringLiteral("Kestrova 차단 리스트.txt"));
    request.filters = {kFileFilter, kAllFilesFilter};
    const FilePromptAnswer answer = AskForFile(owner, request);
    // An empty path means the reader cancelled the prompt.
    if (answer.path.isEmpty() || !guard)
        return;
    // Messages after the prompt use the guard, which has been checked to still hold the owner.
    if (!WriteDenyListTextFile(answer.path, BuildDenyListFileText(stores.denyList(), withNotes, stores.extras()))) {
        MessageBox(guard, QStringLiteral("파일을 저장하지 못했습니다."));
        return;
    }
    // The count is the size of the whole list that was written.
    MessageBox(guard, QStringLiteral("차단 리스트 %1개를 파일로 내보냈습니다.").arg(stores.denyList().size()));
}

void ImportDenyListFromFile(QWidget *owner, KestrovaStores &stores)
{
    QPointer<QWidget> guard(owner);
    FilePromptRequest request;
    request.kind = FilePromptKind::Open;
    request.caption = QStringLiteral("파일에서 가져오기");
    request.proposedPath = QDir::homePath();
    request.filters = {kFileFilter, kAllFilesFilter};
    const FilePromptAnswer answer = AskForFile(owner, request);
    if (answer.path.isEmpty() || !guard)
        return;
    const std::optional<QString> text = ReadDenyListTextFile(answer.path);
    // An unreadable file and a file with no deny-list block get the same message.
    if (!text || !HasDenyListBlock(*text)) {
        MessageBox(guard, QStringLiteral("이 파일에서 차단 리스트를 찾지 못했습니다."));
        return;
    }
    const DenyListFileContent content = ParseDenyListFileText(*text, kFileImportLineLimit);
    // `true` makes RunImport ask whether to clear the list first.
    RunImport(owner, stores, content, {DenySourceKind::File, answer.path}, true);
}

} // namespace kestrova
