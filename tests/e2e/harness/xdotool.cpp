/*
 * Drives an X display by running the xdotool command once per action. When a display is set,
 * DISPLAY is pointed at it for each run. run is the single path to the process: it waits under the
 * hang guard, kills a hung process and turns any failure or nonzero exit into nullopt. As a
 * result, queries return empty results and actions return false. Queries parse xdotool's text
 * output, and actions chain several xdotool commands into one invocation so a move and a click or
 * a drag run as one sequence.
 */
#include "xdotool.h"

#include <algorithm>

#include <QProcess>
#include <QRegularExpression>

#include "wait_until.h"

namespace kestrova::e2e {

std::optional<QString> XDoTool::run(const QStringList &args) const
{
    const int guardMs = int(std::chrono::milliseconds(test::kHangGuard).count());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty display leaves the inherited DISPLAY in place.
    if (!m_display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), args);
    // Each wait has its own guard, so a hung call can take up to twice the guard before it is
    // killed.
    if (!process.waitForStarted(guardMs) || !process.waitForFinished(guardMs)) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    // A crash or a nonzero exit counts as failure even when output was written.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QList<qulonglong> XDoTool::windowsOf(qint64 pid, const QString &namePattern) const
{
    QStringList args{QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(pid)};
    if (!namePattern.isEmpty())
        args << QStringLiteral("--name") << namePattern;
    QList<qulonglong> windows;
    const std::optional<QString> out = run(args);
    if (!out)
        return windows;
    // One window id per line; lines that are not numbers are skipped, so stray output only
    // shortens the list.
    for (const QString &line : out->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong id = line.trimmed().toULongLong(&ok);
        if (ok)
            windows << id;
    }
    return windows;
}

QString XDoTool::windowName(qulonglong window) const
{
    return run({QStringLiteral("getwindowname"), QString::number(window)}).value_or(QString());
}

QRect XDoTool::windowGeometry(qulonglong window) const
{
    const std::optional<QString> out =
        run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    if (!out)
        return {};
    // --shell prints KEY=value lines; a key absent from the output leaves its field 0.
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString &line : out->split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        // section(1) keeps everything after the first '=', and toInt gives 0 for text that is not
        // a number.
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            x = value;
        else if (key == QLatin1String("Y"))
            y = value;
        else if (key == QLatin1String("WIDTH"))
            w = value;
        else if (key == QLatin1String("HEIGHT"))
            h = value;
    }
    return QRect(x, y, w, h);
}

bool XDoTool::focus(qulonglong window) const
{
    return run({QStringLiteral("windowfocus"), QString::number(window)}).has_value();
}

bool XDoTool::moveTo(QPoint p) const
{
    return run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}).has_value();
}

bool XDoTool::click(QPoint p, int button) const
{
    // Moving first in the same invocation makes the click land at p rather than wherever the
    // pointer was.
    return run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                QString::number(button)})
        .has_value();
}

bool XDoTool::doubleClick(QPoint p) const
{
    // --repeat 2 clicks button 1 twice at p.
    return run({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
                QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")})
        .has_value();
}

bool XDoTool::drag(QPoint from, QPoint to, int button) const
{
    QStringList args{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("mousedown"), QString::number(button)};
    // Intermediate moves with short sleeps let the program see motion between press and release
    // instead of a single jump.
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing keeps the steps even: from (0,0) to (100,50) gives (20,10),
        // (40,20) and so on up to (100,50), so the last step lands exactly on `to`.
        const QPoint p = from + (to - from) * i / kSteps;
        args << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove") << QString::number(p.x())
             << QString::number(p.y());
    }
    args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QString::number(button);
    return run(args).has_value();
}

bool XDoTool::key(const QString &keys) const
{
    // --clearmodifiers releases held modifier keys for the stroke, so a leftover ctrl or shift
    // does not change it.
    QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
    // Space-separated names become separate arguments, so "ctrl+a Return" presses two combinations
    // in turn.
    args << keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return run(args).has_value();
}

bool XDoTool::type(const QString &text) const
{
    // A character outside the keyboard map (Hangul) is typed by binding it to
    // a spare key for the moment of the stroke; a program that reads the
    // stroke after the binding has moved on sees nothing. Such text goes
    // slowly enough for a busy program to keep up.
    const bool mapped = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // A single character at or above 0x80 switches the whole text to 80 ms per character; plain
    // ASCII uses 12 ms.
    const QString delayMs = mapped ? QStringLiteral("12") : QStringLiteral("80");
    return run({QStringLiteral("type"), QStringLiteral("--delay"), delayMs, text}).has_value();
}

} // namespace kestrova::e2e
