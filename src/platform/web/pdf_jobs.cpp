/*
 * Runs one PDF render at a time for each web view. `of` finds or makes the view's single PdfJobs
 * child, `request` stores the newest callback and layout, and `startNext` hands them to
 * printToPdf, starting the next waiting request as each result arrives. A request made while one
 * is waiting replaces it, and the replaced callback is never called.
 */
#include "pdf_jobs.h"

#include <QPointer>
#include <QWebEngineView>

namespace kestrova::web {
namespace {
const QString kObjectName = QStringLiteral("kestrovaPdfJobs");
}

PdfJobs *PdfJobs::of(QWebEngineView *view)
{
    // Found by object name among direct children only, so each view has at most one queue.
    if (auto *jobs = view->findChild<PdfJobs *>(kObjectName, Qt::FindDirectChildrenOnly))
        return jobs;
    return new PdfJobs(view);
}

PdfJobs::PdfJobs(QWebEngineView *view)
    : QObject(view)
    , m_view(view)
{
    setObjectName(kObjectName);
}

void PdfJobs::request(std::function<void(const QByteArray &)> done, const QPageLayout &layout)
{
    // Both the callback and the layout are overwritten, so the render that starts next uses the
    // newest layout.
    m_pending = std::move(done);
    m_layout = layout;
    if (!m_busy)
        startNext();
}

void PdfJobs::startNext()
{
    if (!m_pending)
        return;
    std::function<void(const QByteArray &)> done = std::move(m_pending);
    m_pending = nullptr;
    m_busy = true;
    // The result can arrive after the view, and this object with it, is destroyed. The callback
    // still gets its bytes, but the chaining only runs while `self` is alive.
    QPointer<PdfJobs> self(this);
    m_view->printToPdf(
        [self, done](const QByteArray &pdf) {
            done(pdf);
            if (self) {
                self->m_busy = false;
                self->startNext();
            }
        },
        m_layout);
}

} // namespace kestrova::web
