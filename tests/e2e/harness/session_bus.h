#pragma once
#include <QProcess>
#include <QString>
#include <memory>

namespace kestrova::e2e {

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

} // namespace kestrova::e2e
