#include "temp_page_address.h"

#include <QDir>
#include <QFile>

#include "platform/data_paths.h"

namespace kestrova::web {

TempPageAddress CurrentTempPageAddress()
{
    return {kestrova::TempPageUrl(), kestrova::TempPagePath()};
}

QUrl ToEngineUrl(const QString &address, const TempPageAddress &temp)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!temp.programUrl.isEmpty() && !temp.filePath.isEmpty()
        && trimmed.startsWith(temp.programUrl, Qt::CaseInsensitive)) {
        const QString rest = trimmed.mid(temp.programUrl.size());
        if (rest.isEmpty() || rest.startsWith(u'#')) {
            QUrl file = QUrl::fromLocalFile(temp.filePath);
            if (rest.size() > 1)
                file.setFragment(rest.mid(1));
            return file;
        }
    }
    const QUrl url = QUrl::fromUserInput(trimmed);
    return url.isValid() ? url : QUrl();
}

QString ToProgramUrl(const QUrl &url, const TempPageAddress &temp)
{
    if (url.isLocalFile() && !temp.filePath.isEmpty()
        && QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(temp.filePath)) {
        QString mapped = temp.programUrl;
        if (url.hasFragment())
            mapped += u'#' + url.fragment(QUrl::FullyEncoded);
        return mapped;
    }
    return url.toString(QUrl::FullyEncoded);
}

QString ToProgramUrl(const QString &url, const TempPageAddress &temp)
{
    const QUrl parsed(url);
    if (parsed.isLocalFile())
        return ToProgramUrl(parsed, temp);
    return url;
}

std::optional<QByteArray> ReadTempPageForLoad(const QUrl &url, const TempPageAddress &temp)
{
    // The engine carries content as a data address of at most 2 MB, base64
    // encoded; 1 MiB of page stays well inside it.
    constexpr qint64 kMaxContent = 1024 * 1024;
    if (!url.isLocalFile() || url.hasFragment() || temp.filePath.isEmpty()
        || QDir::cleanPath(url.toLocalFile()) != QDir::cleanPath(temp.filePath))
        return std::nullopt;
    QFile file(temp.filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxContent)
        return std::nullopt;
    QByteArray bytes = file.read(kMaxContent + 1);
    if (bytes.size() > kMaxContent)
        return std::nullopt;
    return bytes;
}

} // namespace kestrova::web
