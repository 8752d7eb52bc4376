// The side windows' rules that need no window: the pop-up's layout from the
// player address, the refresh rule of the list, where the list drops.
#include <gtest/gtest.h>

#include <climits>

#include "side_windows/movie_layout.h"
#include "side_windows/recom_rules.h"

using namespace kestrova;

namespace {

// A player address prefix with the query left open, and a 1280 by 900 screen for the size cap.
const QString kPrefix = QStringLiteral("http://live.localhost:18470/opentv/opentv_pop.asp?");
const QSize kScreen(1280, 900);

TEST(MovieLayout, EntityAmpersandsBetweenWidthAndHeight)
{
    // Each "&amp;" in the address becomes a bare '&' before the query is read.
    const QString url = RemoveEntityAmpersands(
        kPrefix + QStringLiteral("szBjId=tolvalive&amp;nBroadNo=2405&amp;nWidth=400&amp;nHeight=300&amp;isAutoPlay=1"));
    EXPECT_EQ(url, kPrefix + QStringLiteral("szBjId=tolvalive&nBroadNo=2405&nWidth=400&nHeight=300&isAutoPlay=1"));
    const std::optional<MovieLayout> layout = MovieLayoutFor(url, 1000, kScreen);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 400);
    EXPECT_EQ(layout->height, 300);
    // With right edge 1000 and a 400 by 300 player, the window is 50 wider and 120 taller, 450 by
    // 420, at x = 1000 - 450 and y = 100; the player area starts 20 down, and the close button 20
    // to the right of it.
    EXPECT_EQ(layout->window, QRect(1000 - 450, 100, 450, 420));
    EXPECT_EQ(layout->browser, QRect(0, 20, 400, 300));
    EXPECT_EQ(layout->closeButton, QRect(420, 0, 28, 20));
}

struct SizeCase {
    const char *name;
    const char *query;
    int width;
    int height;
};

// Names each parameterised case after its name field in test output.
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.name;
}

class MovieSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MovieSizeTest, ReadsWidthAndHeightUpToTheNextAmpersand)
{
    const SizeCase c = GetParam();
    const std::optional<MovieLayout> layout = MovieLayoutFor(kPrefix + QString::fromUtf8(c.query), 1200, kScreen);
    ASSERT_TRUE(layout) << c.query;
    EXPECT_EQ(layout->width, c.width) << c.query;
    EXPECT_EQ(layout->height, c.height) << c.query;
    // The same geometry as above, from right edge 1200, for whatever size the query gives.
    EXPECT_EQ(layout->window, QRect(1200 - c.width - 50, 100, c.width + 50, c.height + 120)) << c.query;
    EXPECT_EQ(layout->browser, QRect(0, 20, c.width, c.height)) << c.query;
    EXPECT_EQ(layout->closeButton, QRect(c.width + 20, 0, 28, 20)) << c.query;
    // The capped sizes below keep the whole window within the screen.
    EXPECT_LE(layout->window.width(), kScreen.width());
    EXPECT_LE(layout->window.height(), kScreen.height());
}

// A value is read only up to the next '&'; leading blanks and a '+' are accepted, trailing letters
// end the number, and no digits or a negative value give 0.
INSTANTIATE_TEST_SUITE_P(
    Queries, MovieSizeTest,
    ::testing::Values(SizeCase{"Plain", "nWidth=640&nHeight=480&isAutoPlay=1", 640, 480},
                      // The width as the last value has no "&" after it: no width.
                      SizeCase{"WidthLast", "nHeight=300&nWidth=400", 0, 300},
                      SizeCase{"HeightLast", "nWidth=400&nHeight=300", 400, 0},
                      SizeCase{"Empty", "nWidth=&nHeight=&", 0, 0},
                      SizeCase{"NotNumbers", "nWidth=wide&nHeight=12px&", 0, 12},
                      SizeCase{"BlanksAndSign", "nWidth= +320&nHeight=  240&", 320, 240},
                      SizeCase{"Negative", "nWidth=-400&nHeight=-1&", 0, 0},
                      // Never larger than the screen.
                      SizeCase{"Enormous", "nWidth=99999999999999&nHeight=5000&", 1230, 780},
                      SizeCase{"OnePixelTooLarge", "nWidth=1231&nHeight=781&", 1230, 780},
                      SizeCase{"ScreenSized", "nWidth=1230&nHeight=780&", 1230, 780}));

