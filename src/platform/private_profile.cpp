#include "private_profile.h"

#include "code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringBuilder>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <vector>

namespace kestrova {
namespace detail {

enum class LineKind { Other, Section, Key };

// A line's parts as positions in its text, found once when it is read or written.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    qsizetype nameAt = 0, nameLength = 0;   // section or key name, trimmed
    qsizetype valueAt = 0, valueLength = 0; // trimmed value of a key line
};

struct ProfileLine {
    QString text;   // decoded, without its line ending
    QByteArray raw; // the bytes of a line of an 8-bit file that is not UTF-8, written back as read
    bool changed = false; // true: written from text, not from raw
    ParsedLine parsed;
    bool firstOfItsKey = false; // the line a lookup of its key finds

    QStringView name() const { return QStringView(text).mid(parsed.nameAt, parsed.nameLength); }
    QStringView value() const { return QStringView(text).mid(parsed.valueAt, parsed.valueLength); }
};

// A section's keys by name, compared without case: an open table of line
// numbers, so that no folded copy of each name is made (a file may hold a
// hundred thousand keys).
class KeyIndex {
public:
    // The line of the first key of this name, or -1.
    int find(QStringView name, const std::vector<ProfileLine> &lines) const;
    // Records `line` for its name unless an earlier line has that name; true when recorded.
    bool insert(QStringView name, int line, const std::vector<ProfileLine> &lines);
    qsizetype size() const { return m_count; }
    // Room for this many names without growing (only while empty).
    void reserve(qsizetype names);

private:
    static size_t hashOf(QStringView name);
    // The slot of the name, or of the empty slot where it would go.
    size_t slotOf(QStringView name, size_t hash, const std::vector<ProfileLine> &lines) const;

    std::vector<int> m_lines;     // per slot: a line number, -1 when empty
    std::vector<size_t> m_hashes; // per slot: the hash of its name
    qsizetype m_count = 0;
};

struct ProfileSection {
    QString name;          // trimmed; empty for the lines before the first header
    bool hasHeader = false;
    std::vector<ProfileLine> lines; // the header line first when there is one
    KeyIndex keyLines;              // key -> line of its first occurrence
};

struct ProfileDocument {
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    bool utf16 = false;      // the file starts with the UTF-16LE byte-order mark
    bool utf8Bom = false;    // the file starts with the UTF-8 byte-order mark
    QByteArray lineEnding = QByteArrayLiteral("\r\n");
    std::vector<ProfileSection> sections{ProfileSection{}}; // [0]: lines before any header
    QHash<QString, int> sectionIndex; // case-folded name -> first section of that name
    QString text; // a UTF-8 file decoded whole; its lines' texts refer into it
    QByteArray bytes; // the file's bytes as read or as last written
    qsizetype linesToCome = 0; // while loading: the lines not yet appended, for the room a section takes

