#pragma once
// The program's commands in one place: each command id with what it acts on
// (its scope), its handler and its enabled and checked rules, as a QAction
// that every place offering the command shares (ribbon, menus, keys). A
// command runs only while its rule says it has something to act on.
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class QAction;

namespace kestrova {

// What a command acts on: the program, the main window, the active tab, or
// the page shown in it.
enum class CommandScope { Application, Frame, Tab, Page };

struct Command {
    int id = 0;
    CommandScope scope = CommandScope::Frame;
    std::function<void(int id)> run;
    std::function<bool(int id)> enabled; // empty: always
    std::function<bool(int id)> checked; // empty: not a toggle
};

class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject *parent = nullptr);

    // Adds the command (one id) or the same command under every id of a range.
    void add(const Command &command);
    void addRange(int first, int last, const Command &command);

    bool contains(int id) const;
    CommandScope scope(int id) const;
    // The ids of the table in id order (a range counts once, by its first id).
    QList<int> ids() const;
    // The shared action of the id, its state brought up to date; null when the
    // table has no such command. Its data() is the id.
    QAction *action(int id) const;

    bool isEnabled(int id) const;
    bool isChecked(int id) const;
    // Runs the command when it is enabled; false when it is not run.
    bool trigger(int id);

public slots:
    // Brings every action's enabled and checked state up to date.
    void refresh();

signals:
    // A command ran (its state, or others', may have changed).
    void ran(int id);

private:
    struct Entry {
        Command command;
        int last = 0;
        mutable QHash<int, QAction *> actions; // made as asked for
    };
    const Entry *find(int id) const;
    void update(const Entry &entry, int id, QAction *action) const;

    QList<Entry> m_entries; // ranges in the order added
};

} // namespace kestrova
