#include "scene_graph.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

#include <memory>

namespace kestrova::web {

namespace {

// Renderers that rasterise on the processor: Mesa's llvmpipe, softpipe and
// swrast ("Software Rasterizer"), Google's SwiftShader.
constexpr const char *kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                                              "swiftshader"};

} // namespace

bool UserChoseSceneGraph()
{
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QMLSCENE_DEVICE")
        || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

QByteArray OpenGLRenderer()
{
    // The context Qt shares with every view when there is one; its own otherwise.
    std::unique_ptr<QOpenGLContext> own;
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    if (!context) {
        own = std::make_unique<QOpenGLContext>();
        if (!own->create())
            return {};
        context = own.get();
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface))
        return {};
    QByteArray renderer;
    if (const GLubyte *name = context->functions()->glGetString(GL_RENDERER))
        renderer = reinterpret_cast<const char *>(name);
    context->doneCurrent();
    return renderer;
}

SceneGraph SceneGraphFor(QByteArrayView glRenderer, bool userChose)
{
    if (userChose)
        return SceneGraph::Default;
    // Without OpenGL the default scene graph cannot draw at all.
    if (glRenderer.trimmed().isEmpty())
        return SceneGraph::Software;
    const QByteArray name = glRenderer.toByteArray().toLower();
    for (const char *software : kSoftwareRenderers)
        if (name.contains(software))
            return SceneGraph::Software;
    return SceneGraph::Default;
}

SceneGraph ChooseSceneGraph()
{
    const bool userChose = UserChoseSceneGraph();
    const SceneGraph choice = SceneGraphFor(userChose ? QByteArray() : OpenGLRenderer(), userChose);
    if (choice == SceneGraph::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}

} // namespace kestrova::web
