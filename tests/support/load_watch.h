#pragma once
// Counts the loads a browser control starts, so that a test can show that a
// command started none: loadsAfterRoundTrip() runs a script in the control's
// page and waits for the answer, which comes after every load asked for
// before it has started (and been counted).
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "platform/web/html_view.h"
#include "wait_until.h"

namespace kestrova::test {

class LoadWatch {
public:
    explicit LoadWatch(web::HtmlView *view)
        : m_view(view)
        , m_started(std::make_shared<QStringList>())
    {
        QWebEnginePage *page = view->engineView()->page();
        m_connection = QObject::connect(page, &QWebEnginePage::loadStarted, view, [page, started = m_started] {
            *started << page->requestedUrl().toString().left(200);
        });
    }
    ~LoadWatch() { QObject::disconnect(m_connection); }
    LoadWatch(const LoadWatch &) = delete;
    LoadWatch &operator=(const LoadWatch &) = delete;

    // -1 when the page did not answer.
    int loadsAfterRoundTrip()
    {
        auto answered = std::make_shared<bool>(false);
        m_view->engineView()->page()->runJavaScript(QStringLiteral("1"), [answered](const QVariant &) { *answered = true; });
        return WaitUntil([&] { return *answered; }) ? int(m_started->size()) : -1;
    }
    // The addresses of the loads counted (for messages).
    std::string loads() const { return m_started->join(QLatin1Char(' ')).toStdString(); }

private:
    web::HtmlView *m_view;
    std::shared_ptr<QStringList> m_started;
    QMetaObject::Connection m_connection;
};

} // namespace kestrova::test
