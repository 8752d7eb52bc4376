#include "app/kestrova_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/about_dialog.h"
#include "app/cookie_bridge.h"
#include "frame/main_frame.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/unix_signals.h"
#include "platform/web/web_profile.h"
#include "res/strings.h"

namespace kestrova {

namespace {
CKestrovaApp *g_app = nullptr;
}

CKestrovaApp *theApp()
{
    return g_app;
}

CKestrovaApp::CKestrovaApp()
{
    g_app = this;
    QApplication::setApplicationName(res::LoadString(res::IDS_APP_TITLE));
    QApplication::setApplicationDisplayName(res::LoadString(res::IDS_APP_TITLE));
    QApplication::setQuitOnLastWindowClosed(true);
    // A Korean program: the engine's own texts (error pages, form messages)
    // and the pages' language preference follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // Qt's own dialogs (print, page set-up) in Korean where Qt's translations
    // are installed (Debian: qt6-translations-l10n); otherwise they stay as Qt made them.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    // The program's texts name Windows' Korean faces ("굴림"); draw them with an installed Korean font.
    InstallKoreanFontSubstitutes();
}

CKestrovaApp::~CKestrovaApp()
{
    delete m_pMainWnd;
    if (g_app == this)
        g_app = nullptr;
}

bool CKestrovaApp::InitInstance()
{
    // The favorites tree is read before the main frame builds its menu from it.
    m_favorites.LoadFavorites();

    // The main frame reads the settings and the deny list in its constructor,
    // then builds its window; a failure there ends the start-up.
    // Logout and Ctrl+C close the window as a user would, so the deny list is
    // saved; before the window exists they just end the program.
    HandleTerminationSignals([this] {
        if (m_pMainWnd)
            m_pMainWnd->close();
        else
            QCoreApplication::quit();
    });

    // The program's own fetches and the engine's pages share their cookies.
    MirrorEngineCookies(web::SharedProfile());

    auto *frame = new CMainFrame(m_workspace, &m_favorites);
    connect(frame, &CMainFrame::aboutRequested, this, &CKestrovaApp::OnAppAbout);
    // The command line opens nothing of its own: a new document, that is the
    // first tab. The frame opens it as soon as its tabs exist, so the page
    // loads while the bars are built; the window shows when all is done.
    if (!frame->LoadFrame([frame] { return frame->OnFileNew(); })) {
        delete frame;
        return false;
    }
    m_pMainWnd = frame;
    frame->show();
    return true;
}

void CKestrovaApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    dlg.exec();
}

} // namespace kestrova
