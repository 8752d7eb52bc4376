// The completion snapshot a document sends by itself, when it comes late: one
// of a page already left must never complete the next page, and a page whose
// channel comes up only after the engine reported its load is still read.
//
// The order is made, not waited for: a script of the test's own in the
// isolated world holds what the channel sends the document ("hold-channel"
// in the page's query) until the test lets it through, so the document's own
// snapshot cannot come before the engine's report; a snapshot of a page left
// is handed to the bridge the document script calls.
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

#include "document_script.h"
#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// Installs the channel hold in every top document the view loads whose
// address asks for it. window.testChannel.release() lets the held messages
// and all later ones through.
void HoldChannels(RecordingView &view)
{
    AddToScriptWorld(view, QStringLiteral("test-channel-hold"), QStringLiteral(
        "(function () {"
        "  if (window !== window.top || !/[?&]hold-channel=/.test(location.search) || 'testChannel' in window) return;"
        "  let transport = null, deliver = null, released = false;"
        "  const held = [];"
        // The document script opened its channel already, or does so at
        // DOMContentLoaded just before this listener runs.
        "  function hold() {"
        "    const t = typeof qt === 'object' && qt ? qt.webChannelTransport : null;"
        "    if (transport || !t || typeof t.onmessage !== 'function') return;"
        "    transport = t;"
        "    const real = t.onmessage;"
        "    deliver = m => real.call(t, m);"
        "    t.onmessage = m => { if (released) deliver(m); else held.push(m); };"
        "  }"
        "  hold();"
        "  if (!transport) document.addEventListener('DOMContentLoaded', hold);"
        "  window.testChannel = {"
        "    release: function () { released = true; if (deliver) held.splice(0).forEach(deliver); return !!deliver; }"
        "  };"
        "})();"));
}

// Every completion snapshot that reaches the bridge, in order.
class SentSnapshots {
public:
    struct Sent {
        QString docToken;
        QString text;
    };
    explicit SentSnapshots(RecordingView &view)
        : bridge(view.engineView()->page()->findChild<DocumentBridge *>())
    {
        EXPECT_NE(bridge, nullptr);
        if (bridge)
            QObject::connect(bridge, &DocumentBridge::documentReported, &m_context,
                             [this](const QString &token, const QString &text) { sent.append({token, text}); });
    }
    // Sent by a document other than `docToken`.
    bool anyOtherThan(const QString &docToken) const
    {
        return std::any_of(sent.cbegin(), sent.cend(), [&](const Sent &s) { return s.docToken != docToken; });
    }

    DocumentBridge *const bridge;
    QList<Sent> sent;

private:
    QObject m_context;
};

// The completions recorded for `url`.
qsizetype CompletionsOf(const RecordingView &view, const QString &url)
{
    return std::count_if(view.completions.cbegin(), view.completions.cend(),
                         [&](const RecordingView::Completion &c) { return c.url == url; });
}

} // namespace

// The snapshot a page sent as it completed can reach the layer after the next
// page's load started: before that load ends (it then waits among the sent
// ones), or when it has ended and the layer's own request is on its way (it
// then looks like the overtaking answer). Either way the next page completes
// with its own document, at its own address.
TEST_F(WebTest, ALateSnapshotOfAPageAlreadyLeftIsRejected)
{
    HoldChannels(*view);
    SentSnapshots snapshots(*view);
    ASSERT_NE(snapshots.bridge, nullptr);
    server.setPage(QStringLiteral("/left"), Page(QStringLiteral("<p id=p>left behind</p>")));
    server.setPage(QStringLiteral("/next"), Page(QStringLiteral("<p id=p>the next page</p>")));

    const struct {
        const char *name;
        QWebEngineLoadingInfo::LoadStatus arrivesAt;
    } cases[] = {
        {"while the next page loads", QWebEngineLoadingInfo::LoadStartedStatus},
        {"as the next page's load ends", QWebEngineLoadingInfo::LoadSucceededStatus},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The page left: completed, its own snapshot in.
        snapshots.sent.clear();
        const QString left = server.url(QStringLiteral("/left?case=%1").arg(i));
        ASSERT_TRUE(view->loadAndWait(left));
        ASSERT_TRUE(WaitUntil([&] { return !snapshots.sent.isEmpty(); }));
        const SentSnapshots::Sent late = snapshots.sent.last();
        ASSERT_TRUE(late.text.contains(QStringLiteral("left behind"))) << late.text.toStdString();

        // The next page, whose own snapshot is held back; the page left's
        // arrives at the moment of the case, after the layer's own handling
        // of that moment.
        snapshots.sent.clear();
        const QString next = server.url(QStringLiteral("/next?hold-channel=1&case=%1").arg(i));
        bool delivered = false;
        bool ended = false;
        QObject context;
        QObject::connect(view->engineView()->page(), &QWebEnginePage::loadingChanged, &context,
                         [&, arrivesAt = cases[i].arrivesAt](const QWebEngineLoadingInfo &info) {
                             if (info.url() != QUrl(next))
                                 return;
                             ended = ended || info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
                             if (delivered || info.status() != arrivesAt)
                                 return;
                             delivered = true;
                             snapshots.bridge->documentLoaded(late.docToken, late.text);
                         });
        const qsizetype before = view->completions.size();
        view->Navigate2(next);
        // The layer is done with the load once the page is complete again
        // after the load's end, whether it saw a new document or not.
        ASSERT_TRUE(WaitUntil([&] { return ended && view->GetReadyState() == HtmlView::READYSTATE_COMPLETE; }));
        EXPECT_TRUE(delivered);
        ASSERT_EQ(view->completions.size(), before + 1) << "the next page did not complete";
        // The next page's own snapshot had not come: the layer read the page itself.
        EXPECT_FALSE(snapshots.anyOtherThan(late.docToken));

        const RecordingView::Completion done = view->completions.last();
        EXPECT_EQ(done.url, next);
        EXPECT_EQ(view->CompletedPageURL(), next);
        ASSERT_TRUE(done.document);
        EXPECT_EQ(done.document->Url(), next);
        EXPECT_TRUE(done.innerHtml.contains(QStringLiteral("<P id=p>the next page</P>"))) << done.innerHtml.toStdString();
        EXPECT_FALSE(done.innerHtml.contains(QStringLiteral("left behind"))) << done.innerHtml.toStdString();

        // Its own snapshot, let through now, completes nothing a second time.
        EXPECT_EQ(RunInScriptWorld(*view, QStringLiteral("window.testChannel.release()")), QVariant(true));
        ASSERT_TRUE(WaitUntil([&] { return snapshots.anyOtherThan(late.docToken); }));
        ASSERT_TRUE(AllLanded(*view));
        EXPECT_EQ(CompletionsOf(*view, next), 1);
        EXPECT_EQ(view->completions.last().url, next);
    }
}

