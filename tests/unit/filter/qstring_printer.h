#pragma once
// Readable failure messages for texts: GoogleTest finds PrintTo by argument lookup.
#include <QString>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