    void load(const QString &path);
    void readLines(const QString &path);
    void appendLine(ProfileLine line);
    const ProfileSection *findSection(const QString &name) const;
    QByteArray serialise() const;
};

namespace {

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

// Windows trims ASCII white space only; an ideographic space in a value stays.
// The part [begin, end) of text without blanks at either end.
void TrimRange(QStringView text, qsizetype &begin, qsizetype &end)
{
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
}

QString Trim(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    TrimRange(text, begin, end);
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// The key and section names compared without case. ASCII names (all the
// program writes) fold to lower case letter by letter.
QString Fold(QStringView name)
{
    QString folded(name.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toString().toCaseFolded();
        *out++ = u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    }
    return folded;
}

ParsedLine Parse(QStringView text)
{
    ParsedLine parsed;
    qsizetype begin = 0, end = text.size();
    TrimRange(text, begin, end);
    if (begin == end || text[begin] == u';')
        return parsed;
    if (text[begin] == u'[') {
        const qsizetype close = text.mid(begin, end - begin).lastIndexOf(u']');
        parsed.kind = LineKind::Section;
        qsizetype nameBegin = begin + 1;
        qsizetype nameEnd = close > 0 ? begin + close : end;
        TrimRange(text, nameBegin, nameEnd);
        parsed.nameAt = nameBegin;
        parsed.nameLength = nameEnd - nameBegin;
        return parsed;
    }
    qsizetype equals = -1;
    for (qsizetype i = begin; i < end; ++i) {
        if (text[i] == u'=') {
            equals = i - begin;
            break;
        }
    }
    if (equals <= 0)
        return parsed;
    qsizetype nameBegin = begin, nameEnd = begin + equals;
    TrimRange(text, nameBegin, nameEnd);
    if (nameBegin == nameEnd)
        return parsed;
    qsizetype valueBegin = begin + equals + 1, valueEnd = end;
    TrimRange(text, valueBegin, valueEnd);
    parsed.kind = LineKind::Key;
    parsed.nameAt = nameBegin;
    parsed.nameLength = nameEnd - nameBegin;
    parsed.valueAt = valueBegin;
    parsed.valueLength = valueEnd - valueBegin;
    return parsed;
}

// A line of an 8-bit file. Valid UTF-8 round-trips through QString; any other
// line keeps its bytes so that it is written back exactly as it was read.
ProfileLine DecodeEightBitLine(QByteArrayView raw)
{
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; }))
        return ProfileLine{QString::fromLatin1(raw), QByteArray(), false, {}, false};
    QString text = QString::fromUtf8(raw);
    if (!text.contains(QChar::ReplacementCharacter))
        return ProfileLine{std::move(text), QByteArray(), false, {}, false};
    // Invalid UTF-8 decodes to U+FFFD; a line with U+FFFD that does not spell
    // it out in UTF-8 was not UTF-8: it is in the ANSI code page.
    const QByteArray bytes = raw.toByteArray();
    if (!raw.contains(QByteArrayView("\xEF\xBF\xBD")))
        text = FromAnsi(bytes);
    return ProfileLine{std::move(text), bytes, false, {}, false};
}

// Whether the bytes hold U+FFFD in UTF-8 (EF BF BD): such a file is read line
// by line, each line for itself.
bool SpellsReplacementCharacter(QByteArrayView bytes)
{
    const char *at = bytes.data();
    const char *end = at + bytes.size();
    while ((at = static_cast<const char *>(std::memchr(at, 0xEF, size_t(end - at))))) {
        if (end - at >= 3 && uchar(at[1]) == 0xBF && uchar(at[2]) == 0xBD)
            return true;
        ++at;
    }
    return false;
}

bool SameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // ASCII letter by letter (the names the program writes), folded otherwise.
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lower = x | 0x20;
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

// ASCII text (all the program writes) byte by byte, the rest as UTF-8.
void AppendUtf8(QByteArray &out, const QString &text)
{
    const qsizetype at = out.size();
    if (at + text.size() > out.capacity())
        out.reserve(std::max(at + text.size(), 2 * out.capacity()));
    out.resize(at + text.size());
    char *bytes = out.data() + at;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.truncate(at);
            out += text.toUtf8();
            return;
        }
        *bytes++ = char(c.unicode());
    }
}

} // namespace

size_t KeyIndex::hashOf(QStringView name)
{
    // Of the folded name (FNV-1a), so that names that compare equal hash alike.
    const auto fnv = [](QStringView folded) {
        quint64 hash = 0xcbf29ce484222325ull;
        for (const QChar c : folded)
            hash = (hash ^ c.unicode()) * 0x100000001b3ull;
        return size_t(hash ^ (hash >> 29));
    };
    quint64 hash = 0xcbf29ce484222325ull;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return fnv(name.toString().toCaseFolded());
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        hash = (hash ^ u) * 0x100000001b3ull;
    }
    return size_t(hash ^ (hash >> 29));
}

size_t KeyIndex::slotOf(QStringView name, size_t hash, const std::vector<ProfileLine> &lines) const
{
    const size_t mask = m_lines.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int line = m_lines[slot];
        if (line < 0 || (m_hashes[slot] == hash && SameName(lines[size_t(line)].name(), name)))
            return slot;
    }
}