namespace {

// In every top document the view loads whose address asks for it
// ("unanswered-first"), the program's first snapshot request comes back with
// no answer, as one does that reached a document going away.
void AnswerTheFirstRequestWithNothing(RecordingView &view)
{
    AddToScriptWorld(view, QStringLiteral("test-unanswered-first"), QStringLiteral(
        "(function () {"
        "  if (window !== window.top || !/[?&]unanswered-first=/.test(location.search)"
        "      || typeof window.kestrovaDom !== 'object' || 'unansweredFirst' in window) return;"
        "  const real = window.kestrovaDom;"
        "  window.unansweredFirst = true;"
        "  window.kestrovaDom = Object.freeze({"
        "    snapshotText: function (keep) {"
        "      if (!window.unansweredFirst) return real.snapshotText(keep);"
        "      window.unansweredFirst = false;"
        "      return undefined;"
        "    },"
        "    mark: real.mark, writePage: real.writePage});"
        "})();"));
}

} // namespace

// A document whose channel is not up yet when the engine reports its load
// cannot send its own snapshot then: the layer's request reads the page (and
// is asked again when it comes back with no answer). The document's own
// snapshot, sent once the channel is up, completes nothing a second time.
TEST_F(WebTest, APageWhoseChannelComesUpAfterTheLoadIsRead)
{
    HoldChannels(*view);
    AnswerTheFirstRequestWithNothing(*view);
    CountSnapshotRequests(*view); // wraps the one above: the unanswered request is counted
    SentSnapshots snapshots(*view);
    ASSERT_NE(snapshots.bridge, nullptr);
    server.setPage(QStringLiteral("/late-channel"), Page(QStringLiteral("<p id=p>read by the program</p>")));

    const struct {
        const char *name;
        const char *query;
        int requests; // made up to the completion
    } cases[] = {
        {"the request answered", "", 1},
        {"the first request answered with nothing", "&unanswered-first=1", 2},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        snapshots.sent.clear();
        const QString url =
            server.url(QStringLiteral("/late-channel?hold-channel=1&case=%1").arg(i) + QLatin1String(cases[i].query));
        ASSERT_TRUE(view->loadAndWait(url));
        EXPECT_TRUE(snapshots.sent.isEmpty()) << "the channel was up before the page completed";

        const RecordingView::Completion done = view->completions.last();
        EXPECT_EQ(done.url, url);
        ASSERT_TRUE(done.document);
        EXPECT_EQ(done.document->Url(), url);
        ASSERT_TRUE(done.innerHtml.contains(QStringLiteral("<P id=p>read by the program</P>")))
            << done.innerHtml.toStdString();
        EXPECT_EQ(SnapshotRequests(*view), cases[i].requests);

        // The channel comes up: the document sends its snapshot now.
        EXPECT_EQ(RunInScriptWorld(*view, QStringLiteral("window.testChannel.release()")), QVariant(true));
        ASSERT_TRUE(WaitUntil([&] { return !snapshots.sent.isEmpty(); }));
        EXPECT_TRUE(snapshots.sent.last().text.contains(QStringLiteral("read by the program")));
        ASSERT_TRUE(AllLanded(*view));
        EXPECT_EQ(CompletionsOf(*view, url), 1);
        EXPECT_EQ(view->completions.last().url, url);
    }
}
