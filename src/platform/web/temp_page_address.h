#pragma once
// The rewritten list page has two names: the address the program uses for it
// ("file://C:\Temp.html") and what the engine shows: the text of a file in the
// program's private temporary directory, given to the engine as the page at
// the forum list's own address, so that its origin, its cookies, its
// stylesheets, scripts and images and its relative links are the forum
// page's. No file address ever reaches the engine or the page's scripts.
//
// The engine names such a load by a content ("data:") address whose type
// carries a mark: "kestrova-page=content" when the address holds the page
// itself, "kestrova-page=written-TOKEN" when it holds an empty shell that the
// page is written into once it has loaded (a page too large to be carried in
// an address). The mark stays in the engine's history, so back, forward and
// reload are recognised however far back they go. Only the program can put a
// content address into a tab's top document (the engine refuses such
// navigations from pages), so the mark cannot be forged by a page.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace kestrova::web {

struct TempPageAddress {
    QString programUrl; // e.g. "file://C:\Temp.html"
    QString filePath;   // the real file
};

// The address as the program uses it today (kestrova::TempPageUrl() and
// kestrova::TempPagePath()).
TempPageAddress CurrentTempPageAddress();

// True when `address` is the temporary page's program address, compared
// without case as the old file system did, with an optional "#fragment"
// (given back in `fragment`).
bool IsTempPageProgramAddress(const QString &address, const TempPageAddress &temp, QString *fragment = nullptr);

// The URL to load for any other address, read the way an address typed by a
// user is read. Empty or unusable input gives an invalid URL.
QUrl ToEngineUrl(const QString &address);

// How the engine is given the temporary page.
enum class TempPageForm { None, Content, Written };

struct TempPageMark {
    TempPageForm form = TempPageForm::None;
    QString token; // Written: names the page's copy
};

// The content type to give the engine for a page in `form` (with its mark).
QByteArray TempPageContentType(TempPageForm form, const QString &token = {});
// The mark of an address the engine reports; form None for any other address.
TempPageMark ReadTempPageMark(const QUrl &url);

// True when `page` given as content of `contentType` fits in the content
// address the engine makes of it (every byte outside A-Z a-z 0-9 - . _ ~ is
// written as three characters, and the engine refuses addresses past 2 MiB).
bool FitsInContentAddress(const QByteArray &page, const QByteArray &contentType);

// The empty page a too large page is written into.
QByteArray WrittenPageShell();

} // namespace kestrova::web
