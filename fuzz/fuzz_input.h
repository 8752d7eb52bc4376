#pragma once
// Turns a fuzzer's bytes into the arguments of the functions under test: a
// few leading choice bytes, then texts split at a separator byte.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kestrova::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))
    {
    }
    // The next byte, 0 when none is left.
    uint8_t choice()
    {
        if (m_at >= m_data.size())
            return 0;
        return static_cast<uint8_t>(m_data[m_at++]);
    }
    // The bytes up to the next 0x01 (or the end).
    QByteArray part()
    {
        qsizetype end = m_data.indexOf('\x01', m_at);
        if (end < 0)
            end = m_data.size();
        const QByteArray bytes = m_data.mid(m_at, end - m_at);
        m_at = end < m_data.size() ? end + 1 : end;
        return bytes;
    }
    QString text() { return QString::fromUtf8(part()); }
    // Everything not yet taken.
    QByteArray rest()
    {
        const QByteArray bytes = m_data.mid(m_at);
        m_at = m_data.size();
        return bytes;
    }

private:
    QByteArray m_data;
    qsizetype m_at = 0;
};

// Who counts as denied, chosen by one byte: nobody, everybody, or the codes
// of odd length (so both sides of each branch are reached).
inline std::function<bool(const QString &)> DeniedBy(uint8_t choice)
{
    switch (choice % 3) {
    case 0:
        return [](const QString &) { return false; };
    case 1:
        return [](const QString &) { return true; };
    default:
        return [](const QString &code) { return code.size() % 2 == 1; };
    }
}

} // namespace kestrova::fuzz
