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

    // The requests the hold fault keeps (fault_modes.h): how many were held
    // in all, how many wait now, how many were released, and how many held or
    // trickled answers lost their client. All -1 when the server did not answer.
    struct Held {
        long held = -1;
        long holding = -1;
        long released = -1;
        long leftByClient = -1;
    };
    Held held() const;
    // Answers every request held now.
    void releaseHeld() const;

private:
    // The body of the server's answer to a GET of `path` (empty on failure).
    QByteArray ask(const char *path) const;

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// Sets the KESTROVA_* host variables of this process to a loopback server on
// `port`, under the demo forum's host names.
void ExportForumHosts(int port);

} // namespace kestrova::test
