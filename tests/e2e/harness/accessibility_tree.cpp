/*
 * Reads another process's widget tree over an AT-SPI bus through a private, uniquely named D-Bus
 * connection. serviceOf finds the bus name whose owning process has the given pid and whose root
 * object answers, and caches it for that pid. snapshot then walks the tree depth first from the
 * root and records for each node its name, role, screen extents and top-level window name, plus
 * the checked state for checkable roles. Every bus call blocks for at most its time-out, so a
 * frozen program gives failed replies instead of a hang. A root that fails to answer empties the
 * whole snapshot.
 */
#include "accessibility_tree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

namespace kestrova::e2e {
namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kComponent = QStringLiteral("org.a11y.atspi.Component");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// Caps the nodes collected. Once 4000 are in the list, walk adds no more, so a huge tree comes
// back truncated rather than failed.
constexpr int kMaxNodes = 4000;
// AT-SPI state bits (the low word of the state set).
constexpr quint32 kStateChecked = 1u << 4;

// A blocking call. On a time-out or error, QDBus returns an error message instead of a reply.
QDBusMessage Call(QDBusConnection &bus, const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QList<QVariant> &args, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, timeoutMs);
}

// Treats both error replies and replies without arguments as failure, so callers may read
// arguments().at(0) whenever this is true.
bool Ok(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

} // namespace

// A UUID in the connection name keeps several trees in one test process from sharing, or
// disconnecting, each other's connection.
AccessibilityTree::AccessibilityTree(QString busAddress)
    : m_address(std::move(busAddress))
    , m_connectionName(QStringLiteral("e2e-a11y-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // A failed connect is not reported here; it shows up later as failed calls.
    QDBusConnection::connectToBus(m_address, m_connectionName);
}

AccessibilityTree::~AccessibilityTree()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

QString AccessibilityTree::serviceOf(qint64 pid, int timeoutMs)
{
    // The same pid with a cached service skips all bus traffic. A different pid searches again and
    // replaces the cache.
    if (m_servicePid == pid && !m_service.isEmpty())
        return m_service;
    QDBusConnection bus(m_connectionName);
    if (!bus.isConnected())
        return {};
    const QDBusMessage names = Call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"), {}, timeoutMs);
    if (!Ok(names))
        return {};
    for (const QString &name : names.arguments().at(0).toStringList()) {
        // Only unique connection names (those starting with ':') are checked; well-known names
        // would just repeat the same owners.
        if (!name.startsWith(QLatin1Char(':')))
            continue;
        const QDBusMessage owner =
            Call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {name}, timeoutMs);
        if (Ok(owner) && qint64(owner.arguments().at(0).toUInt()) == pid) {
            // The program's own connection is the one that serves the root object.
            const QDBusMessage role = Call(bus, name, kRootPath, kAccessible, QStringLiteral("GetRoleName"), {}, timeoutMs);
            // A process can own several connections, and only the one that serves the root object
            // is taken.
            if (!Ok(role))
                continue;
            m_service = name;
            m_servicePid = pid;
            return name;
        }
    }
    return {};
}

bool AccessibilityTree::responds(qint64 pid, int timeoutMs)
{
    const QString service = serviceOf(pid, timeoutMs);
    if (service.isEmpty())
        return false;
    QDBusConnection bus(m_connectionName);
    // Calls the root again on every use, even with a cached service, so a program that hangs after
    // being found reports false.
    return Ok(Call(bus, service, kRootPath, kAccessible, QStringLiteral("GetRoleName"), {}, timeoutMs));
}

std::optional<QString> AccessibilityTree::text(const AccessibleNode &node, int timeoutMs)
{
    QDBusConnection bus(m_connectionName);
    // Offsets 0 and -1 ask for the whole text.
    const QDBusMessage reply = Call(bus, node.service, node.path, QStringLiteral("org.a11y.atspi.Text"),
                                    QStringLiteral("GetText"), {0, -1}, timeoutMs);
    if (!Ok(reply))
        return std::nullopt;
    return reply.arguments().at(0).toString();
}

QList<AccessibleNode> AccessibilityTree::snapshot(qint64 pid, int timeoutMs)
{
    QList<AccessibleNode> nodes;
    const QString service = serviceOf(pid, timeoutMs);
    if (service.isEmpty())
        return nodes;
    bool ok = true;
    // One ok flag is shared by the whole recursion, so a failure at the root stops every level.
    walk(service, kRootPath, 0, QString(), nodes, timeoutMs, ok);
    if (!ok)
        nodes.clear();
    return nodes;
}

