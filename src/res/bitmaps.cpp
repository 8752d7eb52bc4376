/*
 * Draws the program's toolbar and menu pictures in code instead of loading image files. Each
 * resource id in the `strips` table names a cell size and an ordered list of glyphs. LoadBitmap
 * paints those glyphs side by side into one transparent strip, scaling each from its 32x32 design
 * grid to the cell, and caches the result by id. BitmapImageSize and BitmapImageCount answer from
 * the same table, so a strip's index N is always the Nth glyph listed for it.
 */
#include "res/bitmaps.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <vector>

namespace kestrova::res {
namespace {

// Every picture is drawn in a 32x32 design grid and scaled to its strip's size.
enum class Glyph {
    // Strips list glyphs by name, so reordering these values changes no picture.
    Blank, Back, Forward, Refresh, NewTab, Update, DenyToggle, DenyList, SharedList, Favorites, RecomBest,
    Globe, Trash, PersonAdd, Clipboard, NewDoc, Open, Save, SaveAs, Print, QuickPrint, Preview, Close,
    PrintSetup, Exit, Info, Logo, Panel, Eye, Actions, Cut, Copy, Paste, Undo, Find, Help, Mail, Home,
    Stop, Zoom, Options, Tv, News, Star, Folder, Window, Page, Lock,
};

// The dark stroke shared by pages, tabs, boxes and other line drawings, so they look alike.
const QColor kOutline(60, 70, 90);

// The disc spans 3..29, centred at (16,16). The gradient's centre is set above and left of that
// for a highlight.
void discArrow(QPainter &p, bool left, QColor base)
{
    QRadialGradient g(QPointF(12, 10), 20);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(150), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QPolygonF arrow;
    // Points left, with its tip at (8,16) and its shaft reaching x 24.
    arrow << QPointF(8, 16) << QPointF(16, 8) << QPointF(16, 13) << QPointF(24, 13) << QPointF(24, 19)
          << QPointF(16, 19) << QPointF(16, 24);
    // Mirroring about x 16 (x becomes 32 - x) gives the right-pointing arrow, with its tip at
    // (24,16).
    if (!left)
        for (QPointF &pt : arrow)
            pt.setX(32 - pt.x());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

// A sheet whose top-right corner is folded in. Pen and brush are set here, so callers need not set
// them first.
void page(QPainter &p, const QRectF &r, QColor fill = Qt::white)
{
    QPainterPath path;
    // The fold is 30% of the width; a 20-wide page gets a 6-unit fold.
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(fill);
    p.drawPath(path);
    // These two lines draw the crease, the edges of the folded corner inside the cut-off outline.
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Text lines `step` units apart, 4 by default. The pen is set here and stays set after the call.
void lines(QPainter &p, qreal x, qreal y, qreal w, int count, qreal step = 4)
{
    p.setPen(QPen(QColor(120, 140, 170), 1.5));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + i * step), QPointF(x + w, y + i * step));
}

// The brush is cleared so the circle stays a ring over whatever lies beneath.
void ban(QPainter &p, const QRectF &r)
{
    p.setBrush(Qt::NoBrush);
    // The stroke scales with the ring: a 15-wide ring gets a pen about 2.1 wide.
    p.setPen(QPen(QColor(210, 30, 30), r.width() / 7));
    p.drawEllipse(r);
    // Only one diagonal, top-left to bottom-right, reaching 35% of the width from the centre.
    const qreal d = r.width() * 0.35;
    p.drawLine(r.center() + QPointF(-d, -d), r.center() + QPointF(d, d));
}

void person(QPainter &p, const QPointF &at, qreal scale, QColor color)
{
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(color);
    // `at` is the top centre of the head, which is 8*scale across.
    p.drawEllipse(QRectF(at.x() - 4 * scale, at.y(), 8 * scale, 8 * scale));
    QPainterPath body;
    // The body starts one unit (times scale) below the head. At scale 1.1 and y 3, the head spans
    // 3 to 11.8 and the body 12.9 to 23.9.
    body.addRoundedRect(QRectF(at.x() - 7 * scale, at.y() + 9 * scale, 14 * scale, 10 * scale), 5 * scale, 5 * scale);
    p.drawPath(body);
}

void plus(QPainter &p, const QPointF &c, qreal r, QColor color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
    // Flat caps make each arm end exactly at 0.55 r from the centre, inside the disc.
    p.setPen(QPen(Qt::white, r * 0.45, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c + QPointF(-r * 0.55, 0), c + QPointF(r * 0.55, 0));
    p.drawLine(c + QPointF(0, -r * 0.55), c + QPointF(0, r * 0.55));
}

void star(QPainter &p, const QPointF &c, qreal r, QColor color)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        // Points alternate between the outer radius and 45% of it, giving five points.
        const qreal radius = (i % 2 == 0) ? r : r * 0.45;
        // Starts at -90 degrees, straight up, and steps 36 degrees, so one point always faces up.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        poly << c + QPointF(radius * std::cos(a), radius * std::sin(a));
    }
    p.setPen(QPen(color.darker(150), 1.2));
    p.setBrush(color);
    p.drawPolygon(poly);
}

void folder(QPainter &p, const QRectF &r, QColor color = QColor(240, 200, 90))
{
    QPainterPath path;
    // The body's top edge sits 4 units below r.top(). The tab rises from 35% to 45% of the width
    // up to the full top, then runs to the right edge.
    path.moveTo(r.left(), r.top() + 4);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + 4);
    path.lineTo(r.left() + r.width() * 0.45, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    // A vertical gradient, lighter at the top, shared by every folder colour.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, color.lighter(125));
    g.setColorAt(1, color);
    p.setPen(QPen(color.darker(170), 1.5));
    p.setBrush(g);
    p.drawPath(path);
}

void printer(QPainter &p)
{
    // The paper going in is drawn first, so the body drawn next covers its lower part.
    page(p, QRectF(9, 3, 14, 12));
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 13, 26, 11), 2, 2);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(170, 180, 195));
    p.drawPath(body);
    // The paper coming out is drawn after the body, so it lies in front of it.
    page(p, QRectF(8, 20, 16, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QPointF(25, 17), 1.5, 1.5);
}

