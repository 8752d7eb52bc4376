#pragma once
// Starts the demo forum server (the binary named by $KESTROVA_FORUM_BINARY)
// on a free loopback port for the life of the object.
#include <QProcess>
#include <QString>
#include <memory>

namespace kestrova::test {

class DemoForum {
public:
    DemoForum();
    ~DemoForum(); // stops the server

    // Starts the server with "--port 0" plus extraArgs and waits until it
    // prints its port. False when it does not come up.
    bool start(const QStringList &extraArgs = {});
    void stop();
    int port() const { return m_port; }

    QString forumHost() const;        // "tolva.localhost:PORT"
    QString forumBaseUrl() const;     // "http://tolva.localhost:PORT"
    QString boardServerUrl() const;   // "http://bbs.tolva.localhost:PORT/"
    QString portalHomeUrl() const;    // "http://portal.localhost:PORT/"
    QString makerUrl() const;         // "http://maker.localhost:PORT"
    QString playerPopupPrefix() const;// "http://live.localhost:PORT/opentv/opentv_pop.asp?"
    // Sets the KESTROVA_* host variables of this process to this server. Call
    // before the program's host names are first read.
    void exportHostEnvironment() const;

private:
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Sets the KESTROVA_* host variables of this process to a loopback server on
// `port`, under the demo forum's host names.
void ExportForumHosts(int port);

} // namespace kestrova::test