TEST(MovieLayout, MissingWidthOrHeightKeepsTheTemplate)
{
    // Without both names in the query no layout is made.
    EXPECT_FALSE(MovieLayoutFor(kPrefix + QStringLiteral("nHeight=300&isAutoPlay=1"), 1000, kScreen));
    EXPECT_FALSE(MovieLayoutFor(kPrefix + QStringLiteral("nWidth=300&isAutoPlay=1"), 1000, kScreen));
    EXPECT_FALSE(MovieLayoutFor(QString(), 1000, kScreen));
    // Case matters, as in every search of the program.
    EXPECT_FALSE(MovieLayoutFor(kPrefix + QStringLiteral("nwidth=300&nheight=200&"), 1000, kScreen));
}

TEST(MovieLayout, WithoutAScreenOnlyNegativeSizesAreCut)
{
    // An empty screen size disables the cap, so 3000 is kept and the window starts left of x = 0;
    // the negative height still becomes 0.
    const std::optional<MovieLayout> layout =
        MovieLayoutFor(kPrefix + QStringLiteral("nWidth=3000&nHeight=-2&"), 800, QSize());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 3000);
    EXPECT_EQ(layout->height, 0);
    EXPECT_EQ(layout->window, QRect(800 - 3050, 100, 3050, 120));
}

struct TickCase {
    quint32 last;
    quint32 now;
    bool due;
};

void PrintTo(const TickCase &c, std::ostream *os)
{
    *os << c.last << "_to_" << c.now;
}

class RecomRefreshRuleTest : public ::testing::TestWithParam<TickCase> {};

// Due when the unsigned 32-bit difference now - last is over 90000, so exactly 90000 is not due.
TEST_P(RecomRefreshRuleTest, MoreThanNinetySecondsOfUnsignedTicks)
{
    const TickCase c = GetParam();
    EXPECT_EQ(RecomRefreshDue(c.now, c.last), c.due) << c.last << " -> " << c.now;
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, RecomRefreshRuleTest,
    ::testing::Values(TickCase{1000000, 1060000, false}, TickCase{1000000, 1100000, true},
                      TickCase{1000000, 1090000, false}, TickCase{1000000, 1090001, true},
                      // The first hover: the last refresh is tick 0.
                      TickCase{0, 90000, false}, TickCase{0, 90001, true},
                      // Across the 32-bit wrap.
                      TickCase{0xFFFF0000u, 0xFFFF0000u + 100000u, true},
                      TickCase{0xFFFF0000u, 0xFFFF0000u + 60000u, false},
                      // A clock that went back counts as a long time.
                      TickCase{2000000, 1000000, true}));

TEST(RecomRules, ListDropsUnderTheTagWithOnePixelOverlap)
{
    // The tag's bottom() is 205 + 24 - 1 = 228, its last row, so the list's top covers that row of
    // the tag.
    const QRect tag(105, 205, 123, 24);
    EXPECT_EQ(RecomListTopLeft(tag), QPoint(105, 228));
    EXPECT_EQ(RecomListTopLeft(tag).y(), tag.bottom());
}

TEST(RecomRules, ListPageAddresses)
{
    // The page name must match in its exact case; a query after it is allowed.
    EXPECT_TRUE(IsRecomListAddress(QStringLiteral("http://maker.localhost:18470/tolva/BestArticleSmall.php")));
    EXPECT_TRUE(IsRecomListAddress(QStringLiteral("http://maker.localhost:18470/tolva/BestArticleSmall.php?page=2")));
    EXPECT_FALSE(IsRecomListAddress(QStringLiteral("http://bbs.tolva.localhost:18470/gaia/do/debate/read?bbsId=D003")));
    EXPECT_FALSE(IsRecomListAddress(QStringLiteral("http://maker.localhost:18470/tolva/bestarticlesmall.php")));
}

} // namespace
