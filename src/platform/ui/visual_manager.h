#pragma once
// The application's looks: Qt styles and palettes of our own that resemble the
// themes the program offers. Ids are the look commands 210..218.
#include <QColor>
#include <QString>

namespace kestrova {

enum VisualLook {
    ID_VIEW_APPLOOK_WIN_2000 = 210,
    ID_VIEW_APPLOOK_OFF_XP = 211,
    ID_VIEW_APPLOOK_WIN_XP = 212,
    ID_VIEW_APPLOOK_OFF_2003 = 213,
    ID_VIEW_APPLOOK_VS_2005 = 214,
    ID_VIEW_APPLOOK_OFF_2007_BLUE = 215,
    ID_VIEW_APPLOOK_OFF_2007_BLACK = 216,
    ID_VIEW_APPLOOK_OFF_2007_SILVER = 217,
    ID_VIEW_APPLOOK_OFF_2007_AQUA = 218,
};

// The colours a look gives the window furniture (ribbon, bars, tabs).
struct LookColors {
    QColor frame;       // ribbon and bar background
    QColor frameLight;  // gradient top
    QColor accent;      // active tab, hover
    QColor text;
};

// Applies the look to the whole application. Any id outside 210..218 selects
// the Office 2007 look with its current style unchanged. Returns the look
// actually shown (for an id outside the range, the 2007 style in force).
int ApplyVisualLook(int id);
// The colours of the look in force.
const LookColors &CurrentLookColors();
// A short name of the look in force ("Office 2007 (Blue Style)", ...).
QString CurrentLookName();

} // namespace kestrova
