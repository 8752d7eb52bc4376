#pragma once
// The program's files as a test reads and seeds them: the settings file
// under XDG_CONFIG_HOME, the deny list "kestrova.ini" and the profile file
// "KestrovaProfile.dat" in the data directory.
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrova::e2e {

// "<configHome>/로컬 응용 프로그램 마법사에서 생성된 응용 프로그램/Kestrova.conf".
QString SettingsFilePath(const QString &configHome);
// The integer values of the group "Workspace" (missing or unreadable: empty).
QMap<QString, int> ReadWorkspaceSettings(const QString &configHome);
bool WriteWorkspaceSettings(const QString &configHome, const QMap<QString, int> &values);

// "kestrova.ini" in the data directory, section "Main": the codes DenyList0..Count-1.
QString DenyListFilePath(const QString &dataDir);
std::optional<QStringList> ReadDenyListFile(const QString &dataDir);
bool WriteDenyListFile(const QString &dataDir, const QStringList &codes);

struct ProfileRecord {
    QString code;
    QString name;
    qint64 checkedAt = 0;
};
// "KestrovaProfile.dat": version 2, a count, then per record the code and the
// name as UTF-16LE lines ending in U+000A, and a 64-bit time. Nothing when
// the file is missing or malformed.
QString ProfileFilePath(const QString &dataDir);
std::optional<QList<ProfileRecord>> ReadProfileFile(const QString &dataDir);

// "KestrovaDenyExtras.json", the side file beside the two: notes, expiries,
// sources, hand removals and the last import's undo as one JSON object.
// Nothing when the file is missing or not a JSON object.
QString DenyExtrasFilePath(const QString &dataDir);
std::optional<QJsonObject> ReadDenyExtrasFile(const QString &dataDir);
bool WriteDenyExtrasFile(const QString &dataDir, const QJsonObject &root);

} // namespace kestrova::e2e
