#pragma once
// Answers the program's message boxes as a test scripts them: an OK box is
// acknowledged, a Yes/No question takes the next queued answer (No when none
// is left), and every request is kept to be checked afterwards. File dialogs
// likewise take the next queued file (cancelled when none is left). The
// deny-list import's preview takes the next queued answer, which may change
// the ticks and says OK or 취소; with none left it is confirmed as proposed.
// Every plan shown is kept.
#include <deque>
#include <functional>
#include <vector>

#include "denylist/ui/import_preview_dialog.h"
#include "platform/ui/file_prompt.h"
#include "platform/ui/prompt.h"

namespace kestrova::test {

class ScriptedPrompts {
protected:
    void InstallPromptAnswers()
    {
        SetPromptAnswerer([this](const PromptRequest &request) {
            prompts.push_back(request);
            if (request.buttons == PromptButtons::Ok)
                return PromptResult::Ok;
            if (answers.empty())
                return PromptResult::No;
            const PromptResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
        SetImportPreviewAnswerer([this](ImportPlan &plan) {
            previews.push_back(plan);
            if (previewAnswers.empty())
                return true;
            const auto answer = previewAnswers.front();
            previewAnswers.pop_front();
            return answer(plan);
        });
    }
    static void RemovePromptAnswers()
    {
        SetPromptAnswerer({});
        SetImportPreviewAnswerer({});
    }

    void InstallFileAnswers()
    {
        SetFilePromptAnswerer([this](const FilePromptRequest &request) {
            fileRequests.push_back(request);
            if (fileAnswers.empty())
                return FilePromptAnswer{};
            const FilePromptAnswer answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }
    static void RemoveFileAnswers() { SetFilePromptAnswerer({}); }

    std::deque<PromptResult> answers;
    std::vector<PromptRequest> prompts;
    std::deque<std::function<bool(ImportPlan &)>> previewAnswers;
    std::vector<ImportPlan> previews;
    std::deque<FilePromptAnswer> fileAnswers;
    std::vector<FilePromptRequest> fileRequests;
};

} // namespace kestrova::test
