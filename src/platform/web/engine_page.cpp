/*
 * Routes the engine's navigation, new-window and dialog callbacks to handlers and a silent flag
 * set by the owner, and rejects every certificate error.
 */
#include "engine_page.h"

#include <QWebEngineCertificateError>

namespace kestrova::web {

EnginePage::EnginePage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // There is no certificate prompt: a bad certificate fails the navigation.
    connect(this, &QWebEnginePage::certificateError, this, [](const QWebEngineCertificateError &error) {
        // The signal gives a const reference; a copy is taken so rejectCertificate can be called
        // on it.
        QWebEngineCertificateError e = error;
        e.rejectCertificate();
    });
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // With no handler set, every navigation goes on.
    return navigationHandler ? navigationHandler(url, type, isMainFrame) : true;
}

QWebEnginePage *EnginePage::createWindow(WebWindowType type)
{
    // With no handler, returning null tells the engine to open no window.
    return newWindowHandler ? newWindowHandler(type) : nullptr;
}

void EnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool EnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // While silent, confirm answers false, the same as cancel.
    return m_silent ? false : QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool EnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                  QString *result)
{
    // While silent, the prompt answers false and leaves `result` untouched.
    return m_silent ? false : QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{
    // Pages' console output is not the program's business (and there is no log).
}

} // namespace kestrova::web
