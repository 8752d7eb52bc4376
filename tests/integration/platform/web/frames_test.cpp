// Embedded frames: listing and snapshots, frames that complete after the page,
// cancelled frame navigations, framesets.
#include <algorithm>

#include "web_fixture.h"

using namespace kestrova::web;
using namespace kestrova::test;

namespace {

// Builds iframe markup with the given src inserted as it is, with no escaping, so callers pass
// plain paths or URLs. A path like "/f1" resolves against the page's own server.
QString Frame(const QString &src) { return QStringLiteral("<iframe src=\"%1\"></iframe>").arg(src); }

} // namespace

TEST_F(WebTest, FramesInDocumentOrderWithForeignOnesNull)
{
    server.setPage(QStringLiteral("/f1"), Page(QStringLiteral("frame one")));
    server.setPage(QStringLiteral("/f2"), Page(QStringLiteral("<b>frame</b> two")));
    server.setPage(QStringLiteral("/comments"), Page(QStringLiteral("<dl><dd class=Cmt_body>댓글 하나</dd></dl>")));
    server.setPage(QStringLiteral("/foreign"), Page(QStringLiteral("elsewhere")));
    // Same server, but under the host name other.localhost, so the frame's origin differs from the
    // page's. The request still reaches this server, which is what the count check further down
    // relies on.
    const QString foreign = server.url(QStringLiteral("/foreign"), QStringLiteral("other.localhost"));
    // f1 sits inside a div and f2 inside a p, while comments and foreign are top-level. The
    // listing must still number them 0 to 3 in document order, whatever their nesting.
    server.setPage(QStringLiteral("/article"),
                   Page(QStringLiteral("<div>") + Frame(QStringLiteral("/f1")) + QStringLiteral("<p>")
                        + Frame(QStringLiteral("/f2")) + QStringLiteral("</p></div>") + Frame(QStringLiteral("/comments"))
                        + Frame(foreign)));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/article"))));
    ASSERT_EQ(view->completions.size(), 1);
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    // The count includes the foreign frame even though its document cannot be read.
    ASSERT_EQ(doc->EmbeddedObjectCount(), 4);
    ASSERT_NE(doc->EmbeddedObject(0), nullptr);
    EXPECT_EQ(doc->EmbeddedObject(0)->Url(), server.url(QStringLiteral("/f1")));
    EXPECT_EQ(doc->EmbeddedObject(0)->RenderedText(), QStringLiteral("frame one"));
    ASSERT_NE(doc->EmbeddedObject(1), nullptr);
    // The snapshot serializes tag names in upper case and keeps the source's case for attributes
    // and text. That is why the expectations spell "<B>" and "<DD class=Cmt_body>".
    EXPECT_TRUE(doc->EmbeddedObject(1)->RootInnerHtml().contains(QStringLiteral("<B>frame</B> two")));
    HtmlDocument *comments = doc->EmbeddedObject(2);
    ASSERT_NE(comments, nullptr);
    EXPECT_TRUE(comments->RootOuterHtml().contains(QStringLiteral("<DD class=Cmt_body>댓글 하나</DD>")));
    EXPECT_EQ(doc->EmbeddedObject(3), nullptr) << "a frame of another origin is listed but unreadable";
    // One request shows the foreign frame really loaded; only its content is withheld.
    EXPECT_EQ(server.requestCount(QStringLiteral("/foreign")), 1);
    // Frames completing before the page are covered by the page's completion.
    ASSERT_TRUE(AllLanded(*view));
    // Still one completion after every navigation has landed: the frames that finished before the
    // page added no completions of their own.
    EXPECT_EQ(view->completions.size(), 1);
    // Child-frame navigations must be recorded as not top-level; other navigations go unchecked
    // here.
    for (const auto &n : view->navigations)
        if (n.url.contains(QStringLiteral("/f1")) || n.url.contains(QStringLiteral("/comments"))) {
            EXPECT_FALSE(n.topLevel);
        }
}

