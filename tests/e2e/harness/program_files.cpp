/*
 * Reads and seeds the program's files inside a session's config and data folders. The workspace
 * settings go through QSettings in INI format. The deny list is parsed and written by hand as CRLF
 * lines, the profile file is decoded from binary and is only read, and the deny side file is plain
 * JSON. Readers return nullopt, or an empty map for the settings, when a file is missing or
 * malformed; writers create the folder first and report whether everything was written.
 */
#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QtEndian>

namespace kestrova::e2e {

QString SettingsFilePath(const QString &configHome)
{
    return configHome + QStringLiteral("/로컬 응용 프로그램 마법사에서 생성된 응용 프로그램/Kestrova.conf");
}

QMap<QString, int> ReadWorkspaceSettings(const QString &configHome)
{
    QMap<QString, int> values;
    // A missing file yields an empty map at once, before QSettings is involved.
    if (!QFile::exists(SettingsFilePath(configHome)))
        return values;
    QSettings settings(SettingsFilePath(configHome), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Workspace"));
    for (const QString &key : settings.childKeys()) {
        bool ok = false;
        // Values are read as strings and parsed as integers, so "42" is kept and "abc" is skipped.
        const int value = settings.value(key).toString().toInt(&ok);
        if (ok)
            values.insert(key, value);
    }
    return values;
}

bool WriteWorkspaceSettings(const QString &configHome, const QMap<QString, int> &values)
{
    // Creates the folder so QSettings can write into a fresh config home.
    QDir().mkpath(QFileInfo(SettingsFilePath(configHome)).absolutePath());
    QSettings settings(SettingsFilePath(configHome), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Workspace"));
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
    settings.sync();
    // sync() writes the file, and status() then reports a write or format error.
    return settings.status() == QSettings::NoError;
}

QString DenyListFilePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/kestrova.ini");
}

std::optional<QStringList> ReadDenyListFile(const QString &dataDir)
{
    QFile file(DenyListFilePath(dataDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Plain "key=value" lines under "[Main]"; codes are ASCII.
    QMap<QString, QString> keys;
    bool inMain = false;
    // Section names are compared case-insensitively, and keys are lowercased, so "Count" and
    // "DenyList0" match the lookups below. Lines with no '=' or a leading '=' are ignored, and a
    // repeated key keeps its last value.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line.compare(QLatin1String("[Main]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inMain && eq > 0)
            keys.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1));
    }
    bool ok = false;
    // A missing or non-numeric Count gives nullopt. A missing index gives an empty code: Count=3
    // with only DenyList0 present yields {code, "", ""}.
    const int count = keys.value(QStringLiteral("count")).toInt(&ok);
    if (!ok)
        return std::nullopt;
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << keys.value(QStringLiteral("denylist%1").arg(i));
    return codes;
}

bool WriteDenyListFile(const QString &dataDir, const QStringList &codes)
{
    QDir().mkpath(dataDir);
    QFile file(DenyListFilePath(dataDir));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Writes "Count" and "DenyList<i>" keys with CRLF line ends. ReadDenyListFile lowercases keys
    // and trims lines, so the two round-trip.
    QByteArray text = "[Main]\r\nCount=" + QByteArray::number(codes.size()) + "\r\n";
    for (int i = 0; i < codes.size(); ++i)
        text += "DenyList" + QByteArray::number(i) + "=" + codes.at(i).toUtf8() + "\r\n";
    // Returns true only when every byte was written.
    return file.write(text) == text.size();
}

QString ProfileFilePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/KestrovaProfile.dat");
}

std::optional<QList<ProfileRecord>> ReadProfileFile(const QString &dataDir)
{
    QFile file(ProfileFilePath(dataDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // The 8-byte header holds a little-endian count at offset 4. The first four bytes are not
    // read.
    if (data.size() < 8)
        return std::nullopt;
    const qint32 count = qFromLittleEndian<qint32>(data.constData() + 4);
    qsizetype pos = 8;
    // Reads UTF-16LE units up to U+000A. Returns false when the data ends before the newline; a
    // lone trailing byte is ignored.
    auto readLine = [&](QString &out) {
        out.clear();
        while (pos + 2 <= data.size()) {
            const char16_t unit = qFromLittleEndian<quint16>(data.constData() + pos);
            pos += 2;
            if (unit == u'\n')
                return true;
            out.append(QChar(unit));
        }
        return false;
    };
    QList<ProfileRecord> records;
    // One record is a code line, a name line and 8 bytes of time. For example, code "ab" takes 6
    // bytes, an empty name takes 2, and the time takes 8, so one such record ends at offset 24.
    // Any truncation gives nullopt, and a count of zero or less gives an empty list.
    for (qint32 i = 0; i < count; ++i) {
        ProfileRecord r;
        if (!readLine(r.code) || !readLine(r.name) || pos + 8 > data.size())
            return std::nullopt;
        r.checkedAt = qFromLittleEndian<qint64>(data.constData() + pos);
        pos += 8;
        records << r;
    }
    return records;
}

QString DenyExtrasFilePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/KestrovaDenyExtras.json");
}

std::optional<QJsonObject> ReadDenyExtrasFile(const QString &dataDir)
{
    QFile file(DenyExtrasFilePath(dataDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A parse error or a top-level array gives nullopt.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool WriteDenyExtrasFile(const QString &dataDir, const QJsonObject &root)
{
    QDir().mkpath(dataDir);
    QFile file(DenyExtrasFilePath(dataDir));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Returns true only when the whole serialized document was written.
    const QByteArray bytes = QJsonDocument(root).toJson();
    return file.write(bytes) == bytes.size();
}

} // namespace kestrova::e2e
