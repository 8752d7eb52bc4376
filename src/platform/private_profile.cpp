#include "private_profile.h"

#include "code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace kestrova {
namespace detail {

struct ProfileLine {
    QString text;   // decoded, without its line ending
    QByteArray raw; // the bytes of a line of an 8-bit file that is not UTF-8, written back as read
    bool changed = false; // true: written from text, not from raw
};

struct ProfileSection {
    QString name;          // trimmed; empty for the lines before the first header
    bool hasHeader = false;
    std::vector<ProfileLine> lines; // the header line first when there is one
    QHash<QString, int> keyLines;   // case-folded key -> line of its first occurrence
};

struct ProfileDocument {
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    bool utf16 = false;      // the file starts with the UTF-16LE byte-order mark
    bool utf8Bom = false;    // the file starts with the UTF-8 byte-order mark
    QByteArray lineEnding = QByteArrayLiteral("\r\n");
    std::vector<ProfileSection> sections{ProfileSection{}}; // [0]: lines before any header
    QHash<QString, int> sectionIndex; // case-folded name -> first section of that name

    void load(const QString &path);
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
QString Trim(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

QString Fold(const QString &name)
{
    return name.toCaseFolded();
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name, trimmed
    QString value; // trimmed value of a key line
};

ParsedLine Parse(const QString &text)
{
    ParsedLine parsed;
    const QString trimmed = Trim(text);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
        return parsed;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        parsed.kind = LineKind::Section;
        parsed.name = Trim(QStringView(trimmed).mid(1, close > 0 ? close - 1 : trimmed.size() - 1));
        return parsed;
    }
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return parsed;
    parsed.name = Trim(QStringView(trimmed).left(equals));
    if (parsed.name.isEmpty())
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.value = Trim(QStringView(trimmed).mid(equals + 1));
    return parsed;
}

// A line of an 8-bit file. Valid UTF-8 round-trips through QString; any other
// line keeps its bytes so that it is written back exactly as it was read.
ProfileLine DecodeEightBitLine(QByteArrayView raw)
{
    QString text = QString::fromUtf8(raw);
    if (!text.contains(QChar::ReplacementCharacter))
        return ProfileLine{std::move(text), QByteArray(), false};
    // Invalid UTF-8 decodes to U+FFFD; a line with U+FFFD that does not spell
    // it out in UTF-8 was not UTF-8: it is in the ANSI code page.
    const QByteArray bytes = raw.toByteArray();
    if (!raw.contains(QByteArrayView("\xEF\xBF\xBD")))
        text = FromAnsi(bytes);
    return ProfileLine{std::move(text), bytes, false};
}

} // namespace

void ProfileDocument::appendLine(ProfileLine line)
{
    const ParsedLine parsed = Parse(line.text);
    if (parsed.kind == LineKind::Section) {
        const QString folded = Fold(parsed.name);
        if (!sectionIndex.contains(folded))
            sectionIndex.insert(folded, int(sections.size()));
        ProfileSection section;
        section.name = parsed.name;
        section.hasHeader = true;
        sections.push_back(std::move(section));
    } else if (parsed.kind == LineKind::Key) {
        ProfileSection &section = sections.back();
        const QString folded = Fold(parsed.name);
        if (!section.keyLines.contains(folded))
            section.keyLines.insert(folded, int(section.lines.size()));
    }
    sections.back().lines.push_back(std::move(line));
}

void ProfileDocument::load(const QString &path)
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
            appendLine(ProfileLine{line, {}, true});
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
            out += line.changed || line.raw.isNull() ? line.text.toUtf8() : line.raw;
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
    const int line = found ? found->keyLines.value(detail::Fold(detail::Trim(key)), -1) : -1;
    if (line >= 0)
        return detail::Parse(found->lines[line].text).value.left(bufferChars - 1);
    // Like the system call: trailing blanks of the default are dropped.
    QString result = defaultValue;
    while (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result.left(bufferChars - 1);
}

QStringList PrivateProfileReader::Keys(const QString &section) const
{
    QStringList keys;
    const ProfileSection *found = d->findSection(section);
    if (!found)
        return keys;
    for (int i = 0; i < int(found->lines.size()); ++i) {
        const detail::ParsedLine parsed = detail::Parse(found->lines[i].text);
        if (parsed.kind == detail::LineKind::Key && found->keyLines.value(detail::Fold(parsed.name), -1) == i)
            keys << parsed.name;
    }
    return keys;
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
};

PrivateProfileWriter::PrivateProfileWriter(const QString &path)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->document.load(path);
}

PrivateProfileWriter::~PrivateProfileWriter() = default;

void PrivateProfileWriter::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = detail::Trim(section);
    const QString keyName = detail::Trim(key);
    const auto hasLineBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(sectionName) || hasLineBreak(keyName)
        || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('[')))
        return;
    QString safeValue = value;
    const qsizetype lf = safeValue.indexOf(QLatin1Char('\n'));
    const qsizetype cr = safeValue.indexOf(QLatin1Char('\r'));
    const qsizetype cut = lf < 0 ? cr : (cr < 0 ? lf : qMin(lf, cr));
    if (cut >= 0)
        safeValue.truncate(cut);

    ProfileDocument &doc = d->document;
    const QString foldedSection = detail::Fold(sectionName);
    auto sectionIt = doc.sectionIndex.constFind(foldedSection);
    if (sectionIt == doc.sectionIndex.cend()) {
        doc.appendLine(ProfileLine{QLatin1Char('[') + sectionName + QLatin1Char(']'), {}, true});
        sectionIt = doc.sectionIndex.constFind(foldedSection);
    }
    ProfileSection &target = doc.sections[*sectionIt];
    const QString foldedKey = detail::Fold(keyName);
    const auto keyIt = target.keyLines.constFind(foldedKey);
    if (keyIt != target.keyLines.cend()) {
        ProfileLine &line = target.lines[*keyIt];
        line.text = detail::Parse(line.text).name + QLatin1Char('=') + safeValue; // keeps the file's spelling
        line.changed = true;
        return;
    }
    // A new key goes after the section's last non-blank line, before the blank
    // lines that separate it from the next section (none of them is a key).
    int insertAt = int(target.lines.size());
    while (insertAt > 1 && detail::Trim(target.lines[insertAt - 1].text).isEmpty())
        --insertAt;
    target.lines.insert(target.lines.begin() + insertAt,
                        ProfileLine{keyName + QLatin1Char('=') + safeValue, {}, true});
    target.keyLines.insert(foldedKey, insertAt);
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
    return true;
}

QString PrivateProfileWriter::errorString() const
{
    return d->error;
}

} // namespace kestrova
