#pragma once
// The application object: brings the program up, and owns the user's
// settings and the favorites tree that the main frame is given.
#include <QObject>

#include "frame/favorites_manager.h"
#include "platform/workspace.h"

namespace kestrova {

class CMainFrame;

// Made once, after the QApplication; tests make their own.
class CKestrovaApp : public QObject {
    Q_OBJECT
public:
    CKestrovaApp();
    ~CKestrovaApp() override;

    // The start-up sequence. False ends the program.
    bool InitInstance();
    CMainFrame *mainFrame() const { return m_pMainWnd; }

    // The user's settings, read by the main frame's constructor.
    Workspace &workspace() { return m_workspace; }

    // The favorites tree, read at start-up from the user's Favorites folder.
    CFavoritesManager &favorites() { return m_favorites; }
    const CFavoritesManager &favorites() const { return m_favorites; }

    void OnAppAbout();

private:
    Workspace m_workspace;
    CFavoritesManager m_favorites;
    CMainFrame *m_pMainWnd = nullptr;
};

// The one application object (null before it is made).
CKestrovaApp *theApp();

} // namespace kestrova
