// Makes a main frame, puts the code given on the command line on the deny
// list, lets the program run a moment, then dies without closing anything.
#include <QApplication>
#include <QTimer>
#include <csignal>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "platform/web/scene_graph.h"

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    kestrova::web::ChooseSceneGraph();
    if (argc < 2)
        return 2;
    kestrova::CKestrovaApp app;
    auto *frame = new kestrova::CMainFrame(app.workspace());
    frame->LoadFrame();
    frame->stores().AddDenied({QString::fromLocal8Bit(argv[1]), QString(), 0});
    QTimer::singleShot(3000, [] { ::raise(SIGKILL); });
    return qapp.exec();
}
