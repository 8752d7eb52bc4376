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

} // namespace kestrova::e2e
