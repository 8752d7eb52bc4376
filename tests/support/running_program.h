#pragma once
// The whole program started inside the test process, as its main starts it:
// the application object, its main frame and the first tab. Fixtures derive
// from it; Launch asserts, so call it through ASSERT_NO_FATAL_FAILURE.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <memory>

#include "app/kestrova_app.h"
#include "frame/main_frame.h"
#include "view/kestrova_view.h"
#include "wait_until.h"
#include "window_exposed.h"

namespace kestrova::test {

class RunningProgram {
protected:
    void LaunchProgram(bool waitUntilExposed)
    {
        app = std::make_unique<CKestrovaApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = app->mainFrame();
        ASSERT_NE(frame, nullptr);
        if (waitUntilExposed) {
            ASSERT_TRUE(WaitUntil([&] { return IsExposed(frame); }));
        }
        view = frame->activeView();
        ASSERT_NE(view, nullptr);
    }

    // Closes the main window as a user would and lets deferred deletions run.
    void CloseProgram()
    {
        if (frame)
            frame->close();
        app.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<CKestrovaApp> app;
    CMainFrame *frame = nullptr;
    CKestrovaView *view = nullptr; // the first tab
};

} // namespace kestrova::test
