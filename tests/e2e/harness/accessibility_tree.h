#pragma once
// Reads a program's widgets through the accessibility bus (AT-SPI over
// D-Bus), as a screen reader would: each widget's name (its text), role and
// position on the screen. The tests find buttons, boxes, menus and list rows
// by what they say, not by fixed coordinates.
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

namespace kestrova::e2e {

struct AccessibleNode {
    QString name;
    QString role;   // AT-SPI role name: "push button", "check box", "frame", "dialog", "table cell"...
    QRect extents;  // screen coordinates; empty when not shown
    int depth = 0;
    QString window; // name of the top-level window the node belongs to
    QString service;
    QString path;
    bool checked = false; // check boxes and checkable items

    QPoint center() const { return extents.center(); }
    bool shown() const { return extents.width() > 0 && extents.height() > 0; }
};

class AccessibilityTree {
public:
    explicit AccessibilityTree(QString busAddress);
    ~AccessibilityTree();
    AccessibilityTree(const AccessibilityTree &) = delete;
    AccessibilityTree &operator=(const AccessibilityTree &) = delete;

    // Every node of the process's application, depth first. Empty when the
    // process does not answer within the time-out (a blocked user-interface
    // thread answers nothing).
    QList<AccessibleNode> snapshot(qint64 pid, int timeoutMs = 5000);
    // The text an editable or text widget holds (AT-SPI Text); nothing when it has none.
    std::optional<QString> text(const AccessibleNode &node, int timeoutMs = 3000);
    // True when the process's application answers at all.
    bool responds(qint64 pid, int timeoutMs = 2000);

private:
    QString serviceOf(qint64 pid, int timeoutMs);
    void walk(const QString &service, const QString &path, int depth, const QString &window,
              QList<AccessibleNode> &out, int timeoutMs, bool &ok);

    QString m_address;
    QString m_connectionName;
    QString m_service;
    qint64 m_servicePid = 0;
};

// The first node that matches; an invalid node (empty role) when none does.
AccessibleNode FindNode(const QList<AccessibleNode> &nodes, const std::function<bool(const AccessibleNode &)> &match);
// A shown node by role and exact name.
AccessibleNode FindShown(const QList<AccessibleNode> &nodes, const QString &role, const QString &name);

} // namespace kestrova::e2e
