#pragma once
// The browser control of the side windows: the rendering control with its
// before-navigate event handed to the window that holds it, which may cancel.
// Navigate and refresh are the control's own Navigate2 and Refresh.
#include "platform/web/html_view.h"

namespace kestrova {

class CExp1 : public web::HtmlView {
    Q_OBJECT
public:
    explicit CExp1(QWidget *parent = nullptr);

signals:
    // Emitted for every navigation of the page and its frames, before it
    // starts; a receiver (connected directly) sets *cancel to stop it.
    void beforeNavigate(const QString &url, bool isTopLevel, bool *cancel);

protected:
    void OnBeforeNavigate2(const QString &url, bool isTopLevel, bool *cancel) override;
};

} // namespace kestrova