void AccessibilityTree::walk(const QString &service, const QString &path, int depth, const QString &window,
                             QList<AccessibleNode> &out, int timeoutMs, bool &ok)
{
    // Stops when the walk has failed or the node limit is reached.
    if (!ok || out.size() >= kMaxNodes)
        return;
    QDBusConnection bus(m_connectionName);
    AccessibleNode node;
    node.service = service;
    node.path = path;
    node.depth = depth;

    // Name is read through Properties.Get, which wraps the value in a variant; that is why it is
    // unpacked through QDBusVariant below.
    const QDBusMessage name = Call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")}, timeoutMs);
    const QDBusMessage role = Call(bus, service, path, kAccessible, QStringLiteral("GetRoleName"), {}, timeoutMs);
    // The role call serves as the liveness test: without a role the node is dropped, and so are
    // its children.
    if (!Ok(role)) {
        // The root must answer; a child that went away meanwhile is skipped.
        if (depth == 0)
            ok = false;
        return;
    }
    if (Ok(name))
        node.name = qvariant_cast<QDBusVariant>(name.arguments().at(0)).variant().toString();
    node.role = role.arguments().at(0).toString();
    // Depth-1 nodes, the children of the application root, are the top-level windows. Their name
    // is passed down to all their descendants, and the root itself keeps an empty window.
    node.window = depth == 1 ? node.name : window;

    const QDBusMessage extents =
        Call(bus, service, path, kComponent, QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))}, timeoutMs);
    if (Ok(extents)) {
        const QDBusArgument arg = qvariant_cast<QDBusArgument>(extents.arguments().at(0));
        int x = 0, y = 0, w = 0, h = 0;
        // The extents arrive as a structure of four ints: x, y, width and height.
        arg.beginStructure();
        arg >> x >> y >> w >> h;
        arg.endStructure();
        node.extents = QRect(x, y, w, h);
    }
    // Check boxes, checkable menu items, and the cells of lists and trees
    // that carry a check box of their own.
    if (node.role == QLatin1String("check box") || node.role.contains(QLatin1String("menu item"))
        || node.role.contains(QLatin1String("cell")) || node.role == QLatin1String("tree item")) {
        // The state set comes as an array of 32-bit words. The first word holds bits 0 to 31, so a
        // first word of 0x10 means checked.
        const QDBusMessage state = Call(bus, service, path, kAccessible, QStringLiteral("GetState"), {}, timeoutMs);
        if (Ok(state)) {
            QList<uint> words;
            const QDBusArgument arg = qvariant_cast<QDBusArgument>(state.arguments().at(0));
            arg >> words;
            node.checked = !words.isEmpty() && (words.first() & kStateChecked);
        }
    }
    out << node;

    // Children come as (bus name, object path) pairs.
    const QDBusMessage children = Call(bus, service, path, kAccessible, QStringLiteral("GetChildren"), {}, timeoutMs);
    if (!Ok(children))
        return;
    QList<std::pair<QString, QString>> refs;
    const QDBusArgument arg = qvariant_cast<QDBusArgument>(children.arguments().at(0));
    arg.beginArray();
    while (!arg.atEnd()) {
        QString childService;
        QDBusObjectPath childPath;
        arg.beginStructure();
        arg >> childService >> childPath;
        arg.endStructure();
        // All references are read out before recursing, so the argument is fully parsed before
        // more bus calls are made.
        refs.append({childService, childPath.path()});
    }
    arg.endArray();
    for (const auto &[childService, childPath] : refs)
        walk(childService.isEmpty() ? service : childService, childPath, depth + 1, node.window, out, timeoutMs, ok);
}

AccessibleNode FindNode(const QList<AccessibleNode> &nodes, const std::function<bool(const AccessibleNode &)> &match)
{
    for (const AccessibleNode &n : nodes)
        if (match(n))
            return n;
    // A default node, whose role is empty, stands for "not found".
    return {};
}

AccessibleNode FindShown(const QList<AccessibleNode> &nodes, const QString &role, const QString &name)
{
    // Needs a non-zero width and height as well as an exact role and name.
    return FindNode(nodes, [&](const AccessibleNode &n) { return n.shown() && n.role == role && n.name == name; });
}

} // namespace kestrova::e2e
