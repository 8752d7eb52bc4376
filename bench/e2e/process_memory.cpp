/*
 * Sums memory and CPU time over a process and its descendants, read from /proc. ProcessTree reads
 * every numeric /proc entry's stat once to map parents to children, then walks breadth-first from
 * the root. Both measuring functions rebuild that tree on each call, then read each member's
 * files. A process that exits in between reads as empty and adds nothing.
 */
#include "process_memory.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <unistd.h>

namespace kestrova::e2e {
namespace {

// A "Key:   1234 kB" line of a /proc status file.
qint64 KiBField(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

QByteArray ReadProc(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process and its descendants, the root first.
QList<qint64> ProcessTree(qint64 rootPid)
{
    // Parent of every process, from /proc/<pid>/stat (field 4, after the command in parentheses).
    QMultiMap<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QByteArray stat = ReadProc(QStringLiteral("/proc/%1/stat").arg(pid));
        // The last ')' is taken because the command name itself may hold parentheses.
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        // The text after ") " starts at field 3 (state), so index 1 is field 4, the parent pid.
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), pid);
    }
    QList<qint64> tree;
    QList<qint64> pending{rootPid};
    QSet<qint64> seen;
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeFirst();
        // The seen set keeps a pid from being listed twice.
        if (seen.contains(pid))
            continue;
        seen.insert(pid);
        tree << pid;
        pending += children.values(pid);
    }
    return tree;
}

} // namespace

TreeMemory MeasureProcessTree(qint64 rootPid)
{
    TreeMemory memory;
    for (const qint64 pid : ProcessTree(rootPid)) {
        const QByteArray status = ReadProc(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.isEmpty())
            continue;
        ++memory.processes;
        memory.rssKiB += KiBField(status, "VmRSS:");
        // A missing smaps_rollup reads empty, so its Pss adds 0.
        memory.pssKiB += KiBField(ReadProc(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)), "Pss:");
    }
    return memory;
}

TreeCpu MeasureTreeCpu(qint64 rootPid)
{
    TreeCpu cpu;
    for (const qint64 pid : ProcessTree(rootPid)) {
        // User and system time of all its threads, ended ones too (fields 14
        // and 15, in clock ticks).
        const QByteArray stat = ReadProc(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        // Index 0 is field 3, so indexes 11 and 12 are fields 14 and 15. An empty stat yields 0
        // ticks.
        const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
        (pid == rootPid ? cpu.rootMs : cpu.othersMs) += ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
    return cpu;
}

} // namespace kestrova::e2e
