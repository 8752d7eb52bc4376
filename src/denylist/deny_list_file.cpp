#include "deny_list_file.h"

#include "platform/private_profile.h"

#include <algorithm>
#include <limits>
#include <map>

namespace kestrova {
namespace {

const QString kSection = QStringLiteral("Main");
const QString kCountKey = QStringLiteral("Count");
const QString kCodeKeyPrefix = QStringLiteral("DenyList");
// The loader reads every value into a buffer of this many characters.
constexpr int kValueBufferChars = 1024;

bool IsCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// The position n of a key spelled as "DenyList%d" formats it (any letter case,
// no sign, no leading zeros), or -1.
qint64 CodeKeyNumber(const QString &key)
{
    static const QString prefix = kCodeKeyPrefix.toCaseFolded();
    const QString folded = key.toCaseFolded();
    if (!folded.startsWith(prefix))
        return -1;
    const QStringView digits = QStringView(folded).mid(prefix.size());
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

} // namespace

qint32 ParseCount(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break; // already out of range; the rest cannot bring it back
    }
    if (negative)
        value = -value;
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

QStringList ReadDenyListFile(const QString &path)
{
    const PrivateProfileReader ini(path);
    const qint32 count = ParseCount(ini.GetString(kSection, kCountKey, QString(), kValueBufferChars));
    QStringList codes;
    if (count <= 0)
        return codes;
    // Same result as asking for DenyList0 .. DenyList<count-1> one by one.
    std::map<qint64, QString> byPosition;
    for (const QString &key : ini.Keys(kSection)) {
        const qint64 n = CodeKeyNumber(key);
        if (n < 0 || n >= count || byPosition.count(n))
            continue;
        const QString code = ini.GetString(kSection, key, QString(), kValueBufferChars);
        if (!code.isEmpty())
            byPosition.emplace(n, code);
    }
    for (const auto &entry : byPosition)
        codes << entry.second;
    return codes;
}

bool WriteDenyListFile(const QString &path, const std::deque<DenyListEntry> &entries, QString *error)
{
    PrivateProfileWriter ini(path);
    ini.WriteString(kSection, kCountKey, QString::number(entries.size()));
    int position = 0;
    for (const DenyListEntry &entry : entries)
        ini.WriteString(kSection, kCodeKeyPrefix + QString::number(position++), entry.code);
    const bool written = ini.Commit();
    if (!written && error)
        *error = ini.errorString();
    return written;
}

} // namespace kestrova
