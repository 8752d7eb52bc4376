#pragma once
// How the web views reach the screen. Qt WebEngine draws through Qt Quick,
// whose default scene graph puts the whole window through OpenGL on every
// repaint, a status text's as much as a page's. Where OpenGL itself is drawn
// by the processor (Mesa's llvmpipe: Xvfb, most virtual machines and remote
// desktops, a machine without its graphics driver) one such repaint costs
// 15-25 ms on the thread that also runs the engine's browser side, and a list
// click repaints the window several times. There Qt Quick's software scene
// graph, with Chromium's software compositor behind it, draws the same
// pixels for a few percent of that. With a graphics processor nothing
// changes.
#include <QByteArray>
#include <QByteArrayView>

namespace kestrova::web {

enum class SceneGraph { Default, Software };

// The choice for an OpenGL renderer's name (GL_RENDERER; empty when no
// OpenGL context could be made current). A choice made through Qt's own
// variables (QT_QUICK_BACKEND, QSG_RHI_BACKEND) stands: `userChose`.
SceneGraph SceneGraphFor(QByteArrayView glRenderer, bool userChose);

// True when the user chose a scene graph through Qt's own variables.
bool UserChoseSceneGraph();

// The OpenGL renderer's name on this display, or empty without OpenGL.
QByteArray OpenGLRenderer();

// Asks OpenGL for its renderer and applies the choice. Call once the
// application object exists and before the first web view; returns what
// was chosen.
SceneGraph ChooseSceneGraph();

} // namespace kestrova::web
