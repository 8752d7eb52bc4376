#include "platform/ui/window_registry.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>

namespace kestrova {
namespace {

std::map<int, QPointer<QWidget>> &entries()
{
    static std::map<int, QPointer<QWidget>> e;
    return e;
}

// Handles of different processes should not collide: a handle kept in the
// settings by one instance must not name a window of another.
int nextHandle()
{
    static int counter = 0;
    static const int base = int((QCoreApplication::applicationPid() % 60000) + 1) << 15;
    counter = (counter + 1) & 0x7fff;
    return base | counter;
}

} // namespace

int WindowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant existing = widget->property("kestrovaWindowHandle");
    if (existing.isValid())
        return existing.toInt();
    int handle = nextHandle();
    while (entries().count(handle) && entries()[handle])
        handle = nextHandle();
    entries()[handle] = widget;
    widget->setProperty("kestrovaWindowHandle", handle);
    QObject::connect(widget, &QObject::destroyed, [handle] { entries().erase(handle); });
    return handle;
}

QWidget *WindowFromHandle(int handle)
{
    const auto it = entries().find(handle);
    return it == entries().end() ? nullptr : it->second.data();
}

} // namespace kestrova