int KeyIndex::find(QStringView name, const std::vector<ProfileLine> &lines) const
{
    if (m_count == 0)
        return -1;
    return m_lines[slotOf(name, hashOf(name), lines)];
}

void KeyIndex::reserve(qsizetype names)
{
    if (m_count > 0)
        return;
    size_t tableSize = 16;
    while (qsizetype(tableSize) < 2 * names)
        tableSize *= 2;
    m_lines.assign(tableSize, -1);
    m_hashes.assign(tableSize, 0);
}

bool KeyIndex::insert(QStringView name, int line, const std::vector<ProfileLine> &lines)
{
    if (2 * (m_count + 1) > qsizetype(m_lines.size())) {
        // Grown to keep the table at most half full; the names' hashes are kept.
        std::vector<int> oldLines(std::max<size_t>(16, 2 * m_lines.size()), -1);
        std::vector<size_t> oldHashes(oldLines.size(), 0);
        oldLines.swap(m_lines);
        oldHashes.swap(m_hashes);
        const size_t mask = m_lines.size() - 1;
        for (size_t i = 0; i < oldLines.size(); ++i) {
            if (oldLines[i] < 0)
                continue;
            size_t slot = oldHashes[i] & mask;
            while (m_lines[slot] >= 0)
                slot = (slot + 1) & mask;
            m_lines[slot] = oldLines[i];
            m_hashes[slot] = oldHashes[i];
        }
    }
    const size_t hash = hashOf(name);
    const size_t slot = slotOf(name, hash, lines);
    if (m_lines[slot] >= 0)
        return false;
    m_lines[slot] = line;
    m_hashes[slot] = hash;
    ++m_count;
    return true;
}

void ProfileDocument::appendLine(ProfileLine line)
{
    line.parsed = Parse(line.text);
    linesToCome = std::max<qsizetype>(0, linesToCome - 1);
    if (line.parsed.kind == LineKind::Section) {
        const QString folded = Fold(line.name());
        if (!sectionIndex.contains(folded))
            sectionIndex.insert(folded, int(sections.size()));
        // A section has room for the rest of the file (a hundred thousand
        // lines are not moved at every doubling); the one before gives back
        // what it did not use.
        std::vector<ProfileLine> &before = sections.back().lines;
        if (before.capacity() > 2 * before.size() + 16)
            before.shrink_to_fit();
        ProfileSection section;
        section.name = line.name().toString();
        section.hasHeader = true;
        section.lines.reserve(size_t(linesToCome + 1));
        sections.push_back(std::move(section));
    }
    sections.back().lines.push_back(std::move(line));
}

void ProfileDocument::load(const QString &path)
{
    readLines(path);
    linesToCome = 0;
    // Each section's keys indexed once it is whole, in a table of its size.
    for (ProfileSection &section : sections) {
        const qsizetype keys = std::count_if(section.lines.cbegin(), section.lines.cend(),
                                             [](const ProfileLine &line) { return line.parsed.kind == LineKind::Key; });
        section.keyLines.reserve(keys);
        for (size_t at = 0; at < section.lines.size(); ++at) {
            ProfileLine &line = section.lines[at];
            if (line.parsed.kind == LineKind::Key)
                line.firstOfItsKey = section.keyLines.insert(line.name(), int(at), section.lines);
        }
    }
}

