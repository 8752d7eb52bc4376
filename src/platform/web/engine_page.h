#pragma once
// The engine page behind every HtmlView: it answers the engine's questions
// (may this navigation go on, where does a new window go, may the page show
// a dialog box) by asking its HtmlView, and stays silent when told to.
#include <QWebEnginePage>
#include <functional>

namespace kestrova::web {

class EnginePage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EnginePage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Silent: alert, confirm and prompt boxes of the page are not shown
    // (confirm and prompt answer "cancel").
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }

    // Asked for every navigation; false stops it.
    std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)> navigationHandler;
    // Asked for every new window; gives back the page to load it in, or null.
    std::function<QWebEnginePage *(WebWindowType type)> newWindowHandler;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    bool m_silent = false;
};

} // namespace kestrova::web
