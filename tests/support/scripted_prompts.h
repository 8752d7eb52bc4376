#pragma once
// Answers the program's message boxes as a test scripts them: an OK box is
// acknowledged, a Yes/No question takes the next queued answer (No when none
// is left), and every request is kept to be checked afterwards. File dialogs
// likewise take the next queued file (cancelled when none is left).
#include <deque>
#include <vector>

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
    }
    static void RemovePromptAnswers() { SetPromptAnswerer({}); }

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
    std::deque<FilePromptAnswer> fileAnswers;
    std::vector<FilePromptRequest> fileRequests;
};

} // namespace kestrova::test
