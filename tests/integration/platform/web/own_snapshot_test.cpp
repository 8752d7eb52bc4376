// The completion snapshot a document sends by itself at its pageshow: used in
// place of the program's request when it comes first, and overtaking the
// request when it comes after the engine's report.
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "document_script.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// What reaches the layer, in order: the document's own snapshot ('S') and
// the engine's report of a finished load ('F').
class LoadEvents {
public:
    explicit LoadEvents(RecordingView &view)
    {
        QWebEnginePage *page = view.engineView()->page();
        auto *script = page->findChild<DocumentScript *>();
        EXPECT_NE(script, nullptr);
        if (script)
            QObject::connect(script, &DocumentScript::documentSentSnapshot, &m_context, [this] { m_events += u'S'; });
        QObject::connect(page, &QWebEnginePage::loadingChanged, &m_context, [this](const QWebEngineLoadingInfo &info) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                m_events += u'F';
        });
    }
    QString events() const { return m_events; }
    void clear() { m_events.clear(); }

private:
    QObject m_context;
    QString m_events;
};

// A page whose text changes right after its pageshow: a snapshot asked for
// after the engine's report sees "changed", the document's own "shown".
QByteArray ChangingPage()
{
    return Page(QStringLiteral("<p id=p>shown</p>"),
                QStringLiteral("<script>addEventListener('pageshow', () => setTimeout(() => {"
                               " document.getElementById('p').textContent = 'changed'; }, 0));</script>"));
}

} // namespace

// When the document's snapshot is in before the engine reports the load, the
// completion is that snapshot and the program asks the document for nothing;
// when the report comes first, the one request made is overtaken.
TEST_F(WebTest, TheDocumentsOwnSnapshotIsUsedAndSavesTheRequest)
{
    CountSnapshotRequests(*view);
    LoadEvents events(*view);
    server.setPage(QStringLiteral("/own"), ChangingPage());
    bool savedOnce = false;
    for (int round = 0; round < 30 && !savedOnce; ++round) {
        SCOPED_TRACE(round);
        events.clear();
        ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/own?round=%1").arg(round))));
        const QString seen = events.events();
        ASSERT_TRUE(seen.contains(u'S') && seen.contains(u'F')) << seen.toStdString();
        const int requests = SnapshotRequests(*view);
        if (seen.indexOf(u'S') < seen.indexOf(u'F')) {
            savedOnce = true;
            EXPECT_EQ(requests, 0);
            EXPECT_TRUE(view->completions.last().innerHtml.contains(QStringLiteral("<P id=p>shown</P>")))
                << view->completions.last().innerHtml.toStdString();
        } else {
            EXPECT_GE(requests, 1) << seen.toStdString();
        }
        // The counter does count the program's requests.
        FreshSnapshot(*view);
        EXPECT_EQ(SnapshotRequests(*view), requests + 1);
    }
    EXPECT_TRUE(savedOnce) << "the document's snapshot never came before the engine's report in 30 loads";
}
