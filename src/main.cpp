/*
 * Starts the program: answers --version or --help on standard output and exits; otherwise it sets
 * up the Qt application, creates the CKestrovaApp and runs the event loop, exiting with 1 when
 * InitInstance fails.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "app/kestrova_app.h"
#include "kestrova_version.h"
#include "platform/heap_trim.h"
#include "platform/web/scene_graph.h"

namespace {

// --version and --help answer on one line and end the program before any
// window (or display) is needed.
bool AnswerInfoOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("Kestrova " KESTROVA_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::puts("사용법: kestrova [--version] [--help]  Tolva 토론방 차단 리스트를 갖춘 탭 브라우저를 엽니다.");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (AnswerInfoOption(argc, argv))
        return 0;
    kestrova::MapLargeBlocks();
    // Qt reads this attribute only when it is set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    kestrova::web::ChooseSceneGraph();
    kestrova::CKestrovaApp app;
    if (!app.InitInstance())
        return 1;
    return qapp.exec();
}
