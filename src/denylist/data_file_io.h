#pragma once
// The plain file steps the deny list's three files share: whether a file
// that is there can be read, writing one whole or not at all, and the digest
// that names a file's content.
#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrova {

// Why the file at `path` cannot be read: not a plain file, no permission,
// larger than `maxBytes` (when >= 0). Nothing when it can be read or when
// there is no file at all (a first start).
std::optional<QString> FileReadProblem(const QString &path, qint64 maxBytes = -1);

// Writes beside the file and renames over it. False, the old file untouched
// and `error` (when given) set to the system's reason, when it fails.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The SHA-1 of the file's bytes in hexadecimal; empty when it cannot be read.
QString FileDigest(const QString &path);

} // namespace kestrova
