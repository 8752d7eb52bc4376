/*
 * Checks and normalises author tags and keeps them in a list where a vector holds the order and a
 * hash maps each code to its vector index. set adds a tag or replaces one in place, remove erases
 * and rebuilds the whole index because later positions shift down, and assign clears then re-adds
 * through set so every tag meets the same rules. Each change draws a fresh number from one counter
 * shared by all lists, so no two changes share a version.
 */
#include "denylist/author_tags.h"

#include <atomic>

namespace kestrova {

bool IsTagColour(const QString &colour)
{
    if (colour.size() != 7 || colour[0] != QLatin1Char('#'))
        return false;
    for (qsizetype i = 1; i < 7; ++i) {
        const char16_t c = colour[i].unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

QString TagLabel(const QString &label)
{
    QString text = label;
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    text = text.trimmed();
    if (text.size() > kAuthorTagLabelLimit) {
        qsizetype end = kAuthorTagLabelLimit;
        // Cutting at 20 when the 20th unit is a high surrogate would split a pair; the cut falls
        // at 19 instead.
        if (text[end - 1].isHighSurrogate())
            --end;
        text = text.left(end).trimmed();
    }
    return text;
}

const AuthorTag *AuthorTagList::find(const QString &code) const
{
    const auto found = m_byCode.constFind(code);
    return found == m_byCode.cend() ? nullptr : &m_items[size_t(*found)];
}

bool AuthorTagList::set(AuthorTag tag)
{
    tag.label = TagLabel(tag.label);
    if (tag.code.isEmpty() || tag.label.isEmpty() || !IsTagColour(tag.colour))
        return false;
    // Upper-cased so that "#abcdef" and "#ABCDEF" compare equal, and re-setting with only the case
    // changed reports no change.
    tag.colour = tag.colour.toUpper();
    const auto found = m_byCode.constFind(tag.code);
    if (found != m_byCode.cend()) {
        AuthorTag &old = m_items[size_t(*found)];
        if (old == tag)
            return false;
        old = std::move(tag);
        changed();
        return true;
    }
    m_byCode.insert(tag.code, qsizetype(m_items.size()));
    m_items.push_back(std::move(tag));
    changed();
    return true;
}

bool AuthorTagList::remove(const QString &code)
{
    const auto found = m_byCode.constFind(code);
    if (found == m_byCode.cend())
        return false;
    m_items.erase(m_items.begin() + *found);
    reindex();
    changed();
    return true;
}

void AuthorTagList::assign(std::vector<AuthorTag> tags)
{
    m_items.clear();
    m_byCode.clear();
    changed();
    for (AuthorTag &t : tags)
        set(std::move(t));
}

void AuthorTagList::changed()
{
    static std::atomic<quint64> versions{0};
    m_version = ++versions;
}

void AuthorTagList::reindex()
{
    m_byCode.clear();
    m_byCode.reserve(qsizetype(m_items.size()));
    for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
        m_byCode.insert(m_items[size_t(i)].code, i);
}

} // namespace kestrova