void floppy(QPainter &p)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setPen(QPen(QColor(20, 40, 100), 1.5));
    p.setBrush(QColor(50, 90, 180));
    p.drawPath(body);
    p.setBrush(Qt::white);
    // The shutter at the top and the label at the bottom use the pen left from the body's outline.
    p.drawRect(QRectF(9, 5, 14, 9));
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(10, 19, 12, 9));
}

void globe(QPainter &p, const QRectF &r)
{
    // The highlight centre is moved up and left by a fifth of the size. The radius of 0.7 of the
    // width reaches past the far edge.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.7);
    g.setColorAt(0, QColor(170, 215, 255));
    g.setColorAt(1, QColor(30, 110, 200));
    p.setPen(QPen(QColor(20, 70, 140), 1.5));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    // One meridian, 0.4 of the width, and the equator, both in half-transparent white over the
    // sphere.
    p.drawEllipse(QRectF(r.center().x() - r.width() / 5, r.top(), r.width() * 0.4, r.height()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void gear(QPainter &p, const QPointF &c, qreal r)
{
    p.setPen(QPen(QColor(90, 90, 90), r * 0.5, Qt::SolidLine, Qt::RoundCap));
    // Eight round-capped spokes, 45 degrees apart, reach 1.25 r. The disc drawn next covers their
    // inner parts, leaving only the teeth.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(c, c + QPointF(r * 1.25 * std::cos(a), r * 1.25 * std::sin(a)));
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(160, 160, 160));
    // The grey disc, then a white hub of 0.4 r, drawn over the spokes' roots.
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.4, r * 0.4);
}

// Two diagonals from -r to r. The round caps reach about a quarter of r past that square.
void redCross(QPainter &p, const QPointF &c, qreal r)
{
    p.setPen(QPen(QColor(200, 30, 30), r * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// Draws one glyph in the 32x32 grid; LoadBitmap supplies the translation and scale. Some cases
// reuse other glyphs by calling draw again, one level deep.
void draw(QPainter &p, Glyph glyph)
{
    switch (glyph) {
    // Draws nothing, leaving the cell transparent.
    case Glyph::Blank:
        break;
    case Glyph::Back:
        discArrow(p, true, QColor(40, 150, 60));
        break;
    case Glyph::Forward:
        discArrow(p, false, QColor(40, 150, 60));
        break;
    case Glyph::Refresh: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 120, 200), 4, Qt::SolidLine, Qt::FlatCap));
        // Qt takes arc angles in sixteenths of a degree: a start at 60 degrees and a 290-degree
        // span leave a 70-degree gap at the upper right.
        p.drawArc(QRectF(6, 6, 20, 20), 60 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 120, 200));
        // The arrowhead fills part of the arc's gap, at the upper right.
        p.drawPolygon(QPolygonF() << QPointF(19, 2) << QPointF(27, 9) << QPointF(17, 12));
        break;
    }
    case Glyph::NewTab: {
        QPainterPath tab;
        tab.moveTo(2, 26);
        tab.lineTo(6, 8);
        tab.lineTo(20, 8);
        tab.lineTo(24, 26);
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(215, 230, 250));
        p.drawPath(tab);
        // The baseline runs the full width under the tab, which is an open path whose brush still
        // fills it.
        p.drawLine(QPointF(0, 26), QPointF(32, 26));
        // The plus is drawn last, so it overlaps the tab's upper right.
        plus(p, QPointF(24, 10), 7, QColor(40, 160, 60));
        break;
    }
    case Glyph::Update: {
        QRadialGradient g(QPointF(12, 10), 20);
        g.setColorAt(0, QColor(120, 190, 255));
        g.setColorAt(1, QColor(20, 90, 190));
        p.setPen(QPen(QColor(10, 60, 140), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // An upward arrow: the head spans 8..24 and the shaft 13..19, ending at y 25.
        p.drawPolygon(QPolygonF() << QPointF(16, 7) << QPointF(24, 16) << QPointF(19, 16) << QPointF(19, 25)
                                  << QPointF(13, 25) << QPointF(13, 16) << QPointF(8, 16));
        break;
    }
    case Glyph::DenyToggle:
        person(p, QPointF(13, 3), 1.1, QColor(110, 140, 200));
        // The ban ring covers the lower right of the person drawn just before it.
        ban(p, QRectF(15, 15, 15, 15));
        break;
    case Glyph::DenyList:
        page(p, QRectF(4, 2, 20, 27));
        lines(p, 8, 10, 11, 4);
        ban(p, QRectF(16, 16, 14, 14));
        break;
    case Glyph::SharedList:
        globe(p, QRectF(2, 2, 22, 22));
        page(p, QRectF(16, 12, 14, 18));
        lines(p, 19, 19, 7, 3);
        break;
    case Glyph::Favorites:
        folder(p, QRectF(2, 8, 26, 20));
        star(p, QPointF(21, 11), 9, QColor(255, 200, 30));
        break;
    case Glyph::RecomBest: {
        p.setPen(QPen(QColor(200, 40, 40), 1));
        p.setBrush(QColor(220, 60, 60));
        // The two ribbons are drawn first, so the medallion drawn next hides their tops at
        // (16,20).
        p.drawPolygon(QPolygonF() << QPointF(9, 18) << QPointF(5, 30) << QPointF(11, 27) << QPointF(14, 31)
                                  << QPointF(16, 20));
        p.drawPolygon(QPolygonF() << QPointF(23, 18) << QPointF(27, 30) << QPointF(21, 27) << QPointF(18, 31)
                                  << QPointF(16, 20));
        QRadialGradient g(QPointF(13, 9), 14);
        g.setColorAt(0, QColor(255, 240, 150));
        g.setColorAt(1, QColor(225, 160, 20));
        p.setPen(QPen(QColor(170, 110, 10), 1.5));
        p.setBrush(g);
        // The gold medallion, with a pale star on it.
        p.drawEllipse(QRectF(5, 2, 22, 22));
        star(p, QPointF(16, 13), 7, QColor(255, 250, 220));
        break;
    }
    case Glyph::Globe:
        globe(p, QRectF(3, 3, 26, 26));
        break;
    case Glyph::Trash: {
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(190, 195, 205));
        p.drawRect(QRectF(6, 9, 20, 20));
        p.drawRect(QRectF(4, 5, 24, 4));
        p.drawRect(QRectF(12, 2, 8, 3));
        p.setPen(QPen(QColor(110, 115, 125), 1.5));
        // Three vertical grooves on the can's body.
        for (int x : {11, 16, 21})
            p.drawLine(QPointF(x, 13), QPointF(x, 26));
        break;
    }
    case Glyph::PersonAdd:
        person(p, QPointF(12, 3), 1.1, QColor(110, 140, 200));
        plus(p, QPointF(24, 22), 7, QColor(40, 160, 60));
        break;
    case Glyph::Clipboard: {
        QPainterPath board;
        board.addRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
        p.setPen(QPen(QColor(110, 70, 30), 1.5));
        p.setBrush(QColor(190, 140, 80));
        p.drawPath(board);
        page(p, QRectF(8, 8, 16, 19));
        lines(p, 11, 14, 10, 3);
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(QColor(170, 175, 185));
        // The clip is drawn last, so it overlaps both the board's and the page's top edges.
        p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
        break;
    }
    case Glyph::NewDoc:
        page(p, QRectF(5, 3, 20, 26));
        star(p, QPointF(23, 9), 7, QColor(255, 210, 40));
        break;
    case Glyph::Open:
        folder(p, QRectF(2, 7, 28, 21));
        break;
    case Glyph::Save:
        floppy(p);
        break;
    case Glyph::SaveAs:
        floppy(p);
        p.setPen(QPen(QColor(230, 160, 30), 4, Qt::SolidLine, Qt::FlatCap));
        // A thick orange stroke across the disk's lower right, the mark that tells Save As from
        // Save.
        p.drawLine(QPointF(14, 29), QPointF(29, 14));
        break;
    case Glyph::Print:
        printer(p);
        break;
    case Glyph::QuickPrint:
        printer(p);
        p.setPen(QPen(QColor(160, 110, 0), 1));
        p.setBrush(QColor(255, 210, 40));
        // The lightning bolt is drawn over the printer's top right, reaching the top edge at y 0.
        p.drawPolygon(QPolygonF() << QPointF(24, 0) << QPointF(17, 11) << QPointF(22, 11) << QPointF(19, 20)
                                  << QPointF(29, 7) << QPointF(24, 7) << QPointF(28, 0));
        break;
    case Glyph::Preview:
        page(p, QRectF(3, 2, 20, 26));
        lines(p, 7, 9, 11, 3);
        p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        // The handle comes first, so the lens drawn next covers its inner end.
        p.drawLine(QPointF(24, 24), QPointF(29, 29));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.setBrush(QColor(200, 230, 255, 200));
        // The lens fill is partly transparent, so the page's lines show through it.
        p.drawEllipse(QRectF(12, 12, 13, 13));
        break;
    case Glyph::Close:
        page(p, QRectF(4, 2, 20, 26));
        redCross(p, QPointF(22, 22), 5);
        break;
    case Glyph::PrintSetup:
        printer(p);
        gear(p, QPointF(24, 8), 4.5);
        break;
    case Glyph::Exit: {
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(160, 110, 70));
        p.drawRect(QRectF(6, 3, 16, 26));
        p.setBrush(QColor(240, 200, 80));
        p.drawEllipse(QPointF(18, 17), 1.5, 1.5);
        redCross(p, QPointF(25, 24), 5);
        break;
    }
    case Glyph::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 100, 190));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        // Flat caps keep the stem at exactly 13.5..25.
        p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(16, 13.5), QPointF(16, 25));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        // A point drawn with a 4-wide round-capped pen is a dot 4 across.
        p.drawPoint(QPointF(16, 8.5));
        break;
    case Glyph::Logo: {
        // A kestrel's head in profile over the letter K.
        QRadialGradient g(QPointF(12, 10), 22);
        g.setColorAt(0, QColor(255, 190, 110));
        g.setColorAt(1, QColor(190, 90, 30));
        p.setPen(QPen(QColor(120, 50, 10), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        // The white strokes form a K: the upright at x 11, and two arms meeting at (12,16).
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(11, 8), QPointF(11, 24));
        p.drawPolyline(QPolygonF() << QPointF(22, 8) << QPointF(12, 16) << QPointF(22, 24));
        break;
    }
    case Glyph::Panel:
        p.setPen(QPen(QColor(60, 90, 150), 1.5));
        p.setBrush(QColor(200, 220, 250));
        p.drawRoundedRect(QRectF(3, 5, 26, 22), 3, 3);
        p.setBrush(QColor(90, 130, 200));
        // A darker band along the bottom, with two text lines above it drawn 5 apart.
        p.drawRect(QRectF(3, 21, 26, 6));
        lines(p, 7, 10, 18, 2, 5);
        break;
    case Glyph::Eye: {
        QPainterPath eye;
        eye.moveTo(2, 16);
        // Two quadratic curves through control points above and below meet at (2,16) and (30,16),
        // forming an almond shape.
        eye.quadTo(16, 2, 30, 16);
        eye.quadTo(16, 30, 2, 16);
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(Qt::white);
        p.drawPath(eye);
        p.setBrush(QColor(60, 120, 200));
        p.drawEllipse(QPointF(16, 16), 6, 6);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
        break;
    }
    case Glyph::Actions:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 150, 60));
        // The upper arrow points left and the lower one right. Their shafts overlap between x 12
        // and 20.
        p.drawPolygon(QPolygonF() << QPointF(2, 11) << QPointF(11, 3) << QPointF(11, 8) << QPointF(20, 8)
                                  << QPointF(20, 14) << QPointF(11, 14) << QPointF(11, 19));
        p.drawPolygon(QPolygonF() << QPointF(30, 21) << QPointF(21, 13) << QPointF(21, 18) << QPointF(12, 18)
                                  << QPointF(12, 24) << QPointF(21, 24) << QPointF(21, 29));
        break;
    case Glyph::Cut:
        p.setPen(QPen(QColor(80, 80, 90), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 20, 9, 9));
        p.drawEllipse(QRectF(19, 20, 9, 9));
        // The blades cross between the handles; each line runs from one ring to the far top
        // corner.
        p.drawLine(QPointF(11, 21), QPointF(22, 3));
        p.drawLine(QPointF(21, 21), QPointF(10, 3));
        break;
    case Glyph::Copy:
        page(p, QRectF(3, 2, 16, 21));
        page(p, QRectF(12, 9, 16, 21));
        break;
    case Glyph::Paste:
        // Paste shares the clipboard picture.
        draw(p, Glyph::Clipboard);
        break;
    case Glyph::Undo:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 90, 180), 4, Qt::SolidLine, Qt::FlatCap));
        // A negative span draws clockwise: from 90 degrees through 200 degrees, ending below the
        // left side.
        p.drawArc(QRectF(8, 8, 20, 18), 90 * 16, -200 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 180));
        p.drawPolygon(QPolygonF() << QPointF(3, 10) << QPointF(13, 3) << QPointF(13, 16));
        break;
    case Glyph::Find:
        p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        p.setPen(QPen(QColor(60, 60, 60), 2.5));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(4, 4, 18, 18));
        break;
    case Glyph::Help:
        // Help shares the information picture.
        draw(p, Glyph::Info);
        break;
    case Glyph::Mail:
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(250, 245, 220));
        p.drawRect(QRectF(3, 8, 26, 17));
        p.drawPolyline(QPolygonF() << QPointF(3, 8) << QPointF(16, 18) << QPointF(29, 8));
        break;
    case Glyph::Home:
        p.setPen(QPen(QColor(120, 40, 20), 1.5));
        p.setBrush(QColor(210, 70, 40));
        p.drawPolygon(QPolygonF() << QPointF(2, 16) << QPointF(16, 3) << QPointF(30, 16));
        p.setBrush(QColor(245, 235, 210));
        p.drawRect(QRectF(7, 16, 18, 13));
        p.setBrush(QColor(120, 80, 50));
        p.drawRect(QRectF(13, 20, 6, 9));
        break;
    case Glyph::Stop:
        p.setPen(QPen(QColor(140, 10, 10), 1.5));
        p.setBrush(QColor(215, 40, 40));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(11, 21), QPointF(21, 11));
        break;
    case Glyph::Zoom:
        // The magnifier with a green plus inside its lens, at (13,13).
        draw(p, Glyph::Find);
        p.setPen(QPen(QColor(40, 130, 40), 2.5));
        p.drawLine(QPointF(9, 13), QPointF(17, 13));
        p.drawLine(QPointF(13, 9), QPointF(13, 17));
        break;
    case Glyph::Options:
        gear(p, QPointF(16, 16), 8);
        break;
    case Glyph::Tv:
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(QRectF(3, 6, 26, 19), 3, 3);
        p.setBrush(QColor(120, 190, 250));
        p.drawRect(QRectF(6, 9, 20, 13));
        p.drawLine(QPointF(12, 29), QPointF(20, 29));
        break;
    case Glyph::News:
        page(p, QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(6, 7, 12, 6));
        lines(p, 6, 17, 18, 3);
        break;
    case Glyph::Star:
        star(p, QPointF(16, 17), 14, QColor(255, 200, 30));
        break;
    case Glyph::Folder:
        folder(p, QRectF(2, 6, 28, 22));
        break;
    case Glyph::Window:
        p.setPen(QPen(kOutline, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 5, 26, 22));
        p.setBrush(QColor(60, 110, 200));
        p.drawRect(QRectF(3, 5, 26, 6));
        break;
    case Glyph::Page:
        page(p, QRectF(5, 3, 22, 26));
        lines(p, 9, 12, 13, 4);
        break;
    case Glyph::Lock:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(120, 120, 130), 3));
        // The shackle is the upper half of an ellipse. The two short lines extend its legs down
        // into the body.
        p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
        p.drawLine(QPointF(9, 11), QPointF(9, 15));
        p.drawLine(QPointF(23, 11), QPointF(23, 15));
        p.setPen(QPen(QColor(150, 110, 10), 1.5));
        p.setBrush(QColor(235, 190, 50));
        p.drawRoundedRect(QRectF(6, 14, 20, 15), 2, 2);
        break;
    }
}

