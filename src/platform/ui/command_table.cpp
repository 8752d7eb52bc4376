/*
 * Each command lives in an entry covering the ids from command.id to last, and every lookup
 * (scope, enabled, checked, action, trigger) goes through find. Actions are made per id the first
 * time action() asks for one. Their enabled and checked state is pushed by update, either when
 * action() hands one out or when refresh() walks every action already made. trigger checks the
 * enabled rule again before it runs the handler, then emits ran.
 */
#include "platform/ui/command_table.h"

#include <QAction>
#include <algorithm>

namespace kestrova {

CommandTable::CommandTable(QObject *parent)
    : QObject(parent)
{
}

void CommandTable::add(const Command &command)
{
    // A single command is a range of one id.
    addRange(command.id, command.id, command);
}

void CommandTable::addRange(int first, int last, const Command &command)
{
    // Only the two ends are checked against earlier entries; for an id that more than one entry
    // covers, find returns the entry added first.
    Q_ASSERT(!contains(first) && !contains(last));
    Entry entry{command, last, {}};
    // The stored id becomes the range's first id, whatever id the caller's command carried;
    // handlers still receive the id actually asked for.
    entry.command.id = first;
    m_entries.append(entry);
}

const CommandTable::Entry *CommandTable::find(int id) const
{
    // Linear scan in the order added; the first entry whose range holds the id wins.
    for (const Entry &entry : m_entries)
        if (id >= entry.command.id && id <= entry.last)
            return &entry;
    return nullptr;
}

bool CommandTable::contains(int id) const
{
    return find(id) != nullptr;
}

CommandScope CommandTable::scope(int id) const
{
    const Entry *entry = find(id);
    // An unknown id counts as Frame scope.
    return entry ? entry->command.scope : CommandScope::Frame;
}

QList<int> CommandTable::ids() const
{
    QList<int> ids;
    for (const Entry &entry : m_entries)
        ids << entry.command.id;
    // Sorted here because m_entries keeps the order of adding.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool CommandTable::isEnabled(int id) const
{
    const Entry *entry = find(id);
    // An empty enabled rule means always enabled; an unknown id is never enabled.
    return entry && (!entry->command.enabled || entry->command.enabled(id));
}

bool CommandTable::isChecked(int id) const
{
    const Entry *entry = find(id);
    return entry && entry->command.checked && entry->command.checked(id);
}

QAction *CommandTable::action(int id) const
{
    const Entry *entry = find(id);
    if (!entry)
        return nullptr;
    // operator[] on the mutable hash inserts a null slot on the first ask, filled below, so each
    // id of a range gets its own action.
    QAction *&action = entry->actions[id];
    if (!action) {
        // The table is the parent, so the actions are deleted with it.
        action = new QAction(const_cast<CommandTable *>(this));
        action->setData(id);
        // Checkable only when the command has a checked rule.
        action->setCheckable(bool(entry->command.checked));
        // The handler checks the rule itself: a key or a menu may be a step
        // behind the state.
        connect(action, &QAction::triggered, this, [this, id] { const_cast<CommandTable *>(this)->trigger(id); });
    }
    // State is brought up to date on every call, not only when the action is made.
    update(*entry, id, action);
    return action;
}

void CommandTable::update(const Entry &entry, int id, QAction *action) const
{
    action->setEnabled(!entry.command.enabled || entry.command.enabled(id));
    if (entry.command.checked)
        action->setChecked(entry.command.checked(id));
}

bool CommandTable::trigger(int id)
{
    const Entry *entry = find(id);
    // False for an unknown id, a disabled command or one without a handler.
    if (!entry || !isEnabled(id) || !entry->command.run)
        return false;
    // The handler may change the table's state (a tab closes): copy it first.
    const std::function<void(int)> run = entry->command.run;
    run(id);
    // Emitted only after the handler has returned.
    emit ran(id);
    return true;
}

void CommandTable::refresh()
{
    // Only actions already made by action() are updated; ids never asked for have none.
    for (const Entry &entry : std::as_const(m_entries))
        for (auto it = entry.actions.cbegin(); it != entry.actions.cend(); ++it)
            update(entry, it.key(), it.value());
}

} // namespace kestrova
