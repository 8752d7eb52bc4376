#pragma once
// The browser control's side of the temporary page: the engine shows it at
// the address of the list it stands for (temp_page_address.h), the program
// keeps calling it by its own address. This maps the engine's addresses and
// titles to the program's and makes the load that shows the page.
#include <QString>
#include <QUrl>
#include <optional>

#include "temp_page_loads.h"

class QWebEnginePage;

namespace kestrova::web {

class TempPageMapping {
public:
    explicit TempPageMapping(QWebEnginePage *page) : m_page(page) {}

    // The list the temporary page is shown for from now on.
    void setListUrl(const QUrl &url) { m_listUrl = url; }
    // What to give the engine to show the temporary page's file as it is now
    // at the list's address (with `fragment`); nothing when the file cannot
    // be read. `base` is empty before any list was set.
    struct Show {
        QUrl base;
        TempPageLoad load;
    };
    std::optional<Show> prepare(const QString &fragment);
    // The text to write into the shell of a page written under `token`.
    QByteArray writtenText(const QString &token) const;

    static bool isTempPage(const QUrl &engineUrl);
    // An engine address (or title) as the program is told it.
    QString programUrl(const QUrl &url) const;
    QString programUrl(const QString &url) const;
    QString programTitle(const QString &title) const;

    // The page now shown: a temporary page stands at the list's address, and
    // only the address the engine was asked for tells it apart.
    bool showsTempPage() const;
    QString pageProgramUrl() const;
    // The list the temporary page now shown stands for; empty for another page.
    QString shownListUrl() const;

private:
    QWebEnginePage *m_page;
    TempPageLoads m_loads;
    QUrl m_listUrl; // the list the temporary page was last shown for
};

} // namespace kestrova::web
