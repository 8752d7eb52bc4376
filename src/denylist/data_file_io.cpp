/*
 * Three file helpers that share no state. FileReadProblem checks whether an existing path can be
 * opened and fits a size cap, without reading its content. WriteFileAtomically goes through
 * QSaveFile, so the target is replaced only when commit succeeds. FileDigest hashes a file's bytes
 * with SHA-1.
 */
#include "data_file_io.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kestrova {

std::optional<QString> FileReadProblem(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    // A dangling symlink does not exist but is a link, so it goes on to the plain-file test and
    // gets a reason rather than passing as absent.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    // Opening a pipe would wait for a writer; a directory tells its own reason.
    if (!info.isFile() && !info.isDir())
        return QStringLiteral("보통 파일이 아닙니다");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (maxBytes >= 0 && file.size() > maxBytes)
        return QStringLiteral("%1 MiB보다 큽니다").arg(maxBytes / (1024 * 1024));
    return std::nullopt;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return fail();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString FileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kestrova
