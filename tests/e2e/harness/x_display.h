#pragma once
// A private X server (Xvfb) for one test: the program's windows and the
// synthetic keys and clicks of the test never meet another test's windows.
#include <QProcess>
#include <QString>
#include <memory>

namespace kestrova::e2e {

class XDisplay {
public:
    XDisplay() = default;
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Starts Xvfb on a display number the server picks itself (-displayfd),
    // so parallel tests never race for one. False when it does not come up.
    bool start(int width = 1280, int height = 900);
    void stop();
    QString name() const { return m_name; } // ":N"
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::unique_ptr<QProcess> m_process;
    QString m_name;
    int m_width = 0;
    int m_height = 0;
};

// A private D-Bus session bus. The program's standard accessibility bridge
// (AT-SPI) finds its accessibility bus through it; the test reads the widget
// tree there (names, roles and screen positions) the way a screen reader does.
class SessionBus {
public:
    SessionBus() = default;
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    // runtimeDir: where the accessibility bus launcher puts its socket;
    // display: the X display it announces the bus on (the test's own).
    bool start(const QString &runtimeDir, const QString &display);
    void stop();
    QString address() const { return m_address; }
    // The accessibility bus address (asks the launcher, which the session bus
    // starts on demand); empty when there is none.
    QString accessibilityBusAddress();

private:
    std::unique_ptr<QProcess> m_process;
    QString m_address;
    QString m_a11yAddress;
};

// Stops a child process: SIGTERM, then SIGKILL when it does not end in time.
void StopProcess(QProcess &process, int graceMs = 3000);

} // namespace kestrova::e2e