TEST_F(WebTest, FrameCompletingAfterThePageIsReportedWithItsUrl)
{
    server.setPage(QStringLiteral("/late"), Page(QStringLiteral("<dd class=Cmt_body>늦은 댓글</dd>")));
    // The iframe has no src yet, so the page completes with an empty frame.
    server.setPage(QStringLiteral("/host"), Page(QStringLiteral("<p>article</p><iframe id=c></iframe>")));
    const QString pageUrl = server.url(QStringLiteral("/host"));
    ASSERT_TRUE(view->loadAndWait(pageUrl));
    // The page's script gives the comment frame its address once the page has completed.
    RunInPage(*view, QStringLiteral("document.getElementById('c').src = '/late'; true"));
    ASSERT_TRUE(view->waitForCompletions(2));
    ASSERT_GE(view->completions.size(), 2);
    EXPECT_EQ(view->completions[0].url, pageUrl);
    // Index 0 is the page itself and index 1 is the late frame.
    const RecordingView::Completion &late = view->completions[1];
    EXPECT_EQ(late.url, server.url(QStringLiteral("/late")));
    EXPECT_EQ(late.readyState, HtmlView::READYSTATE_COMPLETE);
    // The snapshot was retaken before the event: the frame's content is readable in it.
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    // Still one embedded object: the same iframe element, now holding the loaded document.
    ASSERT_EQ(doc->EmbeddedObjectCount(), 1);
    ASSERT_NE(doc->EmbeddedObject(0), nullptr);
    EXPECT_TRUE(doc->EmbeddedObject(0)->RootInnerHtml().contains(QStringLiteral("늦은 댓글")));
    ASSERT_TRUE(AllLanded(*view));
    // Once everything has landed there are still exactly two completions, so the late frame was
    // reported once.
    EXPECT_EQ(view->completions.size(), 2);
}

TEST_F(WebTest, CancelledFrameNavigationIsNotLoaded)
{
    server.setPage(QStringLiteral("/blocked"), Page(QStringLiteral("must not load")));
    server.setPage(QStringLiteral("/ok"), Page(QStringLiteral("loaded")));
    server.setPage(QStringLiteral("/page"),
                   Page(Frame(QStringLiteral("/blocked")) + Frame(QStringLiteral("/ok"))));
    // The second argument is ignored, so the predicate cancels any navigation whose URL contains
    // /blocked, frame or top-level.
    view->cancelIf = [](const QString &url, bool) { return url.contains(QStringLiteral("/blocked")); };
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/page"))));
    // A request count of zero shows the cancel came before the request was sent, not after a
    // response.
    EXPECT_EQ(server.requestCount(QStringLiteral("/blocked")), 0);
    EXPECT_EQ(server.requestCount(QStringLiteral("/ok")), 1);
    bool sawFrameCancel = false;
    for (const auto &n : view->navigations)
        sawFrameCancel = sawFrameCancel || (n.url.contains(QStringLiteral("/blocked")) && !n.topLevel && n.cancelled);
    EXPECT_TRUE(sawFrameCancel);
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->EmbeddedObjectCount(), 2);
    // A cancelled frame may be listed as null or as a document without content; either is accepted
    // as long as its text is absent.
    if (HtmlDocument *blocked = doc->EmbeddedObject(0)) {
        EXPECT_FALSE(blocked->RenderedText().contains(QStringLiteral("must not load")));
    }
    ASSERT_NE(doc->EmbeddedObject(1), nullptr);
    EXPECT_EQ(doc->EmbeddedObject(1)->RenderedText(), QStringLiteral("loaded"));
    // Cancelling a frame must leave the top-level location unchanged.
    EXPECT_EQ(view->GetLocationURL(), server.url(QStringLiteral("/page")));
}

