#pragma once
// Message boxes. Every question and message the program shows goes through
// here, so tests can answer without a person (SetPromptAnswerer).
#include <QString>
#include <functional>

class QWidget;

namespace kestrova {

enum class PromptButtons { Ok, YesNo };
enum class PromptResult { Ok, Yes, No };

struct PromptRequest {
    QString text;
    QString caption;
    PromptButtons buttons = PromptButtons::Ok;
};

// Shows a modal message box; an empty caption shows the application's title.
PromptResult MessageBox(QWidget *parent, const QString &text, const QString &caption = {},
                        PromptButtons buttons = PromptButtons::Ok);

// Replaces the message boxes by a function (tests). An empty function restores them.
using PromptAnswerer = std::function<PromptResult(const PromptRequest &)>;
void SetPromptAnswerer(PromptAnswerer answerer);

} // namespace kestrova
