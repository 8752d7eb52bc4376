#include "settings_store.h"

#include <QSettings>
#include <limits>

namespace kestrova {
namespace {

// QSettings is reentrant, not thread-safe: every call uses its own object.
struct WorkspaceSettings {
    QSettings settings{QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("로컬 응용 프로그램 마법사에서 생성된 응용 프로그램"),
                       QStringLiteral("Kestrova")};
    WorkspaceSettings() { settings.beginGroup(QStringLiteral("Workspace")); }
};

} // namespace

int ReadWorkspaceInt(const QString &name, int defaultValue)
{
    WorkspaceSettings store;
    const QVariant stored = store.settings.value(name);
    // The native store on Linux is a text file: numbers come back as strings.
    if (!stored.isValid())
        return defaultValue;
    bool ok = false;
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return defaultValue;
    return int(value);
}

void WriteWorkspaceInt(const QString &name, int value)
{
    WorkspaceSettings store;
    store.settings.setValue(name, value);
    store.settings.sync();
}

QString WorkspaceSettingsFile()
{
    return WorkspaceSettings().settings.fileName();
}

} // namespace kestrova