void ProfileDocument::readLines(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        state = State::Missing;
        return;
    }
    QFile file(path);
    // Not a regular file (a directory, a pipe that would block...), too large, or unreadable.
    if (!info.isFile() || info.size() > kMaxProfileFileBytes || !file.open(QIODevice::ReadOnly)) {
        state = State::Unreadable;
        return;
    }
    // Read what the file holds (plus one byte, to see it did not grow past
    // the limit meanwhile) rather than reserving the largest size for every file.
    QByteArray data = file.read(qMin<qint64>(info.size(), kMaxProfileFileBytes) + 1);
    if (data.size() > kMaxProfileFileBytes || file.error() != QFileDevice::NoError) {
        state = State::Unreadable;
        return;
    }
    state = State::Loaded;
    bytes = data; // shared: a copy only when the byte-order mark goes below

    if (data.startsWith("\xFF\xFE")) {
        utf16 = true;
        const QString text = QStringDecoder(QStringConverter::Utf16LE)(data.mid(2));
        const qsizetype lf = text.indexOf(QLatin1Char('\n'));
        if (lf > 0 && text[lf - 1] != QLatin1Char('\r'))
            lineEnding = QByteArrayLiteral("\n");
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i == lines.size() - 1 && lines[i].isEmpty())
                break; // nothing after the last line ending
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            appendLine(ProfileLine{line, {}, true, {}, false});
        }
        return;
    }

    const qsizetype firstLf = data.indexOf('\n');
    if (firstLf == 0 || (firstLf > 0 && data[firstLf - 1] != '\r'))
        lineEnding = QByteArrayLiteral("\n");
    if (data.startsWith("\xEF\xBB\xBF")) {
        utf8Bom = true;
        data.remove(0, 3);
    }
    // A file that is UTF-8 throughout (every file the program wrote) is
    // decoded at once; its lines refer into the text.
    linesToCome = std::count(data.cbegin(), data.cend(), '\n') + 1;
    sections.front().lines.reserve(size_t(linesToCome));
    if (!SpellsReplacementCharacter(data)) {
        text = QString::fromUtf8(data);
        if (!text.contains(QChar::ReplacementCharacter)) {
            qsizetype from = 0;
            while (from < text.size()) {
                qsizetype end = text.indexOf(QLatin1Char('\n'), from);
                const qsizetype next = end < 0 ? text.size() : end + 1;
                if (end < 0)
                    end = text.size();
                if (end > from && text[end - 1] == QLatin1Char('\r'))
                    --end;
                appendLine(ProfileLine{QString::fromRawData(text.constData() + from, end - from), {}, false, {}, false});
                from = next;
            }
            return;
        }
        text.clear();
    }
    qsizetype begin = 0;
    while (begin < data.size()) {
        qsizetype end = data.indexOf('\n', begin);
        const qsizetype next = end < 0 ? data.size() : end + 1;
        if (end < 0)
            end = data.size();
        QByteArrayView raw = QByteArrayView(data).sliced(begin, end - begin);
        if (raw.endsWith('\r'))
            raw.chop(1);
        appendLine(DecodeEightBitLine(raw));
        begin = next;
    }
}

const ProfileSection *ProfileDocument::findSection(const QString &name) const
{
    const auto it = sectionIndex.constFind(Fold(name));
    return it == sectionIndex.cend() ? nullptr : &sections[*it];
}

QByteArray ProfileDocument::serialise() const
{
    QByteArray out;
    out.reserve(bytes.size() + 64); // about the size it was
    if (utf16) {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        out += "\xFF\xFE";
        const QString ending = QString::fromLatin1(lineEnding);
        for (const ProfileSection &section : sections)
            for (const ProfileLine &line : section.lines)
                out += encoder(line.text + ending);
        return out;
    }
    if (utf8Bom)
        out += "\xEF\xBB\xBF";
    for (const ProfileSection &section : sections) {
        for (const ProfileLine &line : section.lines) {
            if (!line.changed && !line.raw.isNull())
                out += line.raw;
            else
                AppendUtf8(out, line.text);
            out += lineEnding;
        }
    }
    return out;
}

} // namespace detail

using detail::ProfileDocument;
using detail::ProfileLine;
using detail::ProfileSection;

// ---- reading ----

PrivateProfileReader::PrivateProfileReader(const QString &path)
    : d(std::make_unique<ProfileDocument>())
{
    d->load(path);
}

PrivateProfileReader::~PrivateProfileReader() = default;

QString PrivateProfileReader::GetString(const QString &section, const QString &key,
                                        const QString &defaultValue, int bufferChars) const
{
    if (bufferChars <= 0)
        return QString();
    const ProfileSection *found = d->findSection(section);
    const int line = found ? found->keyLines.find(detail::Trim(key), found->lines) : -1;
    if (line >= 0)
        return found->lines[line].value().left(bufferChars - 1).toString();
    // Like the system call: trailing blanks of the default are dropped.
    QString result = defaultValue;
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result.left(bufferChars - 1);
}

