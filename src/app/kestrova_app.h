#pragma once
// The application object: brings the program up and keeps the four user
// settings for every window to read.
#include <QObject>

#include "frame/favorites_manager.h"

namespace kestrova {

class CMainFrame;

// Seconds a list fetch or a fetch-thread page may take in all ("FetchDeadline").
inline constexpr int kDefaultFetchDeadline = 20;

// Made once, after the QApplication; tests make their own.
class CKestrovaApp : public QObject {
    Q_OBJECT
public:
    CKestrovaApp();
    ~CKestrovaApp() override;

    // The start-up sequence. False ends the program.
    bool InitInstance();
    CMainFrame *mainFrame() const { return m_pMainWnd; }

    // The user settings, read by the main frame's constructor and kept here.
    int ApplicationLook = 215;
    int UseNewTab = 1;
    int UseWebFilter = 0;
    int WholeWhite = 0;
    // Seconds a list page fetch, or one page of the fetch thread, may take in all.
    int FetchDeadline = kDefaultFetchDeadline;

    // The favorites tree, read at start-up from the user's Favorites folder.
    CFavoritesManager &favorites() { return m_favorites; }
    const CFavoritesManager &favorites() const { return m_favorites; }

    void OnAppAbout();

private:
    CFavoritesManager m_favorites;
    CMainFrame *m_pMainWnd = nullptr;
};

// The one application object (null before it is made).
CKestrovaApp *theApp();

} // namespace kestrova
