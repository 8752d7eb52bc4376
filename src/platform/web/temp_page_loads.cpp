/*
 * Decides how a tab's temporary page reaches the engine and keeps the files that written pages
 * need. `prepare` reads the page and returns it inline when it fits a content address. Otherwise
 * it makes a random token, copies the file under that token, and returns the shell with a Written
 * mark. `writtenText` later reads the copy for a token, or the current file if the copy is gone.
 * The object holds the paths of up to four copies and deletes them on destruction.
 */
#include "temp_page_loads.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace kestrova::web {
namespace {

std::optional<QByteArray> ReadPage(const QString &path)
{
    QFile file(path);
    // The size check comes before reading so an oversized file is never loaded. An empty path, or
    // a file that cannot be opened, also gives nothing.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > TempPageLoads::kMaxPageBytes)
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check.
    QByteArray bytes = file.read(TempPageLoads::kMaxPageBytes + 1);
    if (bytes.size() > TempPageLoads::kMaxPageBytes)
        return std::nullopt;
    return bytes;
}

QString NewToken()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    // Two random 64-bit words in hex, without padding, make 2 to 32 hex digits. Such a token
    // always passes ReadTempPageMark's check of at most 64 letters and digits.
    return QString::number(words[0], 16) + QString::number(words[1], 16);
}

} // namespace

TempPageLoads::~TempPageLoads()
{
    for (const QString &path : m_copies)
        QFile::remove(path);
}

QString TempPageLoads::copyPath(const QString &token, const TempPageAddress &temp) const
{
    // The copy sits beside the real file, for example ".../Temp-3fa9c2.html".
    return QFileInfo(temp.filePath).absolutePath() + QStringLiteral("/Temp-") + token + QStringLiteral(".html");
}

std::optional<TempPageLoad> TempPageLoads::prepare(const TempPageAddress &temp)
{
    std::optional<QByteArray> page = ReadPage(temp.filePath);
    if (!page)
        return std::nullopt;
    const QByteArray contentType = TempPageContentType(TempPageForm::Content);
    // The common case: the page travels inside the address, and no copy or token is made.
    if (FitsInContentAddress(*page, contentType))
        return TempPageLoad{std::move(*page), contentType};

    const QString token = NewToken();
    const QString copy = copyPath(token, temp);
    // QFile::copy refuses to overwrite an existing file, so a leftover file under the same name is
    // removed first.
    QFile::remove(copy);
    // Without a copy the shell is written from the file as it is then.
    if (QFile::copy(temp.filePath, copy)) {
        m_copies.push_back(copy);
        // A fifth copy deletes the oldest file, so back or forward past the newest four falls back
        // to the current file.
        if (m_copies.size() > kMaxCopies) {
            QFile::remove(m_copies.front());
            m_copies.pop_front();
        }
    }
    // The shell is returned even when the copy failed; writtenText then reads the original file.
    return TempPageLoad{WrittenPageShell(), TempPageContentType(TempPageForm::Written, token)};
}

QByteArray TempPageLoads::writtenText(const QString &token, const TempPageAddress &temp) const
{
    // An unreadable or missing copy falls through to the original. If that fails too, the result
    // is an empty page.
    if (std::optional<QByteArray> copy = ReadPage(copyPath(token, temp)))
        return *copy;
    return ReadPage(temp.filePath).value_or(QByteArray());
}

} // namespace kestrova::web
