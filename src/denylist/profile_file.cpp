#include "profile_file.h"

#include "data_file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>

namespace kestrova {
namespace {

constexpr qint32 kProfileVersion = 2;
constexpr char16_t kLineFeed = u'\n';

// Sequential reads with the C library's end-of-file indicator: a read that
// runs out of data sets it and yields what was there (for numbers: 0).
class ProfileStream {
public:
    explicit ProfileStream(QByteArrayView bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_eof; }

    // The units up to the first U+000A, without it (the reader drops line
    // feeds, and a line holds none before its end).
    QString readLine()
    {
        const qsizetype begin = m_pos;
        qsizetype units = 0;
        bool complete = false;
        while (m_bytes.size() - m_pos >= 2) {
            const char16_t unit = unitAt(m_pos);
            m_pos += 2;
            if (unit == kLineFeed) {
                complete = true;
                break;
            }
            ++units;
        }
        if (!complete)
            hitEnd();
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            return QString(reinterpret_cast<const QChar *>(m_bytes.data() + begin), units);
        QString line(units, Qt::Uninitialized);
        QChar *out = line.data();
        for (qsizetype i = 0; i < units; ++i)
            out[i] = QChar(unitAt(begin + 2 * i));
        return line;
    }

    template <typename T>
    T readNumber()
    {
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T))) {
            hitEnd();
            return 0;
        }
        const T value = qFromLittleEndian<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return value;
    }

private:
    char16_t unitAt(qsizetype pos) const
    {
        return qFromLittleEndian<quint16>(m_bytes.data() + pos);
    }
    void hitEnd()
    {
        m_pos = m_bytes.size();
        m_eof = true;
    }

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    bool m_eof = false;
};

// Writes into `out`, which has room for the text and its line feed.
char *AppendLine(char *out, const QString &text)
{
    // A line feed inside the text would end the line early and shift every
    // record behind it; the reader drops line feeds anyway, so they go now.
    for (QChar c : text) {
        if (c.unicode() == kLineFeed)
            continue;
        qToLittleEndian<quint16>(c.unicode(), out);
        out += 2;
    }
    qToLittleEndian<quint16>(kLineFeed, out);
    return out + 2;
}

template <typename T>
char *AppendNumber(char *out, T value)
{
    qToLittleEndian<T>(value, out);
    return out + sizeof(T);
}

} // namespace

QByteArray SerialiseProfiles(const std::deque<DenyListEntry> &entries)
{
    // One buffer of the largest size the records can take, cut to what they took.
    qsizetype room = 2 * sizeof(qint32);
    for (const DenyListEntry &entry : entries)
        room += 2 * (entry.code.size() + 1) + 2 * (entry.profileName.size() + 1) + qsizetype(sizeof(qint64));
    QByteArray out(room, Qt::Uninitialized);
    char *at = out.data();
    at = AppendNumber<qint32>(at, kProfileVersion);
    at = AppendNumber<qint32>(at, qint32(entries.size()));
    for (const DenyListEntry &entry : entries) {
        at = AppendLine(at, entry.code);
        at = AppendLine(at, entry.profileName);
        at = AppendNumber<qint64>(at, entry.profileCheckedAt);
    }
    out.truncate(at - out.constData());
    return out;
}

std::vector<DenyListEntry> ParseProfiles(QByteArrayView bytes)
{
    std::vector<DenyListEntry> records;
    ProfileStream in(bytes);
    in.readNumber<qint32>(); // the version, not checked
    const qint32 count = in.readNumber<qint32>();
    // No more records than the bytes can hold (each takes at least 12).
    records.reserve(size_t(std::clamp<qint64>(count, 0, bytes.size() / 12)));
    // Every pass either consumes data or hits the end, so the loop is bounded
    // by the file's size whatever the count says.
    for (qint32 i = 0; i < count; ++i) {
        DenyListEntry record;
        record.code = in.readLine();
        record.profileName = in.readLine();
        record.profileCheckedAt = in.readNumber<qint64>();
        records.push_back(std::move(record));
        if (in.atEnd())
            break;
    }
    return records;
}

std::vector<DenyListEntry> ReadProfileFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) // missing, a directory, a pipe...
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > 0) {
        if (const uchar *mapped = file.map(0, file.size()))
            return ParseProfiles(QByteArrayView(mapped, file.size()));
    }
    return ParseProfiles(file.readAll());
}

bool WriteProfileFile(const QString &path, const std::deque<DenyListEntry> &entries, QString *error)
{
    return WriteFileAtomically(path, SerialiseProfiles(entries), error);
}

} // namespace kestrova
