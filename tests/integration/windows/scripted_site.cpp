/*
 * Answers HTTP/1.0 requests from a Qt TCP server on a random loopback port, driven by the owning
 * thread's event loop. Each socket is answered once, when its full request head or 16 KiB of it
 * has arrived: the path is logged, then the list page, its frame page or a page echoing the path
 * is written and the connection closed. With dropping on, list-page connections are aborted
 * without a byte.
 */
#include "scripted_site.h"

#include <QTcpSocket>

namespace kestrova::test {

namespace {
constexpr qsizetype kMaxRequestHead = 16 * 1024;

QByteArray response(int status, const QByteArray &html)
{
    // Callers here pass only 200.
    const QByteArray reason = status == 200 ? "OK" : "Not Found";
    return "HTTP/1.0 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(html.size())
        + "\r\nConnection: close\r\n\r\n" + html;
}

QByteArray page(const QByteArray &title, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body
        + "</body></html>";
}
} // namespace

ScriptedSite::ScriptedSite(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Sockets delete themselves once disconnected.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

bool ScriptedSite::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

int ScriptedSite::port() const
{
    return m_server.serverPort();
}

QString ScriptedSite::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

int ScriptedSite::count(const QString &pathPrefix) const
{
    int n = 0;
    for (const QString &path : m_requests)
        n += path.startsWith(pathPrefix) ? 1 : 0;
    return n;
}

void ScriptedSite::answer(QTcpSocket *socket)
{
    // readyRead can fire again after the reply; the property prevents a second answer.
    if (socket->property("answered").toBool())
        return;
    // peek leaves the bytes in the socket, so a later readyRead sees the whole head again.
    const QByteArray head = socket->peek(kMaxRequestHead);
    // A head that fills 16 KiB without its blank line is answered anyway.
    if (!head.contains("\r\n\r\n") && head.size() < kMaxRequestHead)
        return; // the rest of the request head is still on its way
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // "GET /frame.html?a=1 HTTP/1.1" splits into three parts, giving "/frame.html?a=1" with its
    // query; a malformed line gives an empty path, which is logged and echoed.
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    m_requests << path;

    if (path.startsWith(QStringLiteral("/tolva/BestArticleSmall.php"))) {
        if (m_dropListPage) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        socket->write(response(
            200, page("list", "<h4>list</h4><iframe id=\"inner\" src=\"/frame.html\"></iframe>"
                              "<a id=\"out\" href=\"/article.html\">article</a>")));
    } else if (path == QStringLiteral("/frame.html")) {
        socket->write(response(200, page("frame", "<p>inside</p>")));
    } else {
        // The path is escaped before being echoed into the page.
        socket->write(response(200, page("page", "<p>" + path.toHtmlEscaped().toUtf8() + "</p>")));
    }
    // After a list-page request with dropping on, control never reaches here.
    socket->disconnectFromHost();
}

} // namespace kestrova::test
