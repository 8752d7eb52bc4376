#include "temp_page_address.h"

#include <QDir>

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

} // namespace kestrova::web
