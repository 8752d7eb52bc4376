/*
 * When SetFilePromptAnswerer has set a function, AskForFile hands the request to it. Otherwise it
 * runs a non-native Qt file dialog with Korean labels and asks before a save replaces an existing
 * file. It returns the path with the chosen filter's index, or an empty answer on cancel.
 */
#include "platform/ui/file_prompt.h"

#include <QFileDialog>
#include <QFileInfo>

#include "platform/ui/prompt.h"

namespace kestrova {

namespace {
FilePromptAnswerer &answerer()
{
    // Holds the answerer for the whole program; it stays empty until one is set.
    static FilePromptAnswerer a;
    return a;
}
} // namespace

void SetFilePromptAnswerer(FilePromptAnswerer a)
{
    // Moving an empty function in brings the dialog back.
    answerer() = std::move(a);
}

FilePromptAnswer AskForFile(QWidget *parent, const FilePromptRequest &request)
{
    if (answerer())
        return answerer()(request);

    // Qt's own dialog, so its texts can be the program's.
    const bool save = request.kind == FilePromptKind::Save;
    QFileDialog dialog(parent, request.caption);
    // Not the native dialog, so the labels below can be the program's texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own overwrite question is turned off; the loop below asks its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("찾는 위치:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("파일 이름:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("파일 형식:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("저장(&S)") : QStringLiteral("열기(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
    if (!request.filters.isEmpty())
        dialog.setNameFilters(request.filters);
    // A directory opens there. A file path opens its directory with the name preselected, even
    // when no such file exists.
    const QFileInfo proposed(request.proposedPath);
    if (proposed.isDir()) {
        dialog.setDirectory(proposed.absoluteFilePath());
    } else if (!request.proposedPath.isEmpty()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    // After a "no" to the overwrite question, the loop runs the dialog again.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().constFirst();
        if (save && QFileInfo::exists(path)
            && MessageBox(parent, QStringLiteral("%1 파일이 이미 있습니다.\n바꾸시겠습니까?").arg(QFileInfo(path).fileName()),
                          request.caption, PromptButtons::YesNo)
                   != PromptResult::Yes)
            continue;
        // indexOf gives -1 when the chosen filter is not in the list, as when no filters were
        // given; qMax turns that into 0.
        return {path, int(qMax(0, request.filters.indexOf(dialog.selectedNameFilter())))};
    }
    // Cancelling, or accepting with nothing selected, returns an empty path.
    return {};
}

} // namespace kestrova
