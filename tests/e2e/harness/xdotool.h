#pragma once
// Keys and mouse on one X display through xdotool, as a person would use
// them: synthetic input through the XTEST extension, to whatever window is
// under the pointer or has the focus.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrova::e2e {

class XDoTool {
public:
    explicit XDoTool(QString display = {}) : m_display(std::move(display)) {}
    void setDisplay(const QString &display) { m_display = display; }

    // Runs xdotool with the arguments; its trimmed standard output, or
    // nothing when it failed.
    std::optional<QString> run(const QStringList &args) const;

    // Visible top-level windows of a process whose name matches the pattern
    // (an extended regular expression; empty matches all).
    QList<qulonglong> windowsOf(qint64 pid, const QString &namePattern = {}) const;
    QString windowName(qulonglong window) const;
    QRect windowGeometry(qulonglong window) const;

    bool focus(qulonglong window) const;
    bool moveTo(QPoint p) const;
    bool click(QPoint p, int button = 1) const;
    bool doubleClick(QPoint p) const;
    // Presses the button at `from`, moves to `to` in a few steps and releases.
    bool drag(QPoint from, QPoint to, int button) const;
    // Key names as xdotool knows them: "Return", "ctrl+a", "alt+y", "Escape".
    bool key(const QString &keys) const;
    bool type(const QString &text) const;

private:
    QString m_display;
};

} // namespace kestrova::e2e
