// The broadcast pop-up in a running program over the demo forum: its size
// and place from the player address, its "X" button and dragging, several at
// once, and the offer made by the forum's broadcast article.
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QTest>

#include "platform/hosts.h"
#include "platform/ui/dialog_units.h"
#include "forum_data.h"
#include "forum_side_windows_test.h"
#include "side_windows/dlg_movie.h"
#include "side_windows/exp1.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// The exact prompt text the broadcast article must raise; both article tests compare the first
// recorded prompt against it.
const QString kQuestion = QStringLiteral("아프리카 방송정보가 있습니다. 아프리카 방송을 보시겠습니까?");

// The player address as the forum's article writes it: entity ampersands.
QString articlePlayerUrl()
{
    return PlayerPopupPrefix()
        + QStringLiteral("szBjId=tolvalive&amp;nBroadNo=2405&amp;nWidth=%1&amp;nHeight=%2&amp;isAutoPlay=1")
              .arg(tolva::ids::kPlayerWidth)
              .arg(tolva::ids::kPlayerHeight);
}

QString plainPlayerUrl()
{
    // Removing each "amp;" turns every "&amp;" into a bare "&". No other "amp;" appears in this
    // query.
    return QString(articlePlayerUrl()).remove(QStringLiteral("amp;"));
}

using BroadcastPopupTest = ForumSideWindowsTest;

// The address is set before Create and show, the same order in every test here. The pop-up deletes
// itself when closed, so callers hold the returned pointer in a QPointer.
CDlgMovie *openMovie(QWidget *owner, const QString &url)
{
    auto *movie = new CDlgMovie(owner);
    movie->SetURL(url);
    movie->Create();
    movie->show();
    return movie;
}

TEST_F(BroadcastPopupTest, PlayerAddressSizesAndPlacesThePopupAndLoadsThePlayer)
{
    QPointer<CDlgMovie> movie = openMovie(view, articlePlayerUrl());
    ASSERT_TRUE(WaitUntil([&] { return IsExposed(movie); }));
    EXPECT_EQ(movie->parentWidget(), frame) << "the pop-up floats over the main window";
    // Trace: a 400x300 player gives a popup of W+50 by H+120, which is 450x420. It sits flush with
    // the right edge of the frame at y=100.
    EXPECT_EQ(movie->geometry(), QRect(frame->width() - 450, 100, 450, 420));
    // The player area starts below the 20-pixel strip that holds the close button. Its size is the
    // nWidth and nHeight from the address.
    EXPECT_EQ(movie->browser()->geometry(), QRect(0, 20, 400, 300));
    // The close button is at x = W+20, so 420 for a 400-wide player. It is 28x20.
    EXPECT_EQ(movie->closeButton()->geometry(), QRect(420, 0, 28, 20));
    EXPECT_EQ(movie->closeButton()->text(), QStringLiteral("X"));
    EXPECT_EQ(movie->m_strURL, plainPlayerUrl());
    // The document that loads must carry the decoded address, not the entity form.
    ASSERT_TRUE(WaitForDocument(movie->browser(), [](const QString &url) { return url == plainPlayerUrl(); }));
    EXPECT_EQ(EvaluateInPage(movie->browser(), QStringLiteral("document.getElementById('player').textContent"))
                  .toString(),
              QStringLiteral("방송 중 tolvalive (400x300)"));

    QTest::mouseClick(movie->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return movie.isNull(); })) << "the pop-up deletes itself";
}

TEST_F(BroadcastPopupTest, PopupDragsByItsFreeStripAndSeveralLiveAtOnce)
{
    QPointer<CDlgMovie> first = openMovie(view, articlePlayerUrl());
    // A second, smaller player: 200x150 should give a 250x270 pop-up, again right-aligned at
    // y=100.
    QPointer<CDlgMovie> second =
        openMovie(view, PlayerPopupPrefix() + QStringLiteral("szBjId=other&nWidth=200&nHeight=150&isAutoPlay=1"));
    ASSERT_TRUE(WaitUntil([&] { return IsExposed(first); }));
    ASSERT_TRUE(WaitUntil([&] { return IsExposed(second); }));
    EXPECT_EQ(second->geometry(), QRect(frame->width() - 250, 100, 250, 270));
    EXPECT_EQ(movies().size(), 2u);

    // The strip left of the "X" button, above the player, is no control's.
    const QPoint start = first->pos();
    // (100,8) lies in the top 20 pixels, above the player at y=20, and left of the button at
    // x=420.
    const QPoint grip(100, 8);
    QTest::mousePress(first, Qt::LeftButton, {}, grip);
    QTest::mouseMove(first, grip + QPoint(-70, 35));
    QTest::mouseRelease(first, Qt::LeftButton, {}, grip + QPoint(-70, 35));
    // The dragged pop-up moves by exactly the mouse delta. The other pop-up keeps its place.
    EXPECT_EQ(first->pos(), start + QPoint(-70, 35));
    EXPECT_EQ(second->pos(), QPoint(frame->width() - 250, 100));

    // Closing one pop-up must leave the other alive and listed.
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return first.isNull(); }));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(movies().size(), 1u);
}

// One malformed player address. The expected layout depends on whether the popup counts it as
// sized.
struct OddAddress {
    const char *query; // after the player prefix
    bool sized;        // false: the template layout, nothing loaded
    int width;         // W, when sized; -1: as wide as the screen allows
    int height;        // H; -1: as high as the screen allows
};

