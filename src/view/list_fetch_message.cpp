/*
 * Builds the texts for a list page that could not be read: a fixed title, a reason sentence picked
 * by the fetch outcome, and an HTML page joining them with the escaped address and, for http and
 * https addresses, a retry link.
 */
#include "view/list_fetch_message.h"

#include <QUrl>

namespace kestrova {

QString ListFetchMessageTitle()
{
    return QStringLiteral("게시판 목록을 열 수 없습니다");
}

QString ListFetchMessageReason(ListPageResult::Outcome outcome, long status)
{
    switch (outcome) {
    case ListPageResult::Outcome::TimedOut:
        return QStringLiteral("게시판 서버가 제시간에 응답하지 않았습니다.");
    case ListPageResult::Outcome::ServerError:
        return QStringLiteral("게시판 서버에서 오류가 났습니다 (상태 %1).").arg(status);
    case ListPageResult::Outcome::TooLarge:
        // The limit is shown in whole megabytes by integer division: a limit of 5,242,880 bytes
        // shows 5.
        return QStringLiteral("게시판 목록이 너무 커서 열지 않았습니다 (%1MB 넘음).").arg(kMaxListPageBytes / (1024 * 1024));
    case ListPageResult::Outcome::Unreachable:
    // Unreachable and, should it reach here, Page both get the general could-not-connect sentence
    // below.
    case ListPageResult::Outcome::Page:
        break;
    }
    return QStringLiteral("게시판 서버에 연결할 수 없습니다.");
}

bool IsWebAddress(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString ListFetchMessagePage(const QString &listUrl, ListPageResult::Outcome outcome, long status)
{
    // Escaped once and used both as text and as the href value, so quotes and angle brackets in
    // the address cannot close the attribute or open a tag.
    const QString address = listUrl.toHtmlEscaped();
    const bool retry = IsWebAddress(listUrl);
    QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>")
        + ListFetchMessageTitle()
        + QStringLiteral("</title></head><body style=\"font-family:sans-serif;margin:2em\">"
                         "<h2>")
        + ListFetchMessageTitle() + QStringLiteral("</h2><p id=\"reason\">")
        + ListFetchMessageReason(outcome, status).toHtmlEscaped()
        + QStringLiteral("</p><p>주소: <span id=\"address\">") + address + QStringLiteral("</span></p>");
    if (retry)
        page += QStringLiteral("<p><a id=\"retry\" href=\"") + address + QStringLiteral("\">다시 시도</a></p>");
    return page + QStringLiteral("</body></html>");
}

QString ListFetchBusyText(const QString &listUrl)
{
    return QStringLiteral("게시판 목록을 불러오는 중입니다: ") + listUrl;
}

} // namespace kestrova
