#include "deny_list_file.h"

#include "platform/c_integer.h"
#include "platform/private_profile.h"

#include <algorithm>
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

} // namespace

QStringList ReadDenyListFile(const QString &path, QByteArray *bytes)
{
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