TEST_F(BroadcastPopupTest, OddPlayerAddressesGivePopupsThatFitTheScreenInTheirPlace)
{
    // Trace of the cases: a missing nWidth or nHeight gives the template layout. A trailing
    // "nWidth=400" reads as 0. "wide" reads as 0 and "12px" as 12. Negative values become 0.
    // Oversized values fill the screen.
    const OddAddress cases[] = {
        {"szBjId=a&nHeight=300&isAutoPlay=1", false, 0, 0},
        {"szBjId=a&nWidth=300&isAutoPlay=1", false, 0, 0},
        // The width as the last value: no "&" ends it, so it reads as empty.
        {"szBjId=a&nHeight=300&nWidth=400", true, 0, 300},
        {"nWidth=wide&nHeight=12px&isAutoPlay=1", true, 0, 12},
        {"nWidth=-400&nHeight=-300&isAutoPlay=1", true, 0, 0},
        {"nWidth=99999999999&nHeight=2147483647&isAutoPlay=1", true, -1, -1},
    };
    // Every pop-up, however odd its address, must fit the available screen area.
    const QSize screen = frame->screen()->availableGeometry().size();
    const DialogBaseUnits units = BaseUnitsOf(DialogFont());
    for (const OddAddress &c : cases) {
        SCOPED_TRACE(c.query);
        QPointer<CDlgMovie> movie = openMovie(view, PlayerPopupPrefix() + QString::fromUtf8(c.query));
        ASSERT_TRUE(WaitUntil([&] { return IsExposed(movie); }));
        EXPECT_LE(movie->width(), screen.width());
        EXPECT_LE(movie->height(), screen.height());
        if (!c.sized) {
            // The template layout over the main window's top-left corner.
            EXPECT_EQ(movie->geometry(), QRect(frame->mapToGlobal(QPoint(0, 0)), MapDialogSize(units, 316, 181)));
            EXPECT_EQ(movie->browser()->geometry(), MapDialogRect(units, 9, 25, 297, 138));
            // No load was asked for (the player's address is asked for at
            // once when there is one, below).
            EXPECT_TRUE(PageOf(movie->browser())->requestedUrl().isEmpty()) << "nothing is loaded";
            // The browser was never navigated, so it stays uninitialised.
            EXPECT_EQ(movie->browser()->GetReadyState(), web::HtmlView::READYSTATE_UNINITIALIZED);
        } else {
            // A -1 size resolves to the screen minus the pop-up's margins. Example: on a 1920x1040
            // screen the player is 1870x920 and the pop-up is exactly 1920x1040.
            const int w = c.width < 0 ? screen.width() - 50 : c.width;
            const int h = c.height < 0 ? screen.height() - 120 : c.height;
            EXPECT_EQ(movie->geometry(), QRect(frame->width() - w - 50, 100, w + 50, h + 120));
            EXPECT_EQ(movie->browser()->geometry(), QRect(0, 20, w, h));
            EXPECT_EQ(movie->closeButton()->geometry(), QRect(w + 20, 0, 28, 20));
            // The request for the player address goes out as soon as the pop-up opens, even before
            // the load completes.
            EXPECT_TRUE(PageOf(movie->browser())->requestedUrl().toString().contains(QStringLiteral("/opentv/opentv_pop.asp?")));
            EXPECT_TRUE(WaitForDocument(movie->browser(), [](const QString &url) {
                return url.contains(QStringLiteral("/opentv/opentv_pop.asp?"));
            }));
        }
        // Each case waits for its pop-up to be deleted, so the next case starts with none left
        // open.
        movie->close();
        ASSERT_TRUE(WaitUntil([&] { return movie.isNull(); }));
    }
}

QString broadcastArticleUrl()
{
    // kFreeBoard is converted from its data pointer and length, not read as a terminated C string.
    return BoardServerUrl() + QStringLiteral("gaia/do/debate/read?bbsId=%1&articleId=%2")
                                  .arg(QString::fromUtf8(tolva::ids::kFreeBoard.data(),
                                                         static_cast<qsizetype>(tolva::ids::kFreeBoard.size())))
                                  .arg(tolva::ids::kBroadcastArticle);
}

TEST_F(BroadcastPopupTest, BroadcastArticleAnsweredYesOpensThePlayer)
{
    // answers gives the replies for the prompts the article raises. prompts records each prompt
    // that was shown.
    answers = {PromptResult::Yes};
    ASSERT_TRUE(LoadAndWait(view, broadcastArticleUrl()));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, kQuestion);
    EXPECT_EQ(prompts[0].caption, QStringLiteral("방송보기"));
    EXPECT_EQ(prompts[0].buttons, PromptButtons::YesNo);

    // Answering Yes opens exactly one pop-up, laid out as if the decoded player address had been
    // opened directly.
    ASSERT_EQ(movies().size(), 1u);
    CDlgMovie *movie = movies().front();
    EXPECT_EQ(movie->parentWidget(), frame);
    EXPECT_EQ(movie->m_strURL, plainPlayerUrl());
    EXPECT_EQ(movie->geometry(), QRect(frame->width() - 450, 100, 450, 420));
    ASSERT_TRUE(WaitForDocument(movie->browser(), [](const QString &url) { return url == plainPlayerUrl(); }));
    EXPECT_EQ(movie->browser()->GetLocationName(), QStringLiteral("방송 플레이어"));
}

TEST_F(BroadcastPopupTest, BroadcastArticleAnsweredNoOpensNothing)
{
    answers = {PromptResult::No};
    ASSERT_TRUE(LoadAndWait(view, broadcastArticleUrl()));
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, kQuestion);
    // Answering No must leave no pop-up, either as a child of the frame or in movies().
    EXPECT_TRUE(frame->findChildren<CDlgMovie *>().isEmpty());
    EXPECT_TRUE(movies().empty());
}

} // namespace
