#pragma once
// A small HTTP/1.0 site on loopback for the list-window fault tests: it
// serves the list page (with an embedded frame), a plain page for everything
// else, or drops every list-page connection without an answer. It lives on
// the test's own thread; the engine's network process connects to it while
// the test waits in the event loop.
#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

namespace kestrova::test {

class ScriptedSite : public QObject {
    Q_OBJECT
public:
    explicit ScriptedSite(QObject *parent = nullptr);
    bool listen();
    int port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT"

    // True: list-page requests get their connection closed unanswered.
    void setDropListPage(bool drop) { m_dropListPage = drop; }
    // Request paths (with query) in order of arrival.
    QStringList requests() const { return m_requests; }
    int count(const QString &pathPrefix) const;

private:
    void answer(class QTcpSocket *socket);

    QTcpServer m_server;
    bool m_dropListPage = false;
    QStringList m_requests;
};

} // namespace kestrova::test
