/*
 * Splits attribute text in one left-to-right scan: skip blanks, read a name, then take an optional
 * "=" with a quoted or bare value. The pair is kept only if the name is valid and has not appeared
 * before. For example, `COLOR=#DFDFDF STYLE="a b" color=red` gives color=#DFDFDF and style=a b,
 * and the second color is dropped.
 */
#include "attribute_text.h"

namespace kestrova::web {
namespace {

bool IsBlank(QChar c)
{
    // These are the five HTML whitespace characters; other spaces, such as U+00A0, count as text.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsValidName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (IsBlank(c) || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'/' || c == u'='
            || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

QList<HtmlAttribute> ParseAttributeText(const QString &text)
{
    QList<HtmlAttribute> result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i]))
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        const qsizetype nameStart = i;
        // A name runs to a blank or "="; a stray "=" at the start is taken as part of a bad name.
        ++i;
        while (i < n && !IsBlank(text[i]) && text[i] != u'=')
            ++i;
        const QString name = text.mid(nameStart, i - nameStart).toLower();
        QString value;
        skipBlanks();
        if (i < n && text[i] == u'=') {
            ++i;
            skipBlanks();
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                const qsizetype valueStart = i;
                while (i < n && text[i] != quote)
                    ++i;
                value = text.mid(valueStart, i - valueStart);
                if (i < n)
                    ++i; // the closing quote
            } else {
                const qsizetype valueStart = i;
                // A bare value stops only at a blank, so any quotes or ">" inside it are kept.
                while (i < n && !IsBlank(text[i]))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        // The name is checked only after its value has been consumed, so a bad name's value is not
        // read as the next name.
        if (!IsValidName(name))
            continue;
        bool seen = false;
        for (const HtmlAttribute &a : result)
            seen = seen || a.name == name;
        if (!seen)
            result.append({name, value});
    }
    return result;
}

} // namespace kestrova::web
