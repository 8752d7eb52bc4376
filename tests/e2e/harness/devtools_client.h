#pragma once
// A client of Qt WebEngine's remote-debugging endpoint
// (QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:PORT): "/json/list" names the
// pages, and each page's DevTools WebSocket takes protocol commands. The
// tests read the live DOM with Runtime.evaluate and click links with
// Input.dispatchMouseEvent, from outside the program.
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace kestrova::e2e {

struct DevToolsTarget {
    QString id;
    QString type; // "page" for tabs and side windows
    QString url;
    QString title;
    QString webSocketUrl;
};

// The targets the endpoint lists now; empty when it does not answer.
QList<DevToolsTarget> ListTargets(int port);

class DevToolsPage : public QObject {
    Q_OBJECT
public:
    DevToolsPage();
    ~DevToolsPage() override;

    bool open(const DevToolsTarget &target);
    bool isOpen() const;
    QString targetId() const { return m_targetId; }

    // One protocol command; the result object, or nothing on an error or a time-out.
    std::optional<QJsonObject> call(const QString &method, const QJsonObject &params = {});
    // Evaluates a JavaScript expression in the page's main world and returns
    // its value (by value: objects come back as JSON). Undefined on failure.
    // With `userGesture` the page takes it as done by the user (pop-ups allowed).
    QJsonValue evaluate(const QString &expression, bool userGesture = false);
    // A left click at a point of the page's viewport (CSS pixels).
    bool click(QPointF point);

private:
    void onMessage(const QString &message);

    std::unique_ptr<QWebSocket> m_socket;
    QString m_targetId;
    int m_nextId = 1;
    QMap<int, QJsonObject> m_replies;
};

} // namespace kestrova::e2e
