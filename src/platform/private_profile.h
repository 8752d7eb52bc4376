#pragma once
// Private-profile (".ini") files with the lookup rules the program's files were
// written for: section and key names compared without case, a default for
// what is missing, values read into a buffer of a given number of characters
// (the value is cut to bufferChars - 1), keys not written left as they were.
//
// Writing goes through PrivateProfileWriter: it loads the file, changes one key
// at a time in memory and replaces the file atomically on Commit, so a crash
// never leaves a half-written file.
#include <QString>
#include <memory>

namespace kestrova {

QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultValue, int bufferChars,
                                const QString &path);

class PrivateProfileWriter {
public:
    explicit PrivateProfileWriter(const QString &path);
    ~PrivateProfileWriter();
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Writes the file beside its place and renames it over the old one.
    // False when the file could not be written; the old file is then untouched.
    bool Commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kestrova