TEST_F(WebTest, FramesetAndNestedFrames)
{
    server.setPage(QStringLiteral("/leaf"), Page(QStringLiteral("leaf text")));
    server.setPage(QStringLiteral("/middle"), Page(QStringLiteral("middle ") + Frame(QStringLiteral("/leaf"))));
    server.setPage(QStringLiteral("/left"), Page(QStringLiteral("left side")));
    // Given as raw markup so the document has a frameset where a body would be.
    server.setPage(QStringLiteral("/frames"),
                   QByteArray("<html><head><title>fs</title></head><frameset cols=\"50%,50%\">"
                              "<frame src=\"/left\"><frame src=\"/middle\"></frameset></html>"));
    ASSERT_TRUE(view->loadAndWait(server.url(QStringLiteral("/frames"))));
    HtmlDocument *doc = view->GetHtmlDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->HasBody()) << "the frameset stands as the body";
    // The attribute value stays quoted here because it holds "%" and ",".
    EXPECT_TRUE(doc->RootInnerHtml().contains(QStringLiteral("<FRAMESET cols=\"50%,50%\"><FRAME src=\"")));
    ASSERT_EQ(doc->EmbeddedObjectCount(), 2);
    ASSERT_NE(doc->EmbeddedObject(0), nullptr);
    EXPECT_EQ(doc->EmbeddedObject(0)->RenderedText(), QStringLiteral("left side"));
    // The leaf frame is not counted at the top, so the listing holds direct frames only; nested
    // ones are reached through their parent's document.
    HtmlDocument *middle = doc->EmbeddedObject(1);
    ASSERT_NE(middle, nullptr);
    ASSERT_EQ(middle->EmbeddedObjectCount(), 1);
    ASSERT_NE(middle->EmbeddedObject(0), nullptr);
    EXPECT_EQ(middle->EmbeddedObject(0)->RenderedText(), QStringLiteral("leaf text"));
}

// Load events a page dispatches itself, and the loads of frames the program
// cannot read, are not frame completions: a sandboxed frame naming an
// author's profile must not make the page pass for that profile.
TEST_F(WebTest, OnlyReadableFramesTheEngineLoadedAreReported)
{
    server.setPage(QStringLiteral("/profile/list"), Page(QStringLiteral("프로필")));
    server.setPage(QStringLiteral("/late"), Page(QStringLiteral("늦은 프레임")));
    // A sandbox without allow-same-origin gives the frame an opaque origin, so the program cannot
    // read it, just like a foreign frame. The script dispatches fake load and pageshow events 50
    // ms after the load, then appends a second sandboxed frame whose real load finally gives frame
    // c its address.
    server.setPage(QStringLiteral("/host"),
                   Page(QStringLiteral("<p>article</p><iframe id=s sandbox src=\"/profile/list?key=DENIED&group_id=1\"></iframe>"
                                       "<iframe id=c></iframe>"),
                        QStringLiteral("<script>addEventListener('load', function () { setTimeout(function () {"
                                       " document.getElementById('s').dispatchEvent(new Event('load'));"
                                       " document.getElementById('c').dispatchEvent(new Event('load'));"
                                       " window.dispatchEvent(new PageTransitionEvent('pageshow'));"
                                       " var t = document.createElement('iframe'); t.sandbox = '';"
                                       " t.onload = function () { document.getElementById('c').src = '/late'; };"
                                       " t.src = '/profile/list?key=LATER&group_id=1'; document.body.appendChild(t);"
                                       "}, 50); });</script>")));
    const QString pageUrl = server.url(QStringLiteral("/host"));
    ASSERT_TRUE(view->loadAndWait(pageUrl));
    // The readable frame loaded last is reported; anything before it would
    // have been reported first.
    ASSERT_TRUE(WaitUntil([&] {
        // /late is set only from the appended frame's onload, so any completion the earlier fake
        // events or sandboxed loads could cause would already be recorded by then.
        return std::any_of(view->completions.begin(), view->completions.end(),
                           [&](const RecordingView::Completion &c) { return c.url == server.url(QStringLiteral("/late")); });
    }));
    QStringList urls;
    for (const auto &c : view->completions)
        urls << c.url;
    // Exactly two entries: none of the synthetic events or the sandboxed loads produced a
    // completion.
    EXPECT_EQ(urls, (QStringList{pageUrl, server.url(QStringLiteral("/late"))}));
    // Two requests, one per query (DENIED and LATER), prove that both sandboxed frames really
    // loaded and were only left unreported.
    EXPECT_EQ(server.requestCount(QStringLiteral("/profile/list")), 2);
}
