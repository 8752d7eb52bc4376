#pragma once
// The window the control opens by itself when a page asks for a new window
// and the program gives no browser to receive it: a plain top-level window
// holding one HtmlView. It follows the page's title, size requests and
// window.close(), and deletes itself when closed.
#include <QWidget>

namespace kestrova::web {

class HtmlView;

class BrowserWindow : public QWidget {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget *parent = nullptr);
    HtmlView *view() const { return m_view; }

private:
    HtmlView *m_view;
};

} // namespace kestrova::web
