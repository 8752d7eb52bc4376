#pragma once
// Readable failure messages for Qt's texts: GoogleTest finds PrintTo by
// argument lookup, so these stand in the global namespace.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '[' << texts.join(QStringLiteral("\", \"")).prepend(QLatin1Char('"')).append(QLatin1Char('"')).toStdString()
         << "] (" << texts.size() << ')';
}

// Bytes outside printable ASCII as percent escapes.
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << QString::fromLatin1(bytes.toPercentEncoding(" <>/=:;!?.,-_")).toStdString() << '"';
}