// One strip: the size of each cell and, in order, the glyph drawn into each cell.
struct Strip {
    QSize size;
    std::vector<Glyph> glyphs;
};

// The pictures of each strip, by index. Indices the furniture uses are noted;
// the others hold the usual document and editing pictures.
const QHash<int, Strip> &strips()
{
    using G = Glyph;
    // Built once on first use. Each cell's index is its position in the list, which is what the
    // index notes above refer to.
    static const QHash<int, Strip> table = {
        // Home, small: 0 the large buttons' small picture, 2 sites, 3 delete all, 11 add code, 12 clipboard,
        // 14 stop.
        {IDB_HOME_SMALL,
         {QSize(16, 16),
          {G::Page, G::Back, G::Globe, G::Trash, G::Refresh, G::NewTab, G::Update, G::DenyToggle, G::DenyList,
           G::SharedList, G::Favorites, G::PersonAdd, G::Clipboard, G::Eye, G::Stop}}},
        // Panel icons: 0 generic panel (deny list, favorites, about), 7 view, 27 actions.
        {IDB_PANEL_ICONS,
         {QSize(16, 16),
          {G::Panel, G::NewDoc, G::Open, G::Save, G::Cut, G::Copy, G::Paste, G::Eye, G::Print, G::Find,
           G::Undo, G::Help, G::Mail, G::Home, G::Stop, G::Zoom, G::Options, G::Tv, G::News, G::Star, G::Folder,
           G::Window, G::Page, G::Lock, G::Globe, G::Refresh, G::Trash, G::Actions}}},
        // Application menu, large: 0 new, 1 open, 2 save, 3 save as, 6 print, 7 quick print, 8 preview,
        // 9 close, 11 print setup.
        {IDB_MAIN_LARGE,
         {QSize(32, 32),
          {G::NewDoc, G::Open, G::Save, G::SaveAs, G::Mail, G::Page, G::Print, G::QuickPrint, G::Preview, G::Close,
           G::Options, G::PrintSetup, G::Help, G::Exit}}},
        // Application menu, small: the same, and 15 exit.
        {IDB_MAIN_SMALL,
         {QSize(16, 16),
          {G::NewDoc, G::Open, G::Save, G::SaveAs, G::Mail, G::Page, G::Print, G::QuickPrint, G::Preview, G::Close,
           G::Options, G::PrintSetup, G::Help, G::Window, G::Lock, G::Exit}}},
        {IDB_CAPTION_INFO, {QSize(20, 20), {G::Info}}},
        {IDB_MAIN_BUTTON, {QSize(32, 32), {G::Logo}}},
        // Home, large: 0 recommended best, 2 back, 3 forward, 4 refresh, 5 new tab, 6 latest version,
        // 7 deny toggle, 8 deny list, 9 shared lists, 10 favorites, 11 stop.
        {IDB_HOME_LARGE,
         {QSize(32, 32),
          {G::RecomBest, G::Home, G::Back, G::Forward, G::Refresh, G::NewTab, G::Update, G::DenyToggle, G::DenyList,
           G::SharedList, G::Favorites, G::Stop}}},
    };
    return table;
}

} // namespace