QByteArray PrivateProfileReader::contentBytes() const
{
    return d->bytes;
}

QStringList PrivateProfileReader::Keys(const QString &section) const
{
    QStringList keys;
    ForEachKey(section, 1, [&keys](QStringView key, QStringView) { keys << key.toString(); });
    return keys;
}

void PrivateProfileReader::ForEachKey(const QString &section, int bufferChars,
                                      const std::function<void(QStringView key, QStringView value)> &visit) const
{
    const ProfileSection *found = d->findSection(section);
    if (!found)
        return;
    for (const ProfileLine &line : found->lines)
        if (line.firstOfItsKey)
            visit(line.name(), bufferChars > 0 ? line.value().left(bufferChars - 1) : QStringView());
}

QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultValue, int bufferChars,
                                const QString &path)
{
    return PrivateProfileReader(path).GetString(section, key, defaultValue, bufferChars);
}

// ---- writing ----

struct PrivateProfileWriter::Impl {
    QString path;
    ProfileDocument document;
    QString error;
    QString lastSection; // as written last, and where it stands
    int lastSectionIndex = 0;
};

PrivateProfileWriter::PrivateProfileWriter(const QString &path)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->document.load(path);
}

PrivateProfileWriter::~PrivateProfileWriter() = default;

namespace {

// The key as written (a view of `key`), or empty when it could not be read
// back as written.
QStringView WritableKey(const QString &key)
{
    qsizetype begin = 0, end = key.size();
    detail::TrimRange(key, begin, end);
    const QStringView name = QStringView(key).mid(begin, end - begin);
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r'))
        || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('[')))
        return QStringView();
    return name;
}

// The value up to its first line break.
QString WritableValue(const QString &value)
{
    const qsizetype lf = value.indexOf(QLatin1Char('\n'));
    const qsizetype cr = value.indexOf(QLatin1Char('\r'));
    const qsizetype cut = lf < 0 ? cr : (cr < 0 ? lf : qMin(lf, cr));
    return cut < 0 ? value : value.left(cut);
}

// Gives the key line this value, in the file's spelling of its name.
void SetValue(ProfileLine &line, const QString &value)
{
    // Already "name=value" exactly: writing it again would change nothing.
    const detail::ParsedLine &parsed = line.parsed;
    if (parsed.nameAt == 0 && parsed.valueAt == parsed.nameLength + 1
        && parsed.valueAt + parsed.valueLength == line.text.size() && line.value() == value
        && line.text[parsed.nameLength] == QLatin1Char('='))
        return;
    line.text = line.name() % QLatin1Char('=') % value;
    line.parsed = detail::Parse(line.text);
    line.changed = true;
}

ProfileLine NewKeyLine(QStringView key, const QString &value)
{
    ProfileLine line{key % QLatin1Char('=') % value, {}, true, {}, true};
    line.parsed = detail::Parse(line.text);
    return line;
}

// Where a new key of the section goes: after its last non-blank line, before
// the blank lines that separate it from the next section (none of them is a key).
qsizetype NewKeyPosition(const ProfileSection &section)
{
    qsizetype at = qsizetype(section.lines.size());
    while (at > 1 && detail::Trim(section.lines[size_t(at - 1)].text).isEmpty())
        --at;
    return at;
}

} // namespace

ProfileSection *PrivateProfileWriter::sectionToWrite(const QString &section)
{
    const QString sectionName = detail::Trim(section);
    if (sectionName.isEmpty() || sectionName.contains(QLatin1Char('\n')) || sectionName.contains(QLatin1Char('\r')))
        return nullptr;
    ProfileDocument &doc = d->document;
    // Callers write many keys of one section: its lookup is kept.
    if (d->lastSection.isNull() || sectionName != d->lastSection) {
        const QString foldedSection = detail::Fold(sectionName);
        auto sectionIt = doc.sectionIndex.constFind(foldedSection);
        if (sectionIt == doc.sectionIndex.cend()) {
            doc.appendLine(ProfileLine{QLatin1Char('[') + sectionName + QLatin1Char(']'), {}, true, {}, false});
            sectionIt = doc.sectionIndex.constFind(foldedSection);
        }
        d->lastSection = sectionName;
        d->lastSectionIndex = *sectionIt;
    }
    return &doc.sections[size_t(d->lastSectionIndex)];
}

