#include "deny_list_file.h"

#include "denylist/data_file_io.h"
#include "platform/c_integer.h"
#include "platform/private_profile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <limits>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

const QString kSection = QStringLiteral("Main");
const QString kCountKey = QStringLiteral("Count");
const QString kCodeKeyPrefix = QStringLiteral("DenyList");
// The loader reads every value into a buffer of this many characters.
constexpr int kValueBufferChars = 1024;

// The position n of a key spelled as "DenyList%d" formats it (any letter case,
// no sign, no leading zeros), or -1.
qint64 CodeKeyNumber(QStringView key)
{
    if (key.size() <= kCodeKeyPrefix.size())
        return -1;
    // Letter by letter for ASCII (the keys the program writes), folded otherwise.
    for (qsizetype i = 0; i < kCodeKeyPrefix.size(); ++i) {
        const char16_t u = key[i].unicode();
        if (u >= 0x80) {
            if (!key.startsWith(kCodeKeyPrefix, Qt::CaseInsensitive))
                return -1;
            break;
        }
        if ((u | 0x20) != (kCodeKeyPrefix[i].unicode() | 0x20))
            return -1;
    }
    const QStringView digits = key.mid(kCodeKeyPrefix.size());
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
        return -1;
    qint64 n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// "DenyList<n>" in `key`, in the room it has from the key before.
void SetCodeKey(QString &key, qsizetype n)
{
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    key.resize(kCodeKeyPrefix.size() + count);
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    std::copy(kCodeKeyPrefix.utf16(), kCodeKeyPrefix.utf16() + kCodeKeyPrefix.size(), out);
    std::reverse_copy(digits, digits + count, out + kCodeKeyPrefix.size());
}

// The file as this program writes it, and nothing else: "[Main]", "Count=<digits>",
// then "DenyList0=" .. "DenyList<m-1>=" in order, every line ending alike
// (the first line's), ASCII throughout, the last line ended. Such a file is
// read and written straight from its bytes, with the same result the
// private-profile reader and writer give: a hundred thousand codes cost no
// document of lines. Any other file takes the general way.
struct PlainListFile {
    QByteArrayView lineEnding;
    std::vector<qsizetype> codeLines; // where each DenyList<n> line starts, then the file's end
    QByteArrayView count;             // the digits of Count
};

// The text of "DenyList<n>" for n, as the program writes it.
qsizetype AppendCodeKey(char *out, qsizetype n)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    std::memcpy(out, "DenyList", 8);
    std::reverse_copy(digits, digits + count, out + 8);
    return 8 + count;
}

std::optional<PlainListFile> ParsePlainListFile(QByteArrayView bytes)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    if (std::any_of(at, end, [](char c) { return uchar(c) >= 0x80; }))
        return std::nullopt;
    const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
    if (!lf || end[-1] != '\n')
        return std::nullopt;
    PlainListFile file;
    file.lineEnding = lf > at && lf[-1] == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
    // The next line without its ending, when it ends like the first.
    const auto nextLine = [&](QByteArrayView &line) {
        const char *stop = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!stop)
            return false;
        line = QByteArrayView(at, stop + 1 - at);
        if (!line.endsWith(file.lineEnding))
            return false;
        line.chop(file.lineEnding.size());
        at = stop + 1;
        return !line.contains('\r');
    };
    QByteArrayView line;
    if (!nextLine(line) || line != "[Main]" || !nextLine(line) || !line.startsWith("Count="))
        return std::nullopt;
    file.count = line.sliced(6);
    if (file.count.isEmpty() || file.count.size() > 10
        || !std::all_of(file.count.begin(), file.count.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    char key[32];
    while (at < end) {
        const qsizetype lineAt = at - bytes.data();
        if (!nextLine(line))
            return std::nullopt;
        const qsizetype keyLength = AppendCodeKey(key, qsizetype(file.codeLines.size()));
        if (!line.startsWith(QByteArrayView(key, keyLength)) || line.size() == keyLength || line[keyLength] != '=')
            return std::nullopt;
        file.codeLines.push_back(lineAt);
        if (file.codeLines.size() > size_t(std::numeric_limits<qint32>::max()))
            return std::nullopt;
    }
    file.codeLines.push_back(bytes.size());
    return file;
}

// A value as the private-profile reader reads it: trimmed of ASCII blanks,
// cut to the buffer.
QByteArrayView ReadValue(QByteArrayView value)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!value.isEmpty() && blank(value.front()))
        value = value.sliced(1);
    while (!value.isEmpty() && blank(value.back()))
        value.chop(1);
    return value.first(std::min<qsizetype>(value.size(), kValueBufferChars - 1));
}

// The file's bytes when it is a regular file that can be read; nothing
// otherwise (also when there is none: the general way knows what to make of that).
std::optional<QByteArray> ReadPlainBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxProfileFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxProfileFileBytes)
        return std::nullopt;
    return bytes;
}

// The codes of a plain file, as ReadDenyListFile gives them.
QStringList ReadPlainCodes(QByteArrayView bytes, const PlainListFile &file)
{
    const qint32 count = ParseLeadingInt(QString::fromLatin1(file.count));
    QStringList codes;
    const qsizetype keys = std::min<qsizetype>(count, qsizetype(file.codeLines.size()) - 1);
    codes.reserve(std::max<qsizetype>(keys, 0));
    char key[32];
    for (qsizetype n = 0; n < keys; ++n) {
        const qsizetype keyLength = AppendCodeKey(key, n) + 1; // and '='
        const qsizetype from = file.codeLines[size_t(n)] + keyLength;
        const qsizetype to = file.codeLines[size_t(n) + 1] - file.lineEnding.size();
        const QByteArrayView value = ReadValue(bytes.sliced(from, to - from));
        if (!value.isEmpty())
            codes << QString::fromLatin1(value);
    }
    return codes;
}

