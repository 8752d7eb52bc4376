// The scene graph the views are drawn by: the software one where OpenGL is
// drawn by the processor, Qt's default with a graphics processor or where
// the user chose; and a view drawn by the chosen one shows the page.
#include <QQuickWindow>

#include "scene_graph.h"
#include "wait_until.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

TEST(SceneGraph, ChosenByTheRenderersName)
{
    struct Case {
        const char *renderer;
        bool userChose;
        SceneGraph expected;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, SceneGraph::Software},
        {"softpipe", false, SceneGraph::Software},
        {"Software Rasterizer", false, SceneGraph::Software},
        {"SwiftShader Device (Subzero) (0x0000C0DE)", false, SceneGraph::Software},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, SceneGraph::Default},
        // A hardware driver built with LLVM names it too.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false, SceneGraph::Default},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false, SceneGraph::Default},
        {"", false, SceneGraph::Software}, // no OpenGL at all
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, SceneGraph::Default},
        {"", true, SceneGraph::Default},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SceneGraphFor(c.renderer, c.userChose), c.expected) << c.renderer << " chosen " << c.userChose;
}

TEST(SceneGraph, ThisProcessDrawsByTheChoiceForItsDisplay)
{
    const bool software = SceneGraphFor(OpenGLRenderer(), UserChoseSceneGraph()) == SceneGraph::Software;
    EXPECT_EQ(QQuickWindow::sceneGraphBackend() == QLatin1String("software"), software)
        << "renderer: " << OpenGLRenderer().constData() << ", scene graph: " << QQuickWindow::sceneGraphBackend().toStdString();
}

TEST_F(WebTest, AViewShowsThePagesPixels)
{
    const QColor colour(0xc0, 0x30, 0x20);
    server.setPage(QStringLiteral("/red"),
                   Page(QStringLiteral("<div style=\"position:fixed;inset:0;background:#c03020\"></div>")));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/red"))));
    // The page's pixels reach the window a frame or more after the load.
    const QPoint middle(view->width() / 2, view->height() / 2);
    QColor shown;
    const bool drawn = WaitUntil([&] {
        shown = view->grab().toImage().pixelColor(middle);
        return shown == colour;
    });
    EXPECT_TRUE(drawn) << "shown " << shown.name().toStdString() << " in the scene graph "
                       << QQuickWindow::sceneGraphBackend().toStdString();
}
