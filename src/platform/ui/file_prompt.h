#pragma once
// File dialogs. Every file the program asks the reader to choose goes through
// here, so tests can answer without a person (SetFilePromptAnswerer).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kestrova {

enum class FilePromptKind { Open, Save };

struct FilePromptRequest {
    FilePromptKind kind = FilePromptKind::Open;
    QString caption;
    QString proposedPath;  // directory, or directory and file name
    QStringList filters;   // "이름 (*.htm *.html)"; the first is selected
};

struct FilePromptAnswer {
    QString path;          // empty: the reader cancelled
    int filterIndex = 0;   // the filter chosen
};

// Shows a modal file dialog with Korean texts. Saving over an existing file
// asks first; a "no" cancels.
FilePromptAnswer AskForFile(QWidget *parent, const FilePromptRequest &request);

// Replaces the dialogs by a function (tests). An empty function restores them.
using FilePromptAnswerer = std::function<FilePromptAnswer(const FilePromptRequest &)>;
void SetFilePromptAnswerer(FilePromptAnswerer answerer);

} // namespace kestrova
