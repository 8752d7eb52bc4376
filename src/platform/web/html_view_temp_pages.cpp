/*
 * Maps the engine's view of a temporary page to the program's. The engine shows the page at a
 * list's address, so only the mark in the address the engine was asked for tells it apart. The
 * program is always given the current temporary page address instead. Loads and written text come
 * from the held load set.
 */
#include "html_view_temp_pages.h"

#include <QWebEnginePage>

namespace kestrova::web {

std::optional<TempPageMapping::Show> TempPageMapping::prepare(const QString &fragment)
{
    // With no load (the file cannot be read) there is nothing to show. Otherwise the base is the
    // list address, and a non-empty fragment replaces its own.
    std::optional<TempPageLoad> load = m_loads.prepare(CurrentTempPageAddress());
    if (!load)
        return std::nullopt;
    QUrl base = m_listUrl;
    if (!fragment.isEmpty())
        base.setFragment(fragment);
    return Show{base, std::move(*load)};
}

QByteArray TempPageMapping::writtenText(const QString &token) const
{
    return m_loads.writtenText(token, CurrentTempPageAddress());
}

bool TempPageMapping::isTempPage(const QUrl &engineUrl)
{
    return ReadTempPageMark(engineUrl).form != TempPageForm::None;
}

QString TempPageMapping::programUrl(const QUrl &url) const
{
    return isTempPage(url) ? CurrentTempPageAddress().programUrl : url.toString(QUrl::FullyEncoded);
}

QString TempPageMapping::programUrl(const QString &url) const
{
    // Only strings starting with data: are parsed and checked for the mark. Any other string
    // passes through as given.
    if (url.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return programUrl(QUrl(url));
    return url;
}

QString TempPageMapping::programTitle(const QString &title) const
{
    if (title.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return programUrl(title);
    return title;
}

bool TempPageMapping::showsTempPage() const
{
    return isTempPage(m_page->requestedUrl());
}

QString TempPageMapping::pageProgramUrl() const
{
    if (!showsTempPage())
        return programUrl(m_page->url());
    QString address = CurrentTempPageAddress().programUrl;
    // The engine's fragment, say #top, is carried onto the program address.
    if (m_page->url().hasFragment())
        address += u'#' + m_page->url().fragment(QUrl::FullyEncoded);
    return address;
}

QString TempPageMapping::shownListUrl() const
{
    return showsTempPage() ? m_page->url().adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded) : QString();
}

} // namespace kestrova::web
