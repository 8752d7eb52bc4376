#pragma once
// A private X server (Xvfb) for one test: the program's windows and the
// synthetic keys and clicks of the test never meet another test's windows.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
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
    // What the screen shows, read from the framebuffer that Xvfb mirrors to
    // a file; a null image when there is none. (`xwd -root` read some windows
    // drawn through shared memory back as black: the file is the screen.)
    QImage grab() const;

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QTemporaryDir> m_framebufferDir;
    QString m_name;
    int m_width = 0;
    int m_height = 0;
};

} // namespace kestrova::e2e
