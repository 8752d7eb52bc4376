#include "profile_file.h"

#include "data_file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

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

    QString readLine()
    {
        const qsizetype begin = m_pos;
        qsizetype units = 0;
        bool complete = false;
        while (m_bytes.size() - m_pos >= 2) {
            const char16_t unit = unitAt(m_pos);
            m_pos += 2;
            ++units;
            if (unit == kLineFeed) {
                complete = true;
                break;
            }
        }
        if (!complete)
            hitEnd();
        QString line(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            line[i] = QChar(unitAt(begin + 2 * i));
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

void AppendLine(QByteArray &out, const QString &text)
{
    // A line feed inside the text would end the line early and shift every
    // record behind it; the reader drops line feeds anyway, so they go now.
    for (QChar c : text) {
        if (c.unicode() == kLineFeed)
            continue;
        const quint16 unit = qToLittleEndian<quint16>(c.unicode());
        out.append(reinterpret_cast<const char *>(&unit), 2);
    }
    const quint16 lf = qToLittleEndian<quint16>(kLineFeed);
    out.append(reinterpret_cast<const char *>(&lf), 2);
}

template <typename T>
void AppendNumber(QByteArray &out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof(T));
}

} // namespace

QByteArray SerialiseProfiles(const std::deque<DenyListEntry> &entries)
{
    QByteArray out;
    AppendNumber<qint32>(out, kProfileVersion);
    AppendNumber<qint32>(out, qint32(entries.size()));
    for (const DenyListEntry &entry : entries) {
        AppendLine(out, entry.code);
        AppendLine(out, entry.profileName);
        AppendNumber<qint64>(out, entry.profileCheckedAt);
    }
    return out;
}

std::vector<DenyListEntry> ParseProfiles(QByteArrayView bytes)
{
    std::vector<DenyListEntry> records;
    ProfileStream in(bytes);
    in.readNumber<qint32>(); // the version, not checked
    const qint32 count = in.readNumber<qint32>();
    // Every pass either consumes data or hits the end, so the loop is bounded
    // by the file's size whatever the count says.
    for (qint32 i = 0; i < count; ++i) {
        DenyListEntry record;
        record.code = in.readLine();
        record.profileName = in.readLine();
        record.profileCheckedAt = in.readNumber<qint64>();
        record.code.remove(QChar(kLineFeed));
        record.profileName.remove(QChar(kLineFeed));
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
