/*
 * A top-level window around one HtmlView that deletes itself when closed and follows the page's
 * title, size requests and close requests.
 */
#include "browser_window.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "html_view.h"

namespace kestrova::web {

BrowserWindow::BrowserWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_view(new HtmlView(this))
{
    setObjectName(QStringLiteral("kestrovaBrowserWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(800, 600);

    QWebEnginePage *page = m_view->engineView()->page();
    // The title comes from the view's location name, not from the title text carried by the
    // signal.
    connect(page, &QWebEnginePage::titleChanged, this, [this] { setWindowTitle(m_view->GetLocationName()); });
    connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect &geometry) {
        // Only the requested size is used. An empty or negative size is ignored, and the requested
        // position is never applied.
        if (geometry.width() > 0 && geometry.height() > 0)
            resize(geometry.size());
    });
    connect(m_view, &HtmlView::windowCloseRequested, this, &QWidget::close);
}

} // namespace kestrova::web
