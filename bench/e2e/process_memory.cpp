#include "process_memory.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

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

} // namespace

TreeMemory MeasureProcessTree(qint64 rootPid)
{
    // Parent of every process, from /proc/<pid>/stat (field 4, after the command in parentheses).
    QMultiMap<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QByteArray stat = ReadProc(QStringLiteral("/proc/%1/stat").arg(pid));
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), pid);
    }
    TreeMemory memory;
    QList<qint64> pending{rootPid};
    QSet<qint64> seen;
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeFirst();
        if (seen.contains(pid))
            continue;
        seen.insert(pid);
        const QByteArray status = ReadProc(QStringLiteral("/proc/%1/status").arg(pid));
        if (status.isEmpty())
            continue;
        ++memory.processes;
        memory.rssKiB += KiBField(status, "VmRSS:");
        memory.pssKiB += KiBField(ReadProc(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)), "Pss:");
        pending += children.values(pid);
    }
    return memory;
}

} // namespace kestrova::e2e
