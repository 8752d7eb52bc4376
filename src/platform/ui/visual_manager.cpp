#include "platform/ui/visual_manager.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace kestrova {
namespace {

struct Look {
    int id;
    const char *name;
    LookColors colors;
    QColor window; // dialog and frame background
};

const Look kLooks[] = {
    {210, "Windows 2000", {QColor(212, 208, 200), QColor(224, 222, 216), QColor(10, 36, 106), Qt::black}, QColor(212, 208, 200)},
    {211, "Office XP", {QColor(219, 216, 209), QColor(246, 246, 246), QColor(182, 189, 210), Qt::black}, QColor(236, 233, 216)},
    {212, "Windows XP", {QColor(236, 233, 216), QColor(255, 255, 255), QColor(49, 106, 197), Qt::black}, QColor(236, 233, 216)},
    {213, "Office 2003", {QColor(158, 190, 245), QColor(221, 236, 254), QColor(255, 213, 140), Qt::black}, QColor(221, 236, 254)},
    {214, "Visual Studio.NET 2005", {QColor(229, 229, 215), QColor(250, 250, 247), QColor(193, 210, 238), Qt::black}, QColor(236, 233, 216)},
    {215, "Office 2007 (Blue Style)", {QColor(191, 219, 255), QColor(227, 239, 255), QColor(255, 214, 121), QColor(21, 66, 139)}, QColor(214, 230, 252)},
    {216, "Office 2007 (Black Style)", {QColor(83, 83, 83), QColor(150, 150, 150), QColor(255, 214, 121), Qt::white}, QColor(200, 200, 200)},
    {217, "Office 2007 (Silver Style)", {QColor(208, 212, 221), QColor(240, 241, 244), QColor(255, 214, 121), QColor(76, 83, 92)}, QColor(228, 230, 236)},
    {218, "Office 2007 (Aqua Style)", {QColor(176, 213, 226), QColor(226, 240, 245), QColor(255, 214, 121), QColor(30, 72, 95)}, QColor(210, 230, 238)},
};

const Look *g_current = nullptr;
const Look *g_office2007 = &kLooks[5];

const Look *findLook(int id)
{
    for (const Look &l : kLooks)
        if (l.id == id)
            return &l;
    return nullptr;
}

} // namespace

int ApplyVisualLook(int id)
{
    const Look *look = findLook(id);
    if (!look)
        look = g_office2007; // the 2007 manager with the style it has
    else if (look->id >= ID_VIEW_APPLOOK_OFF_2007_BLUE)
        g_office2007 = look;
    g_current = look;

    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return look->id;
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, look->window);
    p.setColor(QPalette::Button, look->colors.frameLight);
    p.setColor(QPalette::Highlight, look->colors.accent.darker(look->id >= 215 ? 130 : 100));
    p.setColor(QPalette::HighlightedText, look->id >= 215 ? QColor(Qt::black) : QColor(Qt::white));
    QApplication::setPalette(p);
    // Redraw every window with its frame and children at once.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        w->update();
        for (QWidget *child : w->findChildren<QWidget *>())
            child->update();
    }
    return look->id;
}

const LookColors &CurrentLookColors()
{
    return (g_current ? g_current : g_office2007)->colors;
}

QString CurrentLookName()
{
    return QString::fromLatin1((g_current ? g_current : g_office2007)->name);
}

} // namespace kestrova
