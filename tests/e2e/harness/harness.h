#pragma once
// One end-to-end session: a private X display, a demo forum, and the real
// Kestrova binary ($KESTROVA_BINARY) with fresh settings and data, driven
// from outside like a person would: keys and clicks through xdotool, widget
// names and positions through the accessibility bus, page contents through
// the DevTools endpoint. Screenshots go to the build tree as artefacts.
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "accessibility_tree.h"
#include "demo_forum.h"
#include "devtools_client.h"
#include "program_files.h"
#include "wait_until.h"
#include "session_bus.h"
#include "x_display.h"
#include "xdotool.h"
#include "xwd_image.h"

namespace kestrova::e2e {

using test::WaitUntil;

struct SessionOptions {
    QStringList forumArgs;           // e.g. {"--fault-list", "stall:60"}
    bool accessibility = true;       // the widget tree over AT-SPI
    QMap<QString, QString> extraEnv; // more variables for the program
};

class KestrovaSession {
public:
    // `name` names the artefact folder (screenshots, the program's output).
    explicit KestrovaSession(QString name, SessionOptions options = {});
    ~KestrovaSession();
    KestrovaSession(const KestrovaSession &) = delete;
    KestrovaSession &operator=(const KestrovaSession &) = delete;

    // Display, bus and forum; the program is not started yet, so a test can
    // seed its files first. An empty result means success; otherwise why not.
    QString prepare();
    // Starts the program and waits for its main window. Empty on success.
    QString launch();
    // A variable for the launches from now on (over the session's own).
    void setProgramEnv(const QString &name, const QString &value) { m_options.extraEnv.insert(name, value); }
    // prepare() and launch().
    QString start();
    // Ends the program like a logout does (SIGTERM; it closes its window and
    // saves), or kills it outright. True when it ended.
    bool terminate();
    bool kill();
    bool programRunning() const;
    qint64 pid() const;

    // Where things are.
    const kestrova::test::DemoForum &forum() const { return m_forum; }
    QString configHome() const { return m_root.path() + QStringLiteral("/config"); }
    QString dataDir() const { return m_root.path() + QStringLiteral("/kestrova-data"); }
    QString favoritesDir() const { return m_root.path() + QStringLiteral("/favorites"); }
    QString artifactDir() const { return m_artifacts; }
    const XDoTool &x() const { return m_xdo; }
    QString display() const { return m_display.name(); }

    // The main window (title ends in "Kestrova") and its screen rectangle.
    qulonglong mainWindow() const;
    QRect mainWindowRect() const;
    // Gives the main window the keyboard.
    void focusMainWindow() const;

    // Accessibility: the widget tree now, and waiting for a node.
    QList<AccessibleNode> widgets(int timeoutMs = 5000);
    AccessibleNode waitForWidget(const std::function<bool(const AccessibleNode &)> &match);
    AccessibleNode waitForShown(const QString &role, const QString &name);
    bool clickWidget(const AccessibleNode &node, int button = 1);
    // Clicks the shown widget of that role and name; false when there is none.
    bool clickShown(const QString &role, const QString &name);
    // The program answers a question on the accessibility bus (asked for at
    // most `timeoutMs`; by default only a hang is given up on).
    bool responds(int timeoutMs = int(std::chrono::milliseconds(test::kHangGuard).count()));
    // The text an edit field holds.
    std::optional<QString> widgetText(const AccessibleNode &node);
    // Clicks into an edit field, replaces its text by typing, and reads it
    // back (typing again when a key was lost). False when it never held the text.
    bool typeInto(const AccessibleNode &field, const QString &text);
    // The address box's text, as the box reports it.
    std::optional<QString> addressText();
    // Types an address into the address box and presses Enter.
    bool typeAddress(const QString &url);
    // The top-level windows (dialogs, message boxes) by name, and answering
    // one with keys once it shows.
    bool waitForWindowNamed(const QString &name);
    bool answerWindow(const QString &name, const QString &keys);
    // The texts (labels) shown in a top-level window.
    QStringList windowTexts(const QString &windowName);

    // DevTools.
    int devToolsPort() const { return m_devToolsPort; }
    QList<DevToolsTarget> pages() const;
    // Waits for a page whose URL satisfies the predicate and connects to it.
    // The URL is the page's visible address: it names a load the program has
    // started before that load's document replaces the one shown, so scripts
    // may still run in the old document. Wait on the document itself (its
    // location, its content) before reading it.
    std::unique_ptr<DevToolsPage> waitForPage(const std::function<bool(const QString &url)> &urlMatches);
    // Evaluates until the expression yields true (JavaScript truthiness of a boolean).
    bool waitForScript(DevToolsPage &page, const QString &expression);

    // The widget tree as text in the artefact folder (for reading a failure).
    void saveWidgetTree(const QString &name);
    // A PNG of the windows on the display in the artefact folder; returns its path.
    QString screenshot(const QString &name);
    // The display as an image.
    QImage grab() const;

private:
    QString m_name;
    SessionOptions m_options;
    QTemporaryDir m_root;
    QString m_artifacts;
    XDisplay m_display;
    SessionBus m_bus;
    kestrova::test::DemoForum m_forum;
    XDoTool m_xdo;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<AccessibilityTree> m_tree;
    int m_devToolsPort = 0;
    int m_launches = 0;
};

// The artefact root in the build tree.
QString ArtifactRoot();

} // namespace kestrova::e2e
