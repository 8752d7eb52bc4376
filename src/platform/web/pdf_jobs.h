#pragma once
// The engine renders one PDF of a page at a time and refuses a second while
// one runs: requests wait here, and only the newest waiting one is kept (a
// preview closed meanwhile no longer wants its pages).
#include <QByteArray>
#include <QObject>
#include <QPageLayout>

#include <functional>

class QWebEngineView;

namespace kestrova::web {

class PdfJobs : public QObject {
public:
    // The view's queue, made on first use and owned by the view.
    static PdfJobs *of(QWebEngineView *view);
    void request(std::function<void(const QByteArray &)> done, const QPageLayout &layout);

private:
    explicit PdfJobs(QWebEngineView *view);
    void startNext();

    QWebEngineView *m_view;
    bool m_busy = false;
    std::function<void(const QByteArray &)> m_pending;
    QPageLayout m_layout;
};

} // namespace kestrova::web
