#pragma once
// A running program for the side-window tests: the application object and
// its main frame with the first tab loaded, every question answered by a
// script and recorded. The host names must point at a server before SetUp.
#include <gtest/gtest.h>

#include <QPoint>
#include <QPointer>
#include <QWindow>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "platform/ui/prompt.h"
#include "view/kestrova_view.h"
#include "running_program.h"
#include "scripted_prompts.h"

class QWebEnginePage;

namespace kestrova {
class CDlgExpRecom;
class CDlgNewRecom;
class CDlgMovie;
} // namespace kestrova

namespace kestrova::test {

// Loads the URL in the view and waits until a document with exactly that URL has completed.
bool LoadAndWait(web::HtmlView *view, const QString &url);
// Waits until the view completes a document whose URL satisfies `accept`.
bool WaitForDocument(web::HtmlView *view, const std::function<bool(const QString &)> &accept);
// Runs a script in the view's page and waits for its answer.
QVariant EvaluateInPage(web::HtmlView *view, const QString &script);
QWebEnginePage *PageOf(web::HtmlView *view);

class SideWindowsTest : public ::testing::Test, protected ScriptedPrompts, protected RunningProgram {
protected:
    void SetUp() override;
    void TearDown() override;

    // Command 32826 in the active tab.
    void ToggleRecom() { frame->OnCommand(32826); }
    CDlgNewRecom *tagOf(CKestrovaView *tab) const;
    CDlgExpRecom *list() const;
    // The mouse moves to a point of the widget; false when it has no window.
    bool PointAt(QWidget *widget, const QPoint &pos);
    // The pointer moves onto the tag, as a user would hover it.
    bool HoverTag(QWidget *tag);
    // The pointer moves over the active tab's page, away from the side windows.
    bool MoveOverFrame();
    // The list page has completed in the list window.
    bool ListLoaded();
    std::vector<CDlgMovie *> movies() const;


    QPointer<QWindow> m_pointerWindow; // the window the mouse is in

};

} // namespace kestrova::test