QPixmap LoadBitmap(int id)
{
    static QHash<int, QPixmap> cache;
    // Cached strips are returned as they are; each id is painted at most once per run.
    if (const auto found = cache.constFind(id); found != cache.constEnd())
        return *found;
    const auto it = strips().constFind(id);
    // An unknown id gives a null pixmap and is not cached.
    if (it == strips().constEnd())
        return {};
    const Strip &strip = *it;
    // One row of cells: IDB_HOME_SMALL's 15 cells of 16 pixels make a 240x16 strip.
    QPixmap pixmap(strip.size.width() * int(strip.glyphs.size()), strip.size.height());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < strip.glyphs.size(); ++i) {
        // Saving and restoring resets the transform, so each cell starts from the strip's origin
        // and not from the previous cell's.
        p.save();
        p.translate(qreal(i) * strip.size.width(), 0);
        // The 32-unit grid scales to the cell: 0.5 for 16-pixel cells, 0.625 for 20-pixel cells, 1
        // for 32-pixel cells.
        p.scale(strip.size.width() / 32.0, strip.size.height() / 32.0);
        draw(p, strip.glyphs[i]);
        p.restore();
    }
    // Painting is ended before the pixmap is copied into the cache.
    p.end();
    cache.insert(id, pixmap);
    return pixmap;
}

QSize BitmapImageSize(int id)
{
    const auto it = strips().constFind(id);
    // An unknown id gives an empty size.
    return it == strips().constEnd() ? QSize() : it->size;
}

int BitmapImageCount(int id)
{
    const auto it = strips().constFind(id);
    // An unknown id gives 0. IDB_PANEL_ICONS gives 28, so its last index is 27.
    return it == strips().constEnd() ? 0 : int(it->glyphs.size());
}

} // namespace kestrova::res
