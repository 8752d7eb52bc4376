#pragma once
// Private-profile (".ini") files with the lookup rules the program's files were
// written for: section and key names compared without case, a default for
// what is missing, values read into a buffer of a given number of characters
// (the value is cut to bufferChars - 1), keys not written left as they were.
//
// Writing goes through PrivateProfileWriter: it loads the file, changes keys
// in memory (one by one or many at once) and replaces the file atomically on
// Commit, so a crash never leaves a half-written file.
//
// File rules:
// - Lines end in CR LF or LF; a written file keeps the ending it had (CR LF for
//   a new file). Blanks around section names, key names and values are trimmed.
//   Lines starting with ';', blank lines, lines before the first section and
//   lines that are neither a section nor "key=value" are kept as they are.
// - The first "[section]" of a name and the first key of a name in it count.
// - Encoding: each line is read as UTF-8, or in the ANSI code page (code_page.h)
//   when it is not valid UTF-8; lines the program writes are UTF-8, so Korean
//   text round-trips whatever the locale. A file starting with the UTF-16LE
//   byte-order mark is read and written back as UTF-16LE.
// - A missing file reads as empty. A file that cannot be read (a directory in
//   its place, no permission, larger than 16 MiB) reads as empty too, and a
//   writer refuses to replace it, so nothing on disk is lost.
// - A written value ends at its first line break: the file's structure never
//   comes from a value. Writes with a section or key name that could not be
//   read back (empty, line breaks, '=' in a key, a key starting with ';' or '[')
//   are ignored.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kestrova {

// Settings files are small; a larger one is not one of ours: it is not read,
// and so never replaced by a writer.
inline constexpr qint64 kMaxProfileFileBytes = 16 * 1024 * 1024;

namespace detail {
struct ProfileDocument;
struct ProfileSection;
}

QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultValue, int bufferChars,
                                const QString &path);

// One read of a file for many lookups.
class PrivateProfileReader {
public:
    explicit PrivateProfileReader(const QString &path);
    ~PrivateProfileReader();
    QString GetString(const QString &section, const QString &key,
                      const QString &defaultValue, int bufferChars) const;
    // The key names of the section's first occurrence, each name once, in file order.
    QStringList Keys(const QString &section) const;
    // Those keys with their values as GetString reads them (cut to bufferChars
    // - 1), in file order; the views last as long as the reader.
    void ForEachKey(const QString &section, int bufferChars,
                    const std::function<void(QStringView key, QStringView value)> &visit) const;
    // The file's bytes as read; null when there was no file or it could not
    // be read.
    QByteArray contentBytes() const;

private:
    std::unique_ptr<detail::ProfileDocument> d;
};

class PrivateProfileWriter {
public:
    explicit PrivateProfileWriter(const QString &path);
    ~PrivateProfileWriter();
    void WriteString(const QString &section, const QString &key, const QString &value);
    // The keys keyValue gives for 0 .. count - 1 written in one go: the file
    // is the one WriteString for each in turn would make, without a search
    // for each new key's place.
    void WriteStrings(const QString &section, qsizetype count,
                      const std::function<void(qsizetype i, QString &key, QString &value)> &keyValue);
    // Writes the file beside its place and renames it over the old one.
    // False when the file could not be written; the old file is then untouched.
    bool Commit();
    // Why the last Commit failed, in the system's words; empty after success.
    QString errorString() const;
    // The bytes the last Commit wrote (before it: the file as read).
    QByteArray contentBytes() const;

private:
    // The section a key is written in, added at the end when missing; null
    // when its name could not be read back.
    detail::ProfileSection *sectionToWrite(const QString &section);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrova
