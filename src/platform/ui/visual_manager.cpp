/*
 * Defines the nine looks as a fixed table and applies one of them to the whole application.
 * ApplyVisualLook finds the entry by id and records it in g_current. In a widget application it
 * then installs a LookStyle (Fusion underneath) with the palette from paletteFor, and it always
 * emits lookChanged. g_office2007 tracks the last chosen Office 2007 colour style; both an unknown
 * id and any Current* query made before the first apply fall back to it. LookStyle holds a
 * reference into the table, which lives for the whole program.
 */
#include "platform/ui/visual_manager.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

namespace kestrova {
namespace {

enum class Family { Classic, OfficeXP, WinXP, Office2003, VS2005, Office2007 };

// One table row holds the command id, the display name, the drawing family, the furniture colours
// and three palette colours.
struct Look {
    int id;
    const char *name;
    Family family;
    LookColors colors;
    QColor window;    // dialog and frame background
    QColor highlight; // selection in lists and menus
    QColor highlightedText;
};

// Colours picked to resemble each theme: the classic grey, the XP and 2003
// blues and the four Office 2007 colour styles with their gold hover.
const Look kLooks[] = {
    {210, "Windows 2000", Family::Classic,
     {QColor(212, 208, 200), QColor(212, 208, 200), QColor(10, 36, 106), Qt::black, QColor(128, 128, 128),
      QColor(212, 208, 200), QColor(192, 188, 180), false},
     QColor(212, 208, 200), QColor(10, 36, 106), Qt::white},
    {211, "Office XP", Family::OfficeXP,
     {QColor(219, 216, 209), QColor(246, 245, 244), QColor(182, 189, 210), Qt::black, QColor(10, 36, 106),
      QColor(239, 237, 234), QColor(219, 216, 209), false},
     QColor(236, 233, 216), QColor(182, 189, 210), Qt::black},
    {212, "Windows XP", Family::WinXP,
     {QColor(236, 233, 216), QColor(255, 255, 255), QColor(49, 106, 197), Qt::black, QColor(0, 60, 116),
      QColor(246, 245, 238), QColor(225, 222, 205), true},
     QColor(236, 233, 216), QColor(49, 106, 197), Qt::white},
    {213, "Office 2003", Family::Office2003,
     {QColor(158, 190, 245), QColor(221, 236, 254), QColor(255, 213, 140), Qt::black, QColor(0, 45, 150),
      QColor(203, 225, 252), QColor(129, 169, 226), false},
     QColor(221, 236, 254), QColor(255, 213, 140), Qt::black},
    {214, "Visual Studio.NET 2005", Family::VS2005,
     {QColor(229, 229, 215), QColor(250, 250, 247), QColor(193, 210, 238), Qt::black, QColor(49, 106, 197),
      QColor(243, 243, 236), QColor(214, 214, 198), false},
     QColor(236, 233, 216), QColor(193, 210, 238), Qt::black},
    {215, "Office 2007 (Blue Style)", Family::Office2007,
     {QColor(191, 219, 255), QColor(227, 239, 255), QColor(255, 214, 121), QColor(21, 66, 139),
      QColor(141, 178, 227), QColor(213, 230, 252), QColor(194, 217, 241), true},
     QColor(214, 230, 252), QColor(255, 226, 150), Qt::black},
    {216, "Office 2007 (Black Style)", Family::Office2007,
     {QColor(83, 83, 83), QColor(150, 150, 150), QColor(255, 214, 121), Qt::white, QColor(60, 60, 60),
      QColor(200, 202, 205), QColor(120, 120, 120), true},
     QColor(200, 200, 200), QColor(255, 226, 150), Qt::black},
    {217, "Office 2007 (Silver Style)", Family::Office2007,
     {QColor(208, 212, 221), QColor(240, 241, 244), QColor(255, 214, 121), QColor(76, 83, 92),
      QColor(164, 170, 183), QColor(232, 234, 239), QColor(210, 214, 222), true},
     QColor(228, 230, 236), QColor(255, 226, 150), Qt::black},
    {218, "Office 2007 (Aqua Style)", Family::Office2007,
     {QColor(176, 213, 226), QColor(226, 240, 245), QColor(255, 214, 121), QColor(30, 72, 95),
      QColor(121, 168, 190), QColor(212, 234, 242), QColor(180, 214, 228), true},
     QColor(210, 230, 238), QColor(255, 226, 150), Qt::black},
};

const Look *g_current = nullptr;
// Starts at the blue 2007 entry. Only ApplyVisualLook moves it, and only to another 2007 style.
const Look *g_office2007 = &kLooks[5];

const Look *findLook(int id)
{
    for (const Look &l : kLooks)
        if (l.id == id)
            return &l;
    return nullptr;
}

QPalette paletteFor(const Look &look, const QPalette &base)
{
    // Roles not set here, such as Base and Text, keep their values from base.
    QPalette p = base;
    p.setColor(QPalette::Window, look.window);
    p.setColor(QPalette::Button, look.colors.frameLight);
    // lighter(110) makes the bevel highlight 10 percent brighter than the button face.
    p.setColor(QPalette::Light, look.colors.frameLight.lighter(110));
    p.setColor(QPalette::Midlight, look.colors.frameLight);
    p.setColor(QPalette::Mid, look.colors.border);
    // darker(130) divides the brightness by 1.3, so the classic border grey of 128 gives about 98.
    p.setColor(QPalette::Dark, look.colors.border.darker(130));
    p.setColor(QPalette::Highlight, look.highlight);
    p.setColor(QPalette::HighlightedText, look.highlightedText);
    // The black style's frame text is white, which would be hard to read on its light grey window
    // (200, 200, 200), so plain window text is black there.
    p.setColor(QPalette::WindowText, look.id == ID_VIEW_APPLOOK_OFF_2007_BLACK ? QColor(Qt::black) : look.colors.text);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    return p;
}

// The theme's own drawing of tool buttons, bars and the status bar; the rest
// is Fusion's.
class LookStyle : public QProxyStyle {
public:
    explicit LookStyle(const Look &look)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , m_look(look)
    {
        // For example, "kestrova-look-215" for the blue 2007 look.
        setObjectName(QStringLiteral("kestrova-look-%1").arg(look.id));
    }

    // Fusion's palette with the look's colours laid over it; ApplyVisualLook installs exactly this
    // palette.
    QPalette standardPalette() const override { return paletteFor(m_look, QProxyStyle::standardPalette()); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        case PE_PanelButtonTool:
            if (drawToolButtonPanel(option, painter))
                return;
            break;
        // Menu bars, tool bars and the status bar share one background, drawn here instead of by
        // Fusion.
        case PE_PanelMenuBar:
        case PE_PanelToolBar:
        case PE_PanelStatusBar:
            drawBarGradient(option->rect, painter);
            return;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    void drawBarGradient(const QRect &rect, QPainter *painter) const
    {
        // Classic is a flat fill. Every other family shades vertically from frameLight at the top
        // to frame at the bottom.
        if (m_look.family == Family::Classic) {
            painter->fillRect(rect, m_look.colors.frame);
            return;
        }
        QLinearGradient g(rect.topLeft(), rect.bottomLeft());
        g.setColorAt(0, m_look.colors.frameLight);
        g.setColorAt(1, m_look.colors.frame);
        painter->fillRect(rect, g);
    }

    // Hovered, pressed and checked tool buttons; false leaves a plain button to Fusion.
    bool drawToolButtonPanel(const QStyleOption *option, QPainter *painter) const
    {
        const bool enabled = option->state & State_Enabled;
        const bool hover = enabled && (option->state & State_MouseOver);
        // A checked button (State_On) counts as pressed, so a toggled button stays highlighted. A
        // disabled button is never treated as hovered or pressed.
        const bool down = enabled && (option->state & (State_Sunken | State_On));
        if (!hover && !down)
            return true; // flat until the pointer is over it
        // Taking one pixel off the right and bottom keeps the 1-pixel outline from drawRect inside
        // option->rect.
        const QRect r = option->rect.adjusted(0, 0, -1, -1);
        painter->save();
        // Antialiasing is on only for the rounded looks, whose curved corners need it; square
        // outlines stay sharp.
        painter->setRenderHint(QPainter::Antialiasing, m_look.colors.rounded);
        switch (m_look.family) {
        case Family::Classic:
            // Classic draws a raised bevel on hover and a sunken one when pressed.
            qDrawShadePanel(painter, option->rect, option->palette, down, 1);
            break;
        case Family::OfficeXP:
        case Family::VS2005:
            // A pressed button uses darker(115) of the accent; a hovered one uses the accent
            // itself.
            painter->fillRect(r, down ? m_look.colors.accent.darker(115) : m_look.colors.accent);
            painter->setPen(m_look.colors.border);
            painter->drawRect(r);
            break;
        case Family::WinXP: {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, down ? QColor(225, 222, 210) : Qt::white);
            g.setColorAt(1, down ? QColor(240, 239, 232) : m_look.colors.frame);
            QPainterPath path;
            // The half-pixel shift puts the antialiased stroke on pixel centres, and the 3-pixel
            // radius rounds the corners.
            path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0, 0), 3, 3);
            painter->fillPath(path, g);
            painter->setPen(m_look.colors.border);
            painter->drawPath(path);
            break;
        }
        case Family::Office2003: {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, down ? QColor(254, 145, 78) : QColor(255, 244, 204));
            g.setColorAt(1, down ? QColor(255, 211, 142) : QColor(255, 208, 145));
            painter->fillRect(r, g);
            // Office 2003 draws its outline in a fixed navy rather than the look's border colour.
            painter->setPen(QColor(0, 0, 128));
            painter->drawRect(r);
            break;
        }
        case Family::Office2007: {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, down ? QColor(248, 181, 106) : QColor(255, 252, 217));
            // Two stops 0.05 apart make a sharp step at mid-height, which splits the button into a
            // lighter top half and a stronger bottom half.
            g.setColorAt(0.45, down ? QColor(251, 140, 60) : QColor(255, 232, 167));
            g.setColorAt(0.5, down ? QColor(253, 173, 17) : QColor(255, 215, 103));
            g.setColorAt(1, down ? QColor(254, 236, 150) : QColor(255, 230, 158));
            QPainterPath path;
            path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, 0, 0), 3, 3);
            painter->fillPath(path, g);
            painter->setPen(down ? QColor(142, 129, 101) : QColor(219, 206, 153));
            painter->drawPath(path);
            break;
        }
        }
        // Matches the save above, undoing the antialiasing and pen changes before anything else
        // draws.
        painter->restore();
        return true;
    }

    const Look &m_look;
};

} // namespace

VisualLookNotifier *VisualLookNotifier::instance()
{
    // Created on the first call and never given a parent, so the same object serves every caller
    // for the rest of the process.
    static VisualLookNotifier *notifier = new VisualLookNotifier;
    return notifier;
}

int ApplyVisualLook(int id)
{
    const Look *look = findLook(id);
    // For example, after ApplyVisualLook(216), a call to ApplyVisualLook(999) shows and returns
    // 216. A later ApplyVisualLook(212) leaves that choice alone, since only 2007 ids move
    // g_office2007.
    if (!look)
        look = g_office2007; // the 2007 manager with the colour style it has
    else if (look->family == Family::Office2007)
        g_office2007 = look;
    g_current = look;

    // Only a widget application gets a style. In a core-only application, or with no application
    // at all, the globals still change and the signal still fires.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        auto *style = new LookStyle(*look);
        QApplication::setStyle(style); // the application owns it and deletes the previous one
        QApplication::setPalette(style->standardPalette());
        // Redraw every window with its frame and children at once.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->update();
    }
    // Emitted even when the id has not changed, so listeners repaint with CurrentLookColors()
    // after every call.
    emit VisualLookNotifier::instance()->lookChanged(look->id);
    return look->id;
}

const LookColors &CurrentLookColors()
{
    // Before the first ApplyVisualLook, these functions report the blue 2007 look.
    return (g_current ? g_current : g_office2007)->colors;
}

int CurrentLookId()
{
    return (g_current ? g_current : g_office2007)->id;
}

QString CurrentLookName()
{
    return QString::fromLatin1((g_current ? g_current : g_office2007)->name);
}

} // namespace kestrova
