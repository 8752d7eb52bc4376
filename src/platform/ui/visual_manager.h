#pragma once
// The application's looks: a Qt style and palette of our own for each of the
// nine themes the program offers, resembling Windows 2000, Office XP, Windows
// XP, Office 2003, Visual Studio 2005 and the four Office 2007 colour styles.
// Ids are the look commands 210..218.
#include <QColor>
#include <QObject>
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

// The colours a look gives the window furniture (ribbon, bars, tabs, menus).
struct LookColors {
    QColor frame;        // ribbon and bar background (gradient bottom)
    QColor frameLight;   // gradient top
    QColor accent;       // hovered and pressed elements, active tab
    QColor text;         // text on the frame
    QColor border;       // panel and group outlines
    QColor panel;        // the body of a ribbon panel
    QColor panelCaption; // the caption strip under a ribbon panel
    bool rounded = false;// rounded panels and buttons (the 2007 and XP looks)
};

// Applies the look to the whole application and redraws every window. Any id
// outside 210..218 selects the Office 2007 look with its current colour style
// (blue until another 2007 style was chosen). Returns the look actually shown.
int ApplyVisualLook(int id);
// The colours of the look in force.
const LookColors &CurrentLookColors();
// The id (210..218) of the look in force.
int CurrentLookId();
// A short name of the look in force ("Office 2007 (Blue Style)", ...).
QString CurrentLookName();

// Announces look changes to widgets that draw with CurrentLookColors().
class VisualLookNotifier : public QObject {
    Q_OBJECT
public:
    static VisualLookNotifier *instance();
signals:
    void lookChanged(int id);
};

} // namespace kestrova
