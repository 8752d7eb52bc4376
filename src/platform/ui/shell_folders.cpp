/*
 * Resolves a named user folder from three sources in turn: a KESTROVA_<NAME>_DIR variable, the
 * matching XDG line in the user-dirs file, then a subfolder of the home directory. Values from the
 * first two sources pass through ExpandEnvironmentStrings, and every returned path is normalized
 * with QDir::cleanPath. HOME is always read through homeDirectory, so an unset or empty HOME falls
 * back to Qt's home path.
 */
#include "platform/ui/shell_folders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtGlobal>

namespace kestrova {
namespace {

QString variable(const QString &name)
{
    // Returns an empty string both when the variable is unset and when it is set to an empty
    // string; isSet is what tells the two cases apart.
    return qEnvironmentVariableIsSet(name.toLocal8Bit().constData()) ? qEnvironmentVariable(name.toLocal8Bit().constData())
                                                                     : QString();
}

bool isSet(const QString &name)
{
    return qEnvironmentVariableIsSet(name.toLocal8Bit().constData());
}

QString homeDirectory()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

// The value of XDG_<KEY>_DIR in the user-dirs file, unquoted; empty when absent.
QString userDirsValue(const QString &key)
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = homeDirectory() + QStringLiteral("/.config");
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    // Only a small regular file is read: the setting is a handful of lines.
    if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString wanted = QStringLiteral("XDG_") + key + QStringLiteral("_DIR");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // eq is -1 for a line with no "=" and 0 for a line that opens with it; both are skipped.
        // The first matching line wins.
        if (eq <= 0 || line.left(eq).trimmed() != wanted)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // Quotes are stripped only as a matching pair, so a lone `"` is returned as written.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QString ExpandEnvironmentStrings(const QString &text)
{
    // The alternatives are tried in the order %NAME%, ${NAME}, $NAME. Names are greedy, so
    // "$HOMEdir" looks up HOMEdir and not HOME.
    static const QRegularExpression pattern(
        QStringLiteral(R"(%([A-Za-z_][A-Za-z0-9_]*)%|\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*))"));
    QString result;
    int last = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(1);
        if (name.isEmpty())
            name = m.captured(2);
        if (name.isEmpty())
            name = m.captured(3);
        result += text.mid(last, m.capturedStart() - last);
        // HOME comes from homeDirectory even when the variable is unset. Any other variable that
        // is set but empty expands to nothing. An unset one keeps its text, e.g. "%NOPE%/x" stays
        // "%NOPE%/x".
        if (name == QLatin1String("HOME"))
            result += homeDirectory();
        else if (isSet(name))
            result += variable(name);
        else
            result += m.captured(0);
        last = m.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

std::optional<QString> UserShellFolder(const QString &name)
{
    const QString key = name.toUpper();
    const QString fromEnvironment = variable(QStringLiteral("KESTROVA_") + key + QStringLiteral("_DIR"));
    // A variable that is set but empty counts as absent, so the search falls through to the
    // user-dirs file.
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(ExpandEnvironmentStrings(fromEnvironment));
    const QString fromUserDirs = userDirsValue(key);
    if (!fromUserDirs.isEmpty())
        return QDir::cleanPath(ExpandEnvironmentStrings(fromUserDirs));
    const QString home = homeDirectory();
    if (home.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(home + QLatin1Char('/') + name);
}

} // namespace kestrova