// A value as the private-profile writer writes it: up to its first line
// break, in UTF-8; written at `out`, which has room for 3 bytes a unit.
char *WriteValue(char *out, const QString &value)
{
    const char16_t *const begin = reinterpret_cast<const char16_t *>(value.utf16());
    const char16_t *const end = begin + value.size();
    for (const char16_t *u = begin; u < end; ++u) {
        if (*u == u'\r' || *u == u'\n')
            return out;
        if (*u >= 0x80) {
            const char16_t *cut = u;
            while (cut < end && *cut != u'\r' && *cut != u'\n')
                ++cut;
            const QByteArray rest = QStringView(u, cut).toUtf8();
            std::memcpy(out, rest.constData(), size_t(rest.size()));
            return out + rest.size();
        }
        *out++ = char(*u);
    }
    return out;
}

// The bytes the private-profile writer makes of a plain file (none: a new
// one) for these entries: Count and the keys in place, the keys beyond the
// list kept as they were. One buffer, written in place.
QByteArray WritePlainFile(QByteArrayView old, const std::optional<PlainListFile> &file,
                          const std::deque<DenyListEntry> &entries)
{
    const QByteArrayView ending = file ? file->lineEnding : QByteArrayView("\r\n");
    const qsizetype count = qsizetype(entries.size());
    const QByteArray header = "[Main]" + ending.toByteArray() + "Count=" + QByteArray::number(count) + ending.toByteArray();
    const QByteArrayView tail = file && count < qsizetype(file->codeLines.size()) - 1
        ? old.sliced(file->codeLines[size_t(count)]) : QByteArrayView();
    // The key, '=', the line ending and the code at most 3 bytes a unit.
    qsizetype room = header.size() + tail.size();
    for (const DenyListEntry &entry : entries)
        room += 8 + 20 + 1 + ending.size() + 3 * entry.code.size();
    QByteArray out(room, Qt::Uninitialized);
    char *at = out.data();
    std::memcpy(at, header.constData(), size_t(header.size()));
    at += header.size();
    qsizetype n = 0;
    for (const DenyListEntry &entry : entries) {
        at += AppendCodeKey(at, n++);
        *at++ = '=';
        at = WriteValue(at, entry.code);
        std::memcpy(at, ending.data(), size_t(ending.size()));
        at += ending.size();
    }
    std::memcpy(at, tail.data(), size_t(tail.size()));
    at += tail.size();
    out.truncate(at - out.constData());
    return out;
}

} // namespace

QStringList ReadDenyListFile(const QString &path, QByteArray *bytes)
{
    const QByteArray plainBytes = ReadPlainBytes(path).value_or(QByteArray());
    if (const std::optional<PlainListFile> plain = ParsePlainListFile(plainBytes)) {
        if (bytes)
            *bytes = plainBytes;
        return ReadPlainCodes(plainBytes, *plain);
    }
    const PrivateProfileReader ini(path);
    if (bytes)
        *bytes = ini.contentBytes();
    const qint32 count = ParseLeadingInt(ini.GetString(kSection, kCountKey, QString(), kValueBufferChars));
    QStringList codes;
    if (count <= 0)
        return codes;
    // Same result as asking for DenyList0 .. DenyList<count-1> one by one,
    // in one pass over the section.
    std::vector<std::pair<qint64, QString>> byPosition;
    bool inOrder = true;
    ini.ForEachKey(kSection, kValueBufferChars, [&](QStringView key, QStringView code) {
        const qint64 n = CodeKeyNumber(key);
        if (n < 0 || n >= count || code.isEmpty())
            return;
        inOrder = inOrder && (byPosition.empty() || byPosition.back().first < n);
        byPosition.emplace_back(n, code.toString());
    });
    // Files the program wrote are in order already.
    if (!inOrder)
        std::stable_sort(byPosition.begin(), byPosition.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    codes.reserve(qsizetype(byPosition.size()));
    for (auto &entry : byPosition)
        codes << std::move(entry.second);
    return codes;
}

bool WriteDenyListFile(const QString &path, const std::deque<DenyListEntry> &entries, QString *error,
                       QByteArray *bytes)
{
    // A file this program wrote (or none) is written straight; unchanged
    // bytes are not written again.
    const QFileInfo info(path);
    const bool none = !info.exists() && !info.isSymLink();
    const std::optional<QByteArray> read = none ? std::nullopt : ReadPlainBytes(path);
    const QByteArray old = read.value_or(QByteArray());
    const std::optional<PlainListFile> plain = ParsePlainListFile(old);
    if (none || (read && read->isEmpty()) || plain) {
        const QByteArray written = WritePlainFile(old, plain, entries);
        if (written != old && !WriteFileAtomically(path, written, error))
            return false;
        if (bytes)
            *bytes = written;
        return true;
    }
    PrivateProfileWriter ini(path);
    // Count first, then DenyList0 .. in order, as keys written one by one.
    const qsizetype count = qsizetype(entries.size());
    auto entry = entries.cbegin();
    ini.WriteStrings(kSection, count + 1, [&](qsizetype i, QString &key, QString &value) {
        if (i == 0) {
            key = kCountKey;
            value = QString::number(count);
            return;
        }
        SetCodeKey(key, i - 1);
        value = (entry++)->code;
    });
    const bool written = ini.Commit();
    if (!written && error)
        *error = ini.errorString();
    if (written && bytes)
        *bytes = ini.contentBytes();
    return written;
}

} // namespace kestrova
