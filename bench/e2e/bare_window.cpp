// The floor for Kestrova's start-up and memory: a bare Qt WebEngine window
// that opens $KESTROVA_PORTAL_HOME_URL in one view and does nothing else.
// bench/e2e starts it the way it starts Kestrova; the harness finds a main
// window by a caption ending in "Kestrova", hence the caption.
#include <QApplication>
#include <QMainWindow>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt WebEngine - Kestrova"));
    auto *view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    window.resize(1200, 850);
    view->load(QUrl(qEnvironmentVariable("KESTROVA_PORTAL_HOME_URL")));
    window.show();
    return app.exec();
}
