/*
 * Turns one list fetch into one result: start records the list and fetches its request path from
 * the board server, both converted by ToAnsi; onFetched builds a message page on failure, or
 * rewrites the UTF-8 body and writes it to the temporary page, then emits finished once.
 */
#include "view/list_takeover.h"

#include "filter/list_rewrite.h"
#include "platform/code_page.h"
#include "view/list_fetch_message.h"

namespace kestrova {

ListTakeover::ListTakeover(QString boardServerUrl, QString tempPagePath, Rewrite rewrite, QObject *parent)
    : QObject(parent)
    , m_fetch(new ListPageFetch(this))
    , m_boardServerUrl(std::move(boardServerUrl))
    , m_tempPagePath(std::move(tempPagePath))
    , m_rewrite(std::move(rewrite))
{
    connect(m_fetch, &ListPageFetch::finished, this, &ListTakeover::onFetched);
}

void ListTakeover::start(const QString &listUrl)
{
    m_pendingListUrl = listUrl;
    m_fetch->start(ToAnsi(m_boardServerUrl), ToAnsi(filter::ListRequestPath(listUrl)));
}

void ListTakeover::cancel()
{
    m_fetch->cancel();
    m_pendingListUrl.clear();
}

void ListTakeover::onFetched(const ListPageResult &fetched)
{
    ListTakeoverResult result;
    // Taken and cleared before finished is emitted, so pendingListUrl is already empty inside a
    // slot connected to it.
    result.listUrl = std::exchange(m_pendingListUrl, QString());
    if (fetched.outcome != ListPageResult::Outcome::Page) {
        result.kind = ListTakeoverResult::Kind::Failed;
        result.messagePage = ListFetchMessagePage(result.listUrl, fetched.outcome, fetched.status);
        emit finished(result);
        return;
    }
    // Without a rewrite the body is written unchanged and greyed stays empty.
    const QString page = m_rewrite ? m_rewrite(QString::fromUtf8(fetched.body), &result.greyed)
                                   : QString::fromUtf8(fetched.body);
    result.kind = filter::WriteTempPage(m_tempPagePath, page) ? ListTakeoverResult::Kind::Rewritten
                                                               : ListTakeoverResult::Kind::NotWritten;
    emit finished(result);
}

} // namespace kestrova
