/*
 * Runs one end-to-end session of the program and drives it from outside. prepare() makes a fresh
 * temporary root with config, data, cache, runtime and favorites folders, then starts the private
 * X display, optionally the session bus, and the demo forum. launch() starts the binary with an
 * environment that points at those folders, the forum and a free DevTools port. It then waits, in
 * order, for a main window, a DevTools page and, with accessibility on, answers on the
 * accessibility bus. Later calls find windows through xdotool, widgets through the accessibility
 * tree and page contents through DevTools; the typing helpers read back what they typed and retry.
 */
#include "harness.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include "child_process.h"

namespace kestrova::e2e {
namespace {

// The hang guard in milliseconds, used to bound waits for the program to start and to finish.
const int kGuardMs = int(std::chrono::milliseconds(test::kHangGuard).count());

// Keys sent are in the program's hands once it has answered this many
// questions since: each answer is a turn of its event loop, which reads its
// input as it goes. A text that is still not there after that lost a key.
constexpr int kReadBacks = 10;

// Calls holds() up to kReadBacks times with no pause between calls, because each call is itself a
// question the program must answer. Returns true at the first call that holds.
bool AfterReadBacks(const std::function<bool()> &holds)
{
    for (int i = 0; i < kReadBacks; ++i)
        if (holds())
            return true;
    return false;
}

// A free loopback port for the DevTools endpoint.
int FreePort()
{
    // Listening on port 0 lets the system choose a free port. The server closes when this function
    // returns, which leaves the port free for the program to bind. A result of 0 means no port was
    // found, and launch() treats that as a failure.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// A window name as an exact-match extended regular expression for xdotool.
QString ExactNamePattern(const QString &name)
{
    // Each extended-regex metacharacter gets a backslash, and the name is anchored at both ends.
    // For example, "Save (1)" becomes "^Save \(1\)$", so xdotool matches only that exact caption.
    static const QString special = QStringLiteral(".[]{}()\\*+?^$|");
    QString pattern = QStringLiteral("^");
    for (const QChar c : name) {
        if (special.contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

} // namespace

// Uses the directory compiled in through KESTROVA_E2E_ARTIFACT_DIR, or a fixed folder under the
// system temp path when that macro is not defined.
QString ArtifactRoot()
{
#ifdef KESTROVA_E2E_ARTIFACT_DIR
    return QStringLiteral(KESTROVA_E2E_ARTIFACT_DIR);
#else
    return QDir::tempPath() + QStringLiteral("/kestrova-e2e-artifacts");
#endif
}

// QTemporaryDir replaces the XXXXXX with a unique suffix, so sessions never share settings or
// data.
KestrovaSession::KestrovaSession(QString name, SessionOptions options)
    : m_name(std::move(name))
    , m_options(std::move(options))
    , m_root(QDir::tempPath() + QStringLiteral("/kestrova-e2e-XXXXXX"))
{
    m_artifacts = ArtifactRoot() + QLatin1Char('/') + m_name;
    // Clears earlier artefacts stored under the same session name, so the folder holds only this
    // run's logs and screenshots.
    QDir(m_artifacts).removeRecursively();
    QDir().mkpath(m_artifacts);
}

// Stops things in the reverse of their start order. The program goes first, through StopProcess
// with 10000 ms. The tree, which was built on the bus's accessibility address, is released before
// the forum, the bus and the display stop.
KestrovaSession::~KestrovaSession()
{
    if (m_program)
        StopProcess(*m_program, 10000);
    m_tree.reset();
    m_forum.stop();
    m_bus.stop();
    m_display.stop();
}

QString KestrovaSession::prepare()
{
    // Fails when the temporary root could not be created; every other path in the session is built
    // from it.
    if (!m_root.isValid())
        return QStringLiteral("no temporary directory");
    // These subfolders are the ones launch() hands to the program as its XDG and program-specific
    // directories.
    for (const char *sub : {"config", "data", "cache", "kestrova-data", "runtime", "favorites"})
        QDir(m_root.path()).mkpath(QLatin1String(sub));
    // Restricts the runtime folder to its owner (0700), the mode the XDG base directory rules
    // require for XDG_RUNTIME_DIR.
    QFile::setPermissions(m_root.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!m_display.start())
        return QStringLiteral("Xvfb did not start");
    // xdotool must talk to the private display, not to the caller's.
    m_xdo.setDisplay(m_display.name());
    // The bus is started only when accessibility is wanted. An empty accessibility address means
    // no AT-SPI bus came up, and widget lookups would then have nothing to query.
    if (m_options.accessibility) {
        if (!m_bus.start(m_root.path() + QStringLiteral("/runtime"), m_display.name()))
            return QStringLiteral("dbus-daemon did not start");
        if (m_bus.accessibilityBusAddress().isEmpty())
            return QStringLiteral("no accessibility bus (at-spi2-core missing?)");
    }
    if (!m_forum.start(m_options.forumArgs))
        return QStringLiteral("the demo forum did not start");
    // An empty string means every service is running.
    return {};
}

QString KestrovaSession::launch()
{
    // Requires a successful prepare(). The binary comes only from KESTROVA_BINARY and must exist
    // on disk.
    const QString binary = qEnvironmentVariable("KESTROVA_BINARY");
    if (binary.isEmpty() || !QFile::exists(binary))
        return QStringLiteral("KESTROVA_BINARY is not set to the program");
    m_devToolsPort = FreePort();
    if (m_devToolsPort == 0)
        return QStringLiteral("no free port");

    // Starts from the caller's environment but removes Wayland and the caller's bus addresses.
    // This keeps the program on the private X display and off the host's session bus.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.insert(QStringLiteral("DISPLAY"), m_display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // All XDG locations point into the temporary root, so each session starts with fresh settings,
    // data and cache.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.path() + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("KESTROVA_DATA_DIR"), dataDir());
    env.insert(QStringLiteral("KESTROVA_FAVORITES_DIR"), favoritesDir());
    env.insert(QStringLiteral("KESTROVA_FORUM_HOST"), m_forum.forumHost());
    env.insert(QStringLiteral("KESTROVA_BOARD_SERVER_URL"), m_forum.boardServerUrl());
    env.insert(QStringLiteral("KESTROVA_PORTAL_HOME_URL"), m_forum.portalHomeUrl());
    env.insert(QStringLiteral("KESTROVA_MAKER_URL"), m_forum.makerUrl());
    env.insert(QStringLiteral("KESTROVA_PLAYER_POPUP_PREFIX"), m_forum.playerPopupPrefix());
    // Binds DevTools to loopback on the port chosen above. pages() and waitForPage() use the same
    // port.
    env.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"), QStringLiteral("127.0.0.1:%1").arg(m_devToolsPort));
    // As root Chromium refuses its sandbox (what scripts/env.sh does for the test run).
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The quiet-Chromium flags are appended only when the caller's flags lack
    // --disable-background-networking, so the caller's flags are kept and not doubled. trimmed()
    // removes the leading space that appears when no flags were set before.
    QString flags = env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!flags.contains(QLatin1String("--disable-background-networking")))
        flags += QStringLiteral(" --disable-background-networking --disable-component-update --no-first-run");
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags.trimmed());
    // Points the program at the private bus and forces Qt accessibility on, so its widgets appear
    // on the AT-SPI bus.
    if (m_options.accessibility) {
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    }
    // The extra variables go in last, so they override any value set above.
    for (auto it = m_options.extraEnv.begin(); it != m_options.extraEnv.end(); ++it)
        env.insert(it.key(), it.value());

    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(env);
    m_program->setProcessChannelMode(QProcess::MergedChannels);
    // Each launch writes its own log: the first is program-1.log and a relaunch writes
    // program-2.log, so a relaunch does not overwrite the earlier output.
    m_program->setStandardOutputFile(m_artifacts + QStringLiteral("/program-%1.log").arg(++m_launches));
    // The modifier runs in the child before exec. PR_SET_PDEATHSIG makes the kernel kill the
    // program if the test process dies.
    m_program->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_program->start(binary, {});
    if (!m_program->waitForStarted(kGuardMs))
        return QStringLiteral("the program did not start");
    // The wait also ends early when the program exits. The second programRunning() check tells
    // that exit apart from success.
    if (!WaitUntil([this] { return mainWindow() != 0 || !programRunning(); }) || !programRunning())
        return QStringLiteral("the main window did not show");
    // The first tab's page on the DevTools endpoint.
    if (!WaitUntil([this] { return !pages().isEmpty() || !programRunning(); }) || !programRunning())
        return QStringLiteral("the DevTools endpoint on port %1 does not answer").arg(m_devToolsPort);
    if (m_options.accessibility) {
        // The tree can be created only after the program is up, because responds() asks that
        // process by pid.
        m_tree = std::make_unique<AccessibilityTree>(m_bus.accessibilityBusAddress());
        if (!WaitUntil([this] { return m_tree->responds(pid()); }))
            return QStringLiteral("the program's widgets are not on the accessibility bus");
    }
    return {};
}

// A prepare() error is returned as is, and launch() is not attempted.
QString KestrovaSession::start()
{
    const QString error = prepare();
    return error.isEmpty() ? launch() : error;
}

bool KestrovaSession::programRunning() const
{
    return m_program && m_program->state() == QProcess::Running;
}

qint64 KestrovaSession::pid() const
{
    return m_program ? m_program->processId() : 0;
}

// A program that is not running counts as ended. Otherwise the result is true only when it
// finishes within the guard. kill() works the same way but sends SIGKILL.
bool KestrovaSession::terminate()
{
    if (!programRunning())
        return true;
    m_program->terminate();
    return m_program->waitForFinished(kGuardMs);
}

bool KestrovaSession::kill()
{
    if (!programRunning())
        return true;
    m_program->kill();
    return m_program->waitForFinished(kGuardMs);
}

// Returns 0 when the program is not running or no window of its pid has a caption matching
// "Kestrova$".
qulonglong KestrovaSession::mainWindow() const
{
    if (!programRunning())
        return 0;
    // The frame's caption ends with the application's name; message boxes
    // may carry that caption too, so the largest such window is the frame.
    qulonglong best = 0;
    int bestArea = 0;
    for (qulonglong w : m_xdo.windowsOf(pid(), QStringLiteral("Kestrova$"))) {
        const QRect r = m_xdo.windowGeometry(w);
        // The strict comparison keeps the first window found when two have the same area.
        if (r.width() * r.height() > bestArea) {
            best = w;
            bestArea = r.width() * r.height();
        }
    }
    return best;
}

QRect KestrovaSession::mainWindowRect() const
{
    // Returns an empty QRect when there is no main window.
    const qulonglong w = mainWindow();
    return w ? m_xdo.windowGeometry(w) : QRect();
}

void KestrovaSession::focusMainWindow() const
{
    if (const qulonglong w = mainWindow())
        m_xdo.focus(w);
}

// Returns an empty list when accessibility is off or the program has stopped.
QList<AccessibleNode> KestrovaSession::widgets(int timeoutMs)
{
    if (!m_tree || !programRunning())
        return {};
    return m_tree->snapshot(pid(), timeoutMs);
}

AccessibleNode KestrovaSession::waitForWidget(const std::function<bool(const AccessibleNode &)> &match)
{
    AccessibleNode found;
    // Takes a full tree snapshot on every round. A node with an empty role means no match, and
    // that default node is what the caller gets on timeout.
    WaitUntil([&] {
        found = FindNode(widgets(), match);
        return !found.role.isEmpty();
    });
    return found;
}

AccessibleNode KestrovaSession::waitForShown(const QString &role, const QString &name)
{
    return waitForWidget([&](const AccessibleNode &n) { return n.shown() && n.role == role && n.name == name; });
}

// Clicks the centre of the node's extents. Nodes that are not shown are never clicked.
bool KestrovaSession::clickWidget(const AccessibleNode &node, int button)
{
    if (!node.shown())
        return false;
    return m_xdo.click(node.center(), button);
}

bool KestrovaSession::clickShown(const QString &role, const QString &name)
{
    return clickWidget(waitForShown(role, name));
}

bool KestrovaSession::responds(int timeoutMs)
{
    return m_tree && programRunning() && m_tree->responds(pid(), timeoutMs);
}

std::optional<QString> KestrovaSession::widgetText(const AccessibleNode &node)
{
    if (!m_tree)
        return std::nullopt;
    return m_tree->text(node);
}

// ctrl+a selects the field's current text so that typing replaces it. The method gives up at once
// when a click or a key fails, and after three attempts whose read-back never matched.
bool KestrovaSession::typeInto(const AccessibleNode &field, const QString &text)
{
    // Synthetic typing can lose a key on a busy machine: the field is read
    // back, and typed again when it does not hold the text.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!clickWidget(field) || !m_xdo.key(QStringLiteral("ctrl+a")) || !m_xdo.type(text))
            return false;
        if (AfterReadBacks([&] { return widgetText(field) == text; }))
            return true;
    }
    return false;
}

// The first combo box in the tree is taken as the address box, and its accessible name is treated
// as its text.
std::optional<QString> KestrovaSession::addressText()
{
    const QList<AccessibleNode> nodes = widgets();
    const AccessibleNode combo = FindNode(nodes, [](const AccessibleNode &n) { return n.role == QLatin1String("combo box"); });
    if (combo.role.isEmpty())
        return std::nullopt;
    return combo.name;
}

bool KestrovaSession::typeAddress(const QString &url)
{
    const AccessibleNode combo =
        waitForWidget([](const AccessibleNode &n) { return n.shown() && n.role == QLatin1String("combo box"); });
    if (combo.role.isEmpty())
        return false;
    // The click goes one third of the way across the box. For a box at x=100 that is 300 wide, it
    // lands at x=200, clear of the arrow button.
    focusMainWindow();
    // The editable part is on the left; the arrow button is on the right.
    const QPoint into(combo.extents.left() + combo.extents.width() / 3, combo.extents.center().y());
    // Synthetic typing can lose a key on a busy machine: the box is read
    // back before Enter, and typed again when it does not hold the address.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_xdo.click(into) || !m_xdo.key(QStringLiteral("ctrl+a")) || !m_xdo.type(url))
            return false;
        // Enter is pressed only after the box holds the whole address, so a partly typed address
        // is never loaded.
        if (AfterReadBacks([&] { return addressText() == url; }))
            return m_xdo.key(QStringLiteral("Return"));
    }
    return false;
}

bool KestrovaSession::waitForWindowNamed(const QString &name)
{
    // Matches the exact caption, so "Open" does not also match "Open File".
    return WaitUntil([&] { return !m_xdo.windowsOf(pid(), ExactNamePattern(name)).isEmpty(); });
}

bool KestrovaSession::answerWindow(const QString &name, const QString &keys)
{
    if (!waitForWindowNamed(name))
        return false;
    // A message box may share its caption with the main window's: the
    // smallest window of that name is the one that waits for an answer.
    qulonglong box = 0;
    int boxArea = 0;
    for (qulonglong w : m_xdo.windowsOf(pid(), ExactNamePattern(name))) {
        const QRect r = m_xdo.windowGeometry(w);
        // The first window is always taken, after which a strictly smaller area replaces it.
        if (!box || r.width() * r.height() < boxArea) {
            box = w;
            boxArea = r.width() * r.height();
        }
    }
    if (!box)
        return false;
    m_xdo.focus(box);
    // The keys go to the window that has the focus.
    const QString boxId = QString::number(box);
    // Waits for xdotool to report that the box has the focus. The result is not checked, and the
    // keys are sent either way.
    AfterReadBacks([&] { return m_xdo.run({QStringLiteral("getwindowfocus")}) == boxId; });
    return m_xdo.key(keys);
}

// Keeps the named, non-empty nodes deeper than depth 1 in the given window.
QStringList KestrovaSession::windowTexts(const QString &windowName)
{
    QStringList texts;
    for (const AccessibleNode &n : widgets())
        if (n.window == windowName && n.depth > 1 && !n.name.isEmpty())
            texts << n.name;
    return texts;
}

// Returns only "page" targets; other DevTools target types are dropped.
QList<DevToolsTarget> KestrovaSession::pages() const
{
    QList<DevToolsTarget> result;
    for (const DevToolsTarget &t : ListTargets(m_devToolsPort))
        if (t.type == QLatin1String("page"))
            result << t;
    return result;
}

// Connects to the first page whose URL matches. Returns nullptr when none appears before the wait
// ends or when opening the connection fails.
std::unique_ptr<DevToolsPage> KestrovaSession::waitForPage(const std::function<bool(const QString &)> &urlMatches)
{
    DevToolsTarget found;
    if (!WaitUntil([&] {
            for (const DevToolsTarget &t : pages())
                if (urlMatches(t.url)) {
                    found = t;
                    return true;
                }
            return false;
        }))
        return nullptr;
    auto page = std::make_unique<DevToolsPage>();
    if (!page->open(found))
        return nullptr;
    return page;
}

bool KestrovaSession::waitForScript(DevToolsPage &page, const QString &expression)
{
    // Evaluates the expression again on every round until its result converts to true.
    return WaitUntil([&] { return page.evaluate(expression).toBool(); });
}

// Writes one line per node, indented two spaces per depth level. For example, a checked push
// button "OK" at depth 1 becomes `  push button "OK" (10,20 80x30) checked`. Returns without
// writing when the file cannot be opened.
void KestrovaSession::saveWidgetTree(const QString &name)
{
    QFile file(m_artifacts + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const AccessibleNode &n : widgets()) {
        const QRect r = n.extents;
        file.write(QStringLiteral("%1%2 \"%3\" (%4,%5 %6x%7)%8\n")
                       .arg(QString(n.depth * 2, QLatin1Char(' ')), n.role, n.name)
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                       .arg(n.checked ? QStringLiteral(" checked") : QString())
                       .toUtf8());
    }
}

QImage KestrovaSession::grab() const
{
    return m_display.grab();
}

// Returns an empty string when there is no image or the save fails.
QString KestrovaSession::screenshot(const QString &name)
{
    const QString path = m_artifacts + QLatin1Char('/') + name + QStringLiteral(".png");
    QImage image = grab();
    if (image.isNull())
        return {};
    // Only the windows: the bare (black) screen around them is cut away.
    QRect used;
    // Grows a bounding rectangle over every pixel that is not pure black. For example, a single
    // window drawn at 100,50 with size 640x480 crops to exactly that rectangle. An all-black
    // screen is saved uncropped.
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) | qGreen(row[x]) | qBlue(row[x]))
                used |= QRect(x, y, 1, 1);
    }
    if (!used.isEmpty())
        image = image.copy(used);
    if (!image.save(path))
        return {};
    return path;
}

} // namespace kestrova::e2e
