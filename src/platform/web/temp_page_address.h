#pragma once
// The rewritten list page has two names: the address the program uses for it
// ("file://C:\Temp.html") and the real file in the program's private temporary
// directory. The engine only ever sees the file; the program only ever sees
// the address. These functions translate between the two.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace kestrova::web {

struct TempPageAddress {
    QString programUrl; // e.g. "file://C:\Temp.html"
    QString filePath;   // the real file
};

// The address as the program uses it today (kestrova::TempPageUrl() and
// kestrova::TempPagePath()).
TempPageAddress CurrentTempPageAddress();

// The URL to load for an address the program navigates to. The temporary
// page's address (compared without case, as the old file system did, and with
// an optional "#fragment") becomes the file; anything else is read the way an
// address typed by a user is read. Empty or unusable input gives an invalid URL.
QUrl ToEngineUrl(const QString &address, const TempPageAddress &temp);

// The address the program is shown for a URL the engine reports: the file of
// the temporary page becomes its program address (with the fragment kept);
// every other URL is returned as its full text.
QString ToProgramUrl(const QUrl &url, const TempPageAddress &temp);
QString ToProgramUrl(const QString &url, const TempPageAddress &temp);

// The temporary page's bytes when `url` is its file (without a fragment) and
// the page is small enough for the engine to take as content; nothing
// otherwise (another address, a missing file, a page too large), and the file
// is loaded as a file.
std::optional<QByteArray> ReadTempPageForLoad(const QUrl &url, const TempPageAddress &temp);

} // namespace kestrova::web
