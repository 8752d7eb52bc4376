/*
 * The list's text form is built with CR LF lines and read back line by line. The reader pairs each
 * note line with the possible author code above it and reads the word and tag section from the
 * whole text. Writing goes through QSaveFile. Reading caps the size and falls back to the locale's
 * encoding when the bytes are not valid UTF-8.
 */
#include "deny_list_text_file.h"

#include "deny_list_block.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace kestrova {
namespace {

// Files over 16 MiB read as nothing.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// A note on one line that cannot end or start a block.
QString NoteLineText(QString note)
{
    // Line breaks become spaces, so the note stays on its own line.
    note.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    note.replace(kDenyListStartMarker.toString(), QString()).replace(kDenyListEndMarker.toString(), QString());
    note.replace(QStringLiteral("<br"), QStringLiteral("<_br"), Qt::CaseInsensitive);
    return note.trimmed();
}

} // namespace

QString BuildDenyListFileText(const std::deque<DenyListEntry> &entries, bool withNotes)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = kDenyListStartMarker.toString() + lineEnd;
    for (const DenyListEntry &entry : entries) {
        text += entry.code + lineEnd;
        const QString note = withNotes ? NoteLineText(entry.note) : QString();
        // A note left empty after cleaning gets no line at all.
        if (!note.isEmpty())
            text += kNoteLinePrefix.toString() + note + lineEnd;
    }
    return text + kDenyListEndMarker.toString() + lineEnd;
}

QString BuildDenyListFileText(const std::deque<DenyListEntry> &entries, bool withNotes, const DenyListExtras &extras)
{
    return BuildDenyListFileText(entries, withNotes) + BuildWordTagSection(extras.wordFilters, extras.authorTags);
}

DenyListFileContent ParseDenyListFileText(const QString &text, int lineLimit)
{
    DenyListFileContent content;
    QString lastCode;
    // A file edited by hand may have the end marker right behind the last
    // code; a break before the marker keeps that code a line.
    QString block = text;
    // Only the first end marker gets the break.
    const qsizetype end = block.indexOf(kDenyListEndMarker);
    if (end >= 0)
        block.insert(end, QStringLiteral("\n"));
    for (const QString &line : DenyListBlockLines(block, 0)) {
        // The trimmed prefix is "#", so any line starting with '#' counts as a note, and mid(1)
        // drops only that character. A later note for the same code replaces the earlier one.
        if (line.startsWith(kNoteLinePrefix.trimmed())) {
            if (!lastCode.isEmpty())
                content.notes.insert(lastCode, line.mid(1).trimmed());
            continue;
        }
        // Only code lines count toward the limit, and the first line past it stops the loop.
        if (lineLimit > 0 && content.lines.size() >= lineLimit)
            break;
        content.lines << line;
        lastCode = IsPossibleAuthorCode(line) ? line : QString();
    }
    // The word and tag section is read from the text as given, without the inserted break.
    content.wordsAndTags = ParseWordTagSection(text);
    return content;
}

bool WriteDenyListTextFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // A short write is cancelled, so the old file stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> ReadDenyListTextFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // A single invalid sequence sends the whole file through the local 8-bit decoding.
    if (utf8.hasError())
        text = QString::fromLocal8Bit(bytes);
    return text;
}

} // namespace kestrova
