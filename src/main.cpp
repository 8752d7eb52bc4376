#include <QApplication>

#include "app/kestrova_app.h"

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    kestrova::CKestrovaApp app;
    if (!app.InitInstance())
        return 1;
    return qapp.exec();
}
