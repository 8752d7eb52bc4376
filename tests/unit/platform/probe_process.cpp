/*
 * Runs the probe executable named by KESTROVA_PLATFORM_PROBE with the given arguments and
 * environment, and reads its standard output as name=value lines into a map.
 */
#include "probe_process.h"

#include <QProcess>

namespace kestrova::test {

ProbeResult RunPlatformProbe(const QStringList &arguments, const QProcessEnvironment &environment)
{
    ProbeResult result;
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KESTROVA_PLATFORM_PROBE), arguments);
    // After 30 seconds the run is killed, and the default result (not finished, exit code -1, no
    // values) comes back.
    if (!probe.waitForFinished(30000)) {
        probe.kill();
        probe.waitForFinished();
        return result;
    }
    result.finished = probe.exitStatus() == QProcess::NormalExit;
    result.exitCode = probe.exitCode();
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line needs a non-empty name before its first '='. The value is everything after that
        // '=', so "a=b=c" maps a to "b=c". A repeated name keeps its last value.
        if (eq > 0)
            result.values.insert(line.left(eq), line.mid(eq + 1));
    }
    return result;
}

} // namespace kestrova::test
