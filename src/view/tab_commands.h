#pragma once
// The commands that act on one tab: history, stop and reload, the built-in
// sites, the recommended-best tag and the deny-list commands, each with its
// handler and the rule that says when it has something to act on. The frame
// offers them for the active tab; CKestrovaView::OnCommand runs them too.
#include <span>

namespace kestrova {

class CKestrovaView;

struct TabCommand {
    int first; // the ids first..last share the handler
    int last;
    void (*run)(CKestrovaView &view, int id);
    bool (*enabled)(const CKestrovaView &view); // null: whenever the tab is there
};

std::span<const TabCommand> TabCommands();
// Null when the id is no tab command.
const TabCommand *FindTabCommand(int id);
bool IsTabCommandEnabled(const TabCommand &command, const CKestrovaView &view);

} // namespace kestrova
