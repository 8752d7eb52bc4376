#include "side_windows_fixture.h"

#include <QApplication>
#include <QWindow>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "platform/hosts.h"
#include "side_windows/dlg_exp_recom.h"
#include "side_windows/dlg_movie.h"
#include "side_windows/dlg_new_recom.h"
#include "side_windows/exp1.h"
#include "side_windows/recom_windows.h"

namespace kestrova::test {

bool WaitForDocument(web::HtmlView *view, const std::function<bool(const QString &)> &accept)
{
    bool seen = false;
    const auto connection = QObject::connect(view, &web::HtmlView::documentCompleted, view,
                                             [&](const QString &url) { seen = seen || accept(url); });
    const bool ok = WaitUntil([&] { return seen; });
    QObject::disconnect(connection);
    return ok;
}

bool LoadAndWait(web::HtmlView *view, const QString &url)
{
    bool seen = false;
    const auto connection = QObject::connect(view, &web::HtmlView::documentCompleted, view,
                                             [&](const QString &done) { seen = seen || done == url; });
    view->Navigate2(url);
    const bool ok = WaitUntil([&] { return seen; });
    QObject::disconnect(connection);
    return ok;
}

QWebEnginePage *PageOf(web::HtmlView *view)
{
    return view->engineView()->page();
}

QVariant EvaluateInPage(web::HtmlView *view, const QString &script)
{
    QVariant result;
    bool answered = false;
    PageOf(view)->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    WaitUntil([&] { return answered; });
    return result;
}

void SideWindowsTest::SetUp()
{
    InstallPromptAnswers();
    ASSERT_NO_FATAL_FAILURE(LaunchProgram(true));
    // The first tab's home page completes before the test starts.
    QSignalSpy completed(view, &web::HtmlView::documentCompleted);
    ASSERT_TRUE(view->GetReadyState() == web::HtmlView::READYSTATE_COMPLETE || completed.wait(30000));
}

void SideWindowsTest::TearDown()
{
    RemovePromptAnswers();
    CloseProgram();
}

CDlgNewRecom *SideWindowsTest::tagOf(CKestrovaView *tab) const
{
    return qobject_cast<CDlgNewRecom *>(tab->recomTag());
}

CDlgExpRecom *SideWindowsTest::list() const
{
    return qobject_cast<CDlgExpRecom *>(frame->recomWindows().list());
}

bool SideWindowsTest::PointAt(QWidget *widget, const QPoint &pos)
{
    // The window system's reports of this process, in the order a display
    // sends them (leave the old window, enter the new one, motion); the
    // pointer of the display, which other tests may share, stays where it is.
    QWindow *window = widget->window()->windowHandle();
    if (!window)
        return false;
    const QPoint global = widget->mapToGlobal(pos);
    const QPointF local = window->mapFromGlobal(global);
    if (m_pointerWindow != window) {
        if (m_pointerWindow) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(m_pointerWindow, &leave);
        }
        QEnterEvent enter(local, local, global);
        QCoreApplication::sendEvent(window, &enter);
        m_pointerWindow = window;
    }
    // Delivered at once: the handlers have run when this returns. (Whether
    // the widget still counts as under the mouse is not asked: on a display
    // shared with other tests, the real pointer's crossings arrive too.)
    QTest::mouseMove(window, local.toPoint());
    return true;
}

bool SideWindowsTest::HoverTag(QWidget *tag)
{
    return PointAt(tag, tag->rect().center());
}

bool SideWindowsTest::MoveOverFrame()
{
    QWidget *page = frame->activeView() ? static_cast<QWidget *>(frame->activeView()) : frame;
    // A point of the page that no side window covers.
    for (int step = 1; step < 20; ++step) {
        const QPoint local(page->width() - 10 * step, page->height() - 10 * step);
        const QPoint global = page->mapToGlobal(local);
        bool covered = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            covered = covered || (w != frame && w->isVisible() && w->frameGeometry().contains(global));
        if (!covered)
            return PointAt(page, local);
    }
    return false;
}

bool SideWindowsTest::ListLoaded()
{
    CDlgExpRecom *recom = list();
    return recom && recom->browser()->GetReadyState() == web::HtmlView::READYSTATE_COMPLETE
        && recom->browser()->GetLocationURL().startsWith(RecomListUrl());
}

std::vector<CDlgMovie *> SideWindowsTest::movies() const
{
    std::vector<CDlgMovie *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *movie = qobject_cast<CDlgMovie *>(w); movie && movie->isVisible())
            found.push_back(movie);
    }
    return found;
}

} // namespace kestrova::test
