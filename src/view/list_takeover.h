#pragma once
// ListTakeover: a tab's take-over of one forum list page, from the click to
// the page the tab shows. The list is read away from the window
// (ListPageFetch), rewritten by the rewrite the tab gives (the denied titles
// greyed) and written to the temporary page, or, when it cannot be read,
// answered by a short message page. The one result names the list it is for:
// nothing of the take-over waits in the tab while the read runs. No widgets.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "net/list_page_fetch.h"

namespace kestrova {

struct ListTakeoverResult {
    enum class Kind {
        Rewritten,  // the temporary page holds the list's rewrite
        NotWritten, // the rewrite could not be written: the tab stays where it was
        Failed,     // the list could not be read: `messagePage` says why
    };
    QString listUrl;
    Kind kind = Kind::Failed;
    QList<qint32> greyed; // the articles the rewrite greyed (Rewritten, NotWritten)
    QString messagePage;  // the page to show at the list's address (Failed)
};

class ListTakeover : public QObject {
    Q_OBJECT
public:
    // The list page's text as the tab shows it; `greyed` receives the
    // article numbers whose titles the rewrite greyed.
    using Rewrite = std::function<QString(const QString &page, QList<qint32> *greyed)>;

    // Lists are read from the server of `boardServerUrl` and their rewrites
    // written to `tempPagePath`.
    ListTakeover(QString boardServerUrl, QString tempPagePath, Rewrite rewrite, QObject *parent = nullptr);

    // For the take-overs started after the call.
    void setLimits(const FetchLimits &limits) { m_fetch->setLimits(limits); }
    // Reads the list at `listUrl`; a take-over in flight is dropped first.
    void start(const QString &listUrl);
    // Drops the take-over in flight; `finished` does not come for it.
    void cancel();
    bool isRunning() const { return m_fetch->isRunning(); }
    // The list being read; empty when none is.
    const QString &pendingListUrl() const { return m_pendingListUrl; }

signals:
    void finished(const kestrova::ListTakeoverResult &result);

private:
    void onFetched(const ListPageResult &fetched);

    ListPageFetch *m_fetch;
    QString m_boardServerUrl;
    QString m_tempPagePath;
    Rewrite m_rewrite;
    // Set with each start, beside the fetch it goes with: the fetch answers
    // only for the one started last.
    QString m_pendingListUrl;
};

} // namespace kestrova
