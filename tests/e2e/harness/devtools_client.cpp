/*
 * Talks to WebEngine's DevTools endpoint. ListTargets reads the HTTP target list, and DevToolsPage
 * opens one target's WebSocket and sends numbered JSON commands. onMessage files each reply that
 * carries an id in m_replies, while call waits until its own id shows up or the socket closes,
 * then takes that reply out. evaluate and click are both built on call, so each returns only after
 * the page has answered.
 */
#include "devtools_client.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QWebSocket>

#include "wait_until.h"

namespace kestrova::e2e {

using test::WaitUntil;

QList<DevToolsTarget> ListTargets(int port)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port)));
    QNetworkReply *reply = manager.get(request);
    WaitUntil([&] { return reply->isFinished(); });
    QList<DevToolsTarget> targets;
    // The wait may end with the reply still unfinished, so it is checked again before reading.
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        // Malformed JSON or a non-array body gives an empty array and thus no targets.
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).array();
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            targets << DevToolsTarget{o.value(QLatin1String("id")).toString(), o.value(QLatin1String("type")).toString(),
                                      o.value(QLatin1String("url")).toString(), o.value(QLatin1String("title")).toString(),
                                      o.value(QLatin1String("webSocketDebuggerUrl")).toString()};
        }
    }
    // abort ends a request that is still pending after the wait, before the local manager goes out
    // of scope.
    reply->abort();
    reply->deleteLater();
    return targets;
}

DevToolsPage::DevToolsPage() = default;

DevToolsPage::~DevToolsPage()
{
    if (m_socket)
        m_socket->abort();
}

bool DevToolsPage::open(const DevToolsTarget &target)
{
    // A target with no WebSocket address cannot be opened.
    if (target.webSocketUrl.isEmpty())
        return false;
    // Opening again replaces the socket, but m_nextId and any unclaimed replies are kept.
    m_socket = std::make_unique<QWebSocket>();
    m_targetId = target.id;
    connect(m_socket.get(), &QWebSocket::textMessageReceived, this, &DevToolsPage::onMessage);
    m_socket->open(QUrl(target.webSocketUrl));
    // Waits only until connecting ends, whether it succeeded or failed; isOpen tells which.
    WaitUntil([this] { return m_socket->state() != QAbstractSocket::ConnectingState
                           && m_socket->state() != QAbstractSocket::HostLookupState; });
    return isOpen();
}

bool DevToolsPage::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void DevToolsPage::onMessage(const QString &message)
{
    const QJsonObject o = QJsonDocument::fromJson(message.toUtf8()).object();
    // Messages without an id are protocol events, not replies, and are dropped.
    if (o.contains(QLatin1String("id")))
        m_replies.insert(o.value(QLatin1String("id")).toInt(), o);
}

std::optional<QJsonObject> DevToolsPage::call(const QString &method, const QJsonObject &params)
{
    if (!isOpen())
        return std::nullopt;
    // Ids start at 1 and rise with each call, so every reply maps to exactly one command.
    const int id = m_nextId++;
    QJsonObject command{{QStringLiteral("id"), id}, {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        command.insert(QStringLiteral("params"), params);
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
    // The wait ends on the reply or on a closed socket. The second check covers a close, or a
    // time-out, with no reply.
    if (!WaitUntil([&] { return m_replies.contains(id) || !isOpen(); }) || !m_replies.contains(id))
        return std::nullopt;
    const QJsonObject reply = m_replies.take(id);
    // A protocol error reply counts as failure.
    if (reply.contains(QLatin1String("error")))
        return std::nullopt;
    return reply.value(QLatin1String("result")).toObject();
}

QJsonValue DevToolsPage::evaluate(const QString &expression, bool userGesture)
{
    const std::optional<QJsonObject> result =
        call(QStringLiteral("Runtime.evaluate"),
             {{QStringLiteral("expression"), expression}, {QStringLiteral("returnByValue"), true},
              {QStringLiteral("awaitPromise"), true}, {QStringLiteral("userGesture"), userGesture}});
    // exceptionDetails is present when the script throws. For example, evaluating "document.title"
    // yields the title string from result.value.
    if (!result || result->contains(QLatin1String("exceptionDetails")))
        return QJsonValue(QJsonValue::Undefined);
    return result->value(QLatin1String("result")).toObject().value(QLatin1String("value"));
}

bool DevToolsPage::click(QPointF point)
{
    // Sends a move, a press and a release in that order. Each step must succeed before the next is
    // sent.
    for (const char *type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
        QJsonObject params{{QStringLiteral("type"), QLatin1String(type)},
                           {QStringLiteral("x"), point.x()},
                           {QStringLiteral("y"), point.y()},
                           {QStringLiteral("button"), QStringLiteral("left")},
                           {QStringLiteral("clickCount"), 1}};
        // A move event carries no pressed button.
        if (QLatin1String(type) == QLatin1String("mouseMoved"))
            params.insert(QStringLiteral("button"), QStringLiteral("none"));
        // A click that makes the program fetch a page is answered only after the fetch.
        if (!call(QStringLiteral("Input.dispatchMouseEvent"), params))
            return false;
    }
    return true;
}

} // namespace kestrova::e2e
