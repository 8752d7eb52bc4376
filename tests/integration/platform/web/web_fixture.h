#pragma once
// Common set-up of the rendering-layer tests: a loopback server and one shown
// RecordingView in silent mode; pop-up windows the control opened are closed
// after each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "qstring_printer.h"
#include "browser_window.h"
#include "recording_view.h"
#include "loopback_server.h"

namespace kestrova::test {

// A whole page: <html><head><title>…</title>HEAD</head><body>BODY</body></html>.
inline QByteArray Page(const QString &body, const QString &head = {}, const QString &title = QStringLiteral("t"))
{
    return (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title
            + QStringLiteral("</title>") + head + QStringLiteral("</head><body>") + body
            + QStringLiteral("</body></html>"))
        .toUtf8();
}

inline QList<kestrova::web::BrowserWindow *> OwnWindows()
{
    QList<kestrova::web::BrowserWindow *> result;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<kestrova::web::BrowserWindow *>(w))
            result.append(b);
    return result;
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        view = std::make_unique<RecordingView>();
        view->SetSilent(true);
        view->show();
    }

    void TearDown() override
    {
        for (auto *w : OwnWindows())
            delete w;
        view.reset();
    }

    LoopbackServer server;
    std::unique_ptr<RecordingView> view;
};

} // namespace kestrova::test