void PrivateProfileWriter::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QStringView keyName = WritableKey(key);
    ProfileSection *target = keyName.isEmpty() ? nullptr : sectionToWrite(section);
    if (!target)
        return;
    const QString safeValue = WritableValue(value);
    const int existing = target->keyLines.find(keyName, target->lines);
    if (existing >= 0) {
        SetValue(target->lines[size_t(existing)], safeValue);
        return;
    }
    const qsizetype insertAt = NewKeyPosition(*target);
    target->lines.insert(target->lines.begin() + insertAt, NewKeyLine(keyName, safeValue));
    target->keyLines.insert(keyName, int(insertAt), target->lines);
}

void PrivateProfileWriter::WriteStrings(const QString &section, qsizetype count,
                                        const std::function<void(qsizetype i, QString &key, QString &value)> &keyValue)
{
    // The keys the section lacks are gathered apart, each name once, and go
    // in at one place together: after the first of them, the place of the
    // next is right after it.
    std::vector<ProfileLine> added;
    detail::KeyIndex addedKeys;
    ProfileSection *target = nullptr;
    QString key, value;
    // Keys written in the order the section holds them are each found on the
    // key line after the one found before, without a lookup.
    size_t next = 0;
    const auto findExisting = [&](QStringView keyName) {
        size_t at = next;
        for (int skipped = 0; at < target->lines.size() && skipped < 4
             && target->lines[at].parsed.kind != detail::LineKind::Key; ++skipped)
            ++at;
        int found = -1;
        if (at < target->lines.size() && target->lines[at].firstOfItsKey
            && detail::SameName(target->lines[at].name(), keyName))
            found = int(at);
        else
            found = target->keyLines.find(keyName, target->lines);
        if (found >= 0)
            next = size_t(found) + 1;
        return found;
    };
    for (qsizetype i = 0; i < count; ++i) {
        keyValue(i, key, value);
        const QStringView keyName = WritableKey(key);
        if (keyName.isEmpty())
            continue;
        if (!target && !(target = sectionToWrite(section)))
            return;
        const QString safeValue = WritableValue(value);
        const int existing = findExisting(keyName);
        if (existing >= 0) {
            SetValue(target->lines[size_t(existing)], safeValue);
            continue;
        }
        const int earlier = addedKeys.find(keyName, added);
        if (earlier >= 0) {
            SetValue(added[size_t(earlier)], safeValue);
            continue;
        }
        added.push_back(NewKeyLine(keyName, safeValue));
        addedKeys.insert(keyName, int(added.size() - 1), added);
    }
    if (added.empty())
        return;
    const qsizetype insertAt = NewKeyPosition(*target);
    target->lines.insert(target->lines.begin() + insertAt, std::make_move_iterator(added.begin()),
                         std::make_move_iterator(added.end()));
    // Lines moved down are blank: none of them is in the index.
    for (qsizetype at = insertAt; at < insertAt + qsizetype(added.size()); ++at)
        target->keyLines.insert(target->lines[size_t(at)].name(), int(at), target->lines);
}

bool PrivateProfileWriter::Commit()
{
    d->error.clear();
    if (d->document.state == ProfileDocument::State::Unreadable) {
        d->error = QStringLiteral("the file there could not be read, so it is not replaced");
        return false;
    }
    QSaveFile file(d->path);
    const auto fail = [&] {
        d->error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    const QByteArray bytes = d->document.serialise();
    if (file.write(bytes) != bytes.size()) {
        d->error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail();
    d->document.state = ProfileDocument::State::Loaded;
    d->document.bytes = bytes;
    return true;
}

QByteArray PrivateProfileWriter::contentBytes() const
{
    return d->document.bytes;
}

QString PrivateProfileWriter::errorString() const
{
    return d->error;
}

} // namespace kestrova
